// vantrel-cli: the engine without a window, in the same program directory as the window program.
#include "AlbumsCommand.h"
#include "CommandLine.h"
#include "DownloadCommand.h"
#include "EngineOutput.h"
#include "SettingsCommand.h"
#include "TerminalPort.h"
#include "session/ProgramDirectory.h"
#include "settings/Language.h"
#include "settings/ProgramIni.h"
#include "text/Translate.h"
#include "sites/NoticeComponent.h"

#include <QCoreApplication>
#include <QTextStream>

#include "RenderModuleLoader.h"

#ifdef VANTREL_HAVE_RENDER
#include "RenderModule.h"
#include "http/CookieJar.h"
#endif

#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>

#include <memory>

namespace {

int UsageError(const CommandLine& line) {
    QTextStream(stderr) << "vantrel-cli: " << line.error << '\n'
                        << UsageLine(line.command) << '\n'
                        << "Try 'vantrel-cli " << (line.command.isEmpty() ? QString() : line.command + u' ')
                        << "--help' for more.\n";
    return 2;
}

constexpr qint64 kMostInputBytes = 16 * 1024 * 1024;
constexpr qsizetype kMostInputLineBytes = 8 * 1024;

// The addresses of the command line and of its -i file ("-": standard input), one text a line; an
// empty text with the reason in *error when the file cannot be read, is over 16 MiB or has a line over
// 8 KiB (a device or a stream without end is no list of addresses).
QString CollectAddresses(const CommandLine& line, QString* error) {
    QStringList all = line.operands;
    if (!line.inputFile.isEmpty()) {
        QFile file;
        const bool open = line.inputFile == u"-" ? file.open(stdin, QIODevice::ReadOnly)
                                                 : (file.setFileName(line.inputFile), file.open(QIODevice::ReadOnly));
        if (!open) {
            *error = QStringLiteral("cannot read ") + line.inputFile;
            return QString();
        }
        const QByteArray bytes = file.read(kMostInputBytes + 1);
        if (bytes.size() > kMostInputBytes) {
            *error = line.inputFile + QStringLiteral(": more than 16 MiB of addresses");
            return QString();
        }
        for (const QByteArray& text : bytes.split('\n')) {
            if (text.size() > kMostInputLineBytes) {
                *error = line.inputFile + QStringLiteral(": a line longer than 8 KiB");
                return QString();
            }
        }
        all << QString::fromUtf8(bytes);
    }
    return all.join(u'\n');
}

// Whether a page can be drawn at all: a display, or the off-screen platform the engine falls back to.
bool CanShowPages(QString* why) {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    const QString offscreen = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqoffscreen.so");
    if (QFileInfo::exists(offscreen))
        return true;
    *why = QStringLiteral("no display and no off-screen platform");
    return false;
}

// The window program's name (its per-user folder) and version, on whichever application object runs.
void NameApplication(QCoreApplication& app) {
    app.setApplicationName(QStringLiteral("Vantrel"));
    app.setApplicationVersion(kProgramVersionNumber);
}

// The browser engine, from its module: loaded at start for --render, or only when a page first needs
// it (a plain read found nothing). It brings the application object it needs, which takes the place
// of the plain one.
class BrowserEngine {
public:
    BrowserEngine(std::unique_ptr<QCoreApplication>& app, int& argc, char** argv) : m_app(app), m_argc(argc), m_argv(argv) {}

    // False with the reason when there is no way to draw pages or no module.
    bool Start(QString* error) {
        const QString programFolder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
        const RenderModuleApi* engine = CanShowPages(error) ? LoadRenderModule(programFolder, error) : nullptr;
        if (!engine)
            return false;
#ifdef VANTREL_HAVE_RENDER
        KeepEngineOutputOffTheTerminal();
        m_app.reset();
        m_app.reset(engine->makeApplication(m_argc, m_argv));
        NameApplication(*m_app);
        InstallLanguageAgain(); // the new application object speaks as the old one did
        engine->start(CookieJarLink{AddCookieLine, AllCookieLines, RemoveCookieLine});
        m_engine = engine;
#endif
        return true;
    }
    bool Render(const QString& address, QString& html, const std::function<bool()>& stopped) {
#ifdef VANTREL_HAVE_RENDER
        return m_engine && m_engine->render(address, html, stopped);
#else
        (void)address, (void)html, (void)stopped;
        return false; // Start said that this build has no engine
#endif
    }
    // The engine's pages go before the application object.
    void Finish() {
#ifdef VANTREL_HAVE_RENDER
        if (m_engine)
            m_engine->finish();
#endif
    }

private:
    std::unique_ptr<QCoreApplication>& m_app;
    int& m_argc;
    char** m_argv;
    const RenderModuleApi* m_engine = nullptr;
};

QStringList Arguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char** argv) {
    // Before any application object: the browser engine, should a page need it, shares its contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    const CommandLine line = ParseCommandLine(Arguments(argc, argv));
    if (line.help) {
        QTextStream(stdout) << HelpText(line.command);
        return 0;
    }
    if (line.version) {
        QTextStream(stdout) << VersionText();
        return 0;
    }
    if (!line.error.isEmpty())
        return UsageError(line);

    std::unique_ptr<QCoreApplication> app;
    BrowserEngine engine(app, argc, argv);
    const auto render = [&engine](const QString& address, QString& html, const std::function<bool()>& stopped) {
        return engine.Render(address, html, stopped);
    };
    if (line.render) {
        // Without --render the engine's module (and its hundred libraries) is not loaded at start.
        QString error;
        if (!engine.Start(&error)) {
            QTextStream(stderr) << "vantrel-cli: " << error << '\n';
            return 2;
        }
        TerminalPort::SetPageRendering(render);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
        NameApplication(*app);
        if (!line.noRender && line.command != u"settings") {
            TerminalPort::SetPageRendering([&engine, render, tried = false, quiet = line.quiet](
                                               const QString& address, QString& html, const std::function<bool()>& stopped) mutable {
                if (!tried) {
                    tried = true;
                    QTextStream err(stderr);
                    if (!quiet)
                        err << Ui::tr("正在用浏览器引擎读取由脚本生成的页面") << Qt::endl;
                    QString error;
                    if (!engine.Start(&error))
                        err << "message: " << Ui::tr("浏览器引擎无法启动(%1)，只用直接读取到的内容").arg(error) << Qt::endl;
                }
                return render(address, html, stopped);
            });
        }
    }
    const QString programDir = ResolveProgramDir(line.portable).path;
    InstallLanguage(LanguageFor(ReadLanguageSetting(programDir)));
    const Verbosity verbosity = VerbosityFor(line.quiet);
    QString inputError;
    const QString addresses = CollectAddresses(line, &inputError);
    if (!inputError.isEmpty()) {
        QTextStream(stderr) << "vantrel-cli: " << inputError << '\n' << UsageLine(line.command) << '\n';
        return 2;
    }
    int status;
    if (line.command == u"albums")
        status = RunAlbumsCommand(programDir, addresses, line, verbosity);
    else if (line.command == u"download")
        status = RunDownloadCommand(programDir, addresses, line, verbosity);
    else
        status = RunSettingsCommand(programDir, line.operands);
    engine.Finish();
    return status;
}
