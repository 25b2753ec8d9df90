// vantrel-cli's arguments: the command, its operands and options, and the help texts.
#pragma once

#include <QString>
#include <QStringList>

struct CommandLine {
    QString command;      // "albums", "download", "settings"; empty when none was given
    QStringList operands; // the addresses, or the KEY=VALUE assignments
    QString inputFile;    // -i FILE: more addresses, one a line ("-": standard input)
    QString pick;         // --pick ROWS
    QString savePath;     // --save-path DIR
    QString failedFile;   // --failed FILE: the failed pictures' addresses, one a line
    QString wait;         // --wait SECONDS: the pause between page fetches for this run
    bool pickGiven = false;
    bool help = false;
    bool version = false;
    bool quiet = false;
    bool render = false;
    bool noRender = false; // no fallback to the browser engine
    bool json = false;
    bool portable = false;
    QString error; // a usage error; the rest is then not to be used
};

// Options may stand anywhere after the program name, as "--pick ROWS" or "--pick=ROWS".
CommandLine ParseCommandLine(const QStringList& arguments);

// The usage line of a command (the program's when command is empty), and its whole help text.
QString UsageLine(const QString& command);
QString HelpText(const QString& command);
QString VersionText();
