/*
 * Parses vantrel-cli's arguments into a CommandLine and builds the usage, help and version texts.
 * Options are described once in kOptions. ParseCommandLine looks each argument up there and stores
 * its value through a member pointer. Only after reading every argument does it check that each
 * option belongs to the command, because the command word may come after options. The first
 * non-option argument must be a command and later ones are operands. Any error ends parsing and is
 * returned in line.error, with the other fields only partly filled.
 */
#include "CommandLine.h"

#include "sites/NoticeComponent.h"

namespace {

// The first non-option argument must be one of these words; anything else is an unknown command.
const QStringList kCommands = {QStringLiteral("albums"), QStringLiteral("download"), QStringLiteral("settings")};

// Every option: its names, the commands that take it (none listed: every command), and the field it
// sets: a flag, or a text that takes the value following it.
struct Option {
    const char* name;
    const char* shortName;
    QStringList commands;
    // Set for options that are flags; each entry of kOptions sets exactly one of flag and value
    // and leaves the other null.
    bool CommandLine::*flag;
    // Set for options that take a text value.
    QString CommandLine::*value;
};

// FindOption scans this table from the top and returns the first entry whose long or short name
// matches.
const Option kOptions[] = {
    {"--help", "-h", {}, &CommandLine::help, nullptr},
    {"--version", "-V", {}, &CommandLine::version, nullptr},
    {"--quiet", "-q", {}, &CommandLine::quiet, nullptr},
    {"--portable", nullptr, {}, &CommandLine::portable, nullptr},
    {"--render", nullptr, {"albums", "download"}, &CommandLine::render, nullptr},
    {"--no-render", nullptr, {"albums", "download"}, &CommandLine::noRender, nullptr},
    {"--input", "-i", {"albums", "download"}, nullptr, &CommandLine::inputFile},
    {"--json", nullptr, {"albums"}, &CommandLine::json, nullptr},
    {"--pick", nullptr, {"download"}, nullptr, &CommandLine::pick},
    {"--save-path", nullptr, {"download"}, nullptr, &CommandLine::savePath},
    {"--failed", nullptr, {"download"}, nullptr, &CommandLine::failedFile},
    {"--wait", nullptr, {"albums", "download"}, nullptr, &CommandLine::wait},
};

// The match is exact, so "--pick=5" has to be split at the equals sign before the lookup, as
// ParseCommandLine does.
const Option* FindOption(const QString& name) {
    for (const Option& option : kOptions) {
        if (name == QLatin1String(option.name) || (option.shortName && name == QLatin1String(option.shortName)))
            return &option;
    }
    return nullptr;
}

} // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    CommandLine line;
    // Options are kept until the end, since in "--json albums URL" the command is not yet known
    // when --json is read.
    QList<const Option*> given; // checked against the command once it is known
    bool operandsOnly = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // A lone "-" counts as an operand rather than an option, and after "--" every argument
        // does.
        if (operandsOnly || !argument.startsWith(u'-') || argument == u"-") {
            if (line.command.isEmpty()) {
                // For example, "vantrel-cli URL" fails here with "unknown command: URL".
                if (!kCommands.contains(argument)) {
                    line.error = QStringLiteral("unknown command: ") + argument;
                    return line;
                }
                line.command = argument;
            } else {
                line.operands << argument;
            }
            continue;
        }
        if (argument == u"--") {
            operandsOnly = true;
            continue;
        }
        QString name = argument, value;
        const qsizetype equals = argument.indexOf(u'=');
        // Splitting needs equals > 2, that is a name of at least one character after "--". So
        // "--=x" is looked up whole and fails, and a short "-i=f" is never split and is reported
        // as unknown.
        if (argument.startsWith(u"--") && equals > 2) {
            name = argument.left(equals);
            value = argument.mid(equals + 1);
        }
        const Option* option = FindOption(name);
        // A flag given with a value, such as "--json=1", is reported as an unknown option, since
        // flags take no value.
        if (!option || (equals > 2 && !option->value)) {
            line.error = QStringLiteral("unknown option: ") + argument;
            return line;
        }
        // Without "=" the next argument is the value whatever it looks like, so "--pick --json"
        // sets pick to "--json". A value option as the last argument is an error.
        if (option->value && equals <= 2) {
            if (i + 1 >= arguments.size()) {
                line.error = QStringLiteral("option ") + name + QStringLiteral(" needs a value");
                return line;
            }
            value = arguments[++i];
        }
        if (option->flag)
            line.*(option->flag) = true;
        else
            line.*(option->value) = value;
        // pickGiven records that --pick appeared even when its value is empty. "--pick=" leaves
        // pick empty with pickGiven true, which the check below rejects.
        line.pickGiven = line.pickGiven || option->value == &CommandLine::pick;
        given << option;
    }
    // --help and --version skip the command checks, so "vantrel-cli --help" works with no command.
    if (line.help || line.version)
        return line;
    for (const Option* option : given) {
        // An option that belongs to other commands is an error. If no command was given at all,
        // the message says that instead of naming the option.
        if (!option->commands.isEmpty() && !option->commands.contains(line.command)) {
            line.error = line.command.isEmpty() ? QStringLiteral("no command given")
                                                : QLatin1String(option->name) + QStringLiteral(" is not an option of ") +
                                                      line.command;
            return line;
        }
    }
    // Only the first failing check is reported, in this order. settings alone needs no address.
    // --wait must be the exact decimal text of 0 to 60: "05" fails because QString::number gives
    // "5", and "x" fails because toInt gives 0, whose text "0" differs from "x".
    if (line.command.isEmpty())
        line.error = QStringLiteral("no command given");
    else if (line.command != u"settings" && line.operands.isEmpty() && line.inputFile.isEmpty())
        line.error = line.command + QStringLiteral(" takes an address (or -i FILE)");
    else if (line.render && line.noRender)
        line.error = QStringLiteral("--render and --no-render exclude each other");
    else if (line.pickGiven && line.pick.trimmed().isEmpty())
        line.error = QStringLiteral("--pick needs rows, as 1,3,5-7");
    else if (!line.wait.isEmpty() && !(line.wait.toInt() >= 0 && line.wait.toInt() <= 60 && QString::number(line.wait.toInt()) == line.wait))
        line.error = QStringLiteral("--wait takes seconds from 0 to 60");
    return line;
}

// An empty or unknown command gets the program's own usage line.
QString UsageLine(const QString& command) {
    if (command == u"albums")
        return QStringLiteral("usage: vantrel-cli albums ADDRESS... [-i FILE] [--json] [--wait SECONDS] [--render|--no-render] [--quiet] [--portable]");
    if (command == u"download")
        return QStringLiteral("usage: vantrel-cli download ADDRESS... [-i FILE] [--pick ROWS] [--save-path DIR] [--failed FILE] "
                              "[--wait SECONDS] [--render|--no-render] [--quiet] [--portable]");
    if (command == u"settings")
        return QStringLiteral("usage: vantrel-cli settings [KEY=VALUE...] [--portable]");
    return QStringLiteral("usage: vantrel-cli [--help] [--version] albums|download|settings ...");
}

// The text is built as the usage line, then the command's own section, then the options shared by
// albums and download, then the options every command has, and last the exit statuses.
QString HelpText(const QString& command) {
    QString text = UsageLine(command) + u'\n';
    if (command == u"albums") {
        text += QStringLiteral("\nLists the albums of shop, search, category, item or offer-list addresses, one line each:\n"
                               "NNNN, name, item address, cover address and sales, separated by tabs.\n\n"
                               "  --json       one JSON object a line: index, name, address, cover, sales\n");
    } else if (command == u"download") {
        text += QStringLiteral("\nFetches the list of the address and downloads the pictures of its albums, one folder each.\n\n"
                               "  --pick ROWS       the rows to download, as 1,3,5-7 (every row when absent)\n"
                               "  --save-path DIR   where the album folders go (else the first recent save path,\n"
                               "                    else the program directory)\n"
                               "  --failed FILE     write the addresses of the pictures that failed, one a line\n"
                               "                    (for aria2c -i FILE or wget -i FILE)\n");
    } else if (command == u"settings") {
        text += QStringLiteral("\nShows the marketplace's settings, one KEY=VALUE a line, or changes them and saves them.\n"
                               "Keys: min-kb max-kb threads timeout prefix suffix replace replacement folder-prefix\n"
                               "folder-suffix name-source folder-source flags, and each option flag as 0 or 1;\n"
                               "wait (seconds between pages, 0 to 60); language (zh, en, or auto: the locale decides).\n");
    } else {
        text += QStringLiteral("\nCollects the pictures of marketplace albums (Taobao, Tmall, 1688) in bulk.\n\n"
                               "Commands:\n"
                               "  albums ADDRESS...    list the albums of addresses\n"
                               "  download ADDRESS...  download the pictures of their albums\n"
                               "  settings           show or change the settings\n\n"
                               "Run vantrel-cli COMMAND --help for a command's options.\n");
    }
    // This block only follows the albums and download sections, which are the commands that fetch
    // addresses.
    if (command == u"albums" || command == u"download")
        text += QStringLiteral("  -i FILE      more addresses, one a line (- for standard input; at most 16 MiB, lines of 8 KiB)\n"
                               "  --wait SECONDS  pause between page fetches (0 to 60, spread at random by 50%)\n"
                               "  --render     read every page through the browser engine\n"
                               "  --no-render  never fall back to the browser engine when a plain read finds nothing\n"
                               "  --quiet      no status lines and no progress\n"
                               "\nAddresses may lack their scheme (https is taken), be phone or short links (m.tb.cn),\n"
                               "or stand in a share text; several addresses make one list.\n");
    text += QStringLiteral("  --portable   keep the settings in the working directory, not in the per-user folder\n"
                           "  --help       this text\n"
                           "  --version    the program's version\n");
    // settings gets no exit-status block; the program's help and the two fetching commands do.
    if (command.isEmpty() || command == u"download" || command == u"albums")
        text += QStringLiteral("\nExit status: 0 the run did its work; 1 it found nothing (no album, no picture, an item that\n"
                               "is gone, not a marketplace address, a page no reader knows); 2 usage error; 3 the site asked\n"
                               "to sign in or to pass a robot check; 4 some pages or pictures failed (they are named), or a\n"
                               "later list page no reader knows; 5 nothing of the site could be reached; 6 the save path\n"
                               "cannot be made or written; 130 stopped (Ctrl-C). When several apply, the first of 2, 6, 3,\n"
                               "5, 130, 4, 1.\n");
    return text;
}

// Ends with a newline, like the help texts.
QString VersionText() {
    return QStringLiteral("vantrel-cli ") + kProgramVersionNumber + u'\n';
}
