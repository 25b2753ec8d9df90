// vantrel-cli: the engine without a window, in the same program directory as the window program.
#include "AlbumsCommand.h"
#include "CommandLine.h"
#include "DownloadCommand.h"
#include "SettingsCommand.h"
#include "TerminalPort.h"
#include "session/ProgramDirectory.h"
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

// The addresses of the command line and of its -i file ("-": standard input), one text a line; false
// when the file cannot be read.
bool CollectAddresses(const CommandLine& line, QString* addresses) {
    QStringList all = line.operands;
    if (!line.inputFile.isEmpty()) {
        QFile file;
        const bool open = line.inputFile == u"-" ? file.open(stdin, QIODevice::ReadOnly)
                                                 : (file.setFileName(line.inputFile), file.open(QIODevice::ReadOnly));
        if (!open)
            return false;
        all << QString::fromUtf8(file.readAll());
    }
    *addresses = all.join(u'\n');
    return true;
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

// The browser engine, loaded only when a page first needs it: after a plain read found nothing.
// The engine brings the application object it needs, which takes the place of the plain one.
class EngineOnDemand {
public:
    EngineOnDemand(std::unique_ptr<QCoreApplication>& app, int& argc, char** argv, bool quiet)
        : m_app(app), m_argc(argc), m_argv(argv), m_quiet(quiet) {}

    bool Render(const QString& address, QString& html, const std::function<bool()>& stopped) {
        if (!m_tried)
            Start();
#ifdef VANTREL_HAVE_RENDER
        return m_engine && m_engine->render(address, html, stopped);
#else
        (void)address, (void)html, (void)stopped;
        return false; // Start said that this build has no engine
#endif
    }
    void Finish() {
#ifdef VANTREL_HAVE_RENDER
        if (m_engine)
            m_engine->finish();
#endif
    }

private:
    void Start() {
        m_tried = true;
        QTextStream err(stderr);
        if (!m_quiet)
            err << "正在用浏览器引擎读取由脚本生成的页面" << Qt::endl;
        QString error;
        const QString programFolder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
        const RenderModuleApi* engine = CanShowPages(&error) ? LoadRenderModule(programFolder, &error) : nullptr;
        if (!engine) {
            err << "message: 浏览器引擎无法启动(" << error << ")，只用直接读取到的内容" << Qt::endl;
            return;
        }
#ifdef VANTREL_HAVE_RENDER
        const QString name = QCoreApplication::applicationName(), version = QCoreApplication::applicationVersion();
        m_app.reset();
        m_app.reset(engine->makeApplication(m_argc, m_argv));
        m_app->setApplicationName(name);
        m_app->setApplicationVersion(version);
        engine->start(CookieJarLink{AddCookieLine, AllCookieLines, RemoveCookieLine});
        m_engine = engine;
#endif
    }

    std::unique_ptr<QCoreApplication>& m_app;
    int& m_argc;
    char** m_argv;
    const bool m_quiet;
    bool m_tried = false;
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
    void (*finishEngine)() = nullptr;
    if (line.render) {
        // The engine's module makes the application object it needs; without --render it is not loaded.
        QString error;
        const QString programFolder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
        const RenderModuleApi* engine = LoadRenderModule(programFolder, &error);
        if (!engine) {
            QTextStream(stderr) << "vantrel-cli: " << error << '\n';
            return 2;
        }
#ifdef VANTREL_HAVE_RENDER
        app.reset(engine->makeApplication(argc, argv));
        engine->start(CookieJarLink{AddCookieLine, AllCookieLines, RemoveCookieLine});
        TerminalPort::SetPageRendering(engine->render);
        finishEngine = engine->finish;
#endif
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    std::unique_ptr<EngineOnDemand> engineOnDemand;
    if (!line.render && !line.noRender && line.command != u"settings") {
        engineOnDemand = std::make_unique<EngineOnDemand>(app, argc, argv, line.quiet);
        TerminalPort::SetPageRendering([&engineOnDemand](const QString& address, QString& html, const std::function<bool()>& stopped) {
            return engineOnDemand->Render(address, html, stopped);
        });
    }
    app->setApplicationName(QStringLiteral("Vantrel")); // the window program's per-user folder
    app->setApplicationVersion(kProgramVersionNumber);
    const QString programDir = ResolveProgramDir(line.portable).path;
    const Verbosity verbosity = VerbosityFor(line.quiet);
    QString addresses;
    if (!CollectAddresses(line, &addresses)) {
        QTextStream(stderr) << "vantrel-cli: cannot read " << line.inputFile << '\n' << UsageLine(line.command) << '\n';
        return 2;
    }
    int status;
    if (line.command == u"albums")
        status = RunAlbumsCommand(programDir, addresses, line, verbosity);
    else if (line.command == u"download")
        status = RunDownloadCommand(programDir, addresses, line, verbosity);
    else
        status = RunSettingsCommand(programDir, line.operands);
    if (finishEngine)
        finishEngine(); // the engine's pages go before the application object
    if (engineOnDemand)
        engineOnDemand->Finish();
    return status;
}
