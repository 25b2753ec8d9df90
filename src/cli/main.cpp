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

#include <QFileInfo>

#include <memory>

namespace {

int UsageError(const CommandLine& line) {
    QTextStream(stderr) << "vantrel-cli: " << line.error << '\n'
                        << UsageLine(line.command) << '\n'
                        << "Try 'vantrel-cli " << (line.command.isEmpty() ? QString() : line.command + u' ')
                        << "--help' for more.\n";
    return 2;
}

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
        engine->start(CookieJarLink{AddCookieLine, AllCookieLines});
        TerminalPort::SetPageRendering(engine->render);
        finishEngine = engine->finish;
#endif
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    app->setApplicationName(QStringLiteral("Vantrel")); // the window program's per-user folder
    app->setApplicationVersion(kProgramVersionNumber);
    const QString programDir = ResolveProgramDir(line.portable).path;
    const Verbosity verbosity = VerbosityFor(line.quiet);
    int status;
    if (line.command == u"albums")
        status = RunAlbumsCommand(programDir, line.operands.first(), line.json, verbosity);
    else if (line.command == u"download")
        status = RunDownloadCommand(programDir, line.operands.first(), line.pick, line.savePath, verbosity);
    else
        status = RunSettingsCommand(programDir, line.operands);
    if (finishEngine)
        finishEngine(); // the engine's pages go before the application object
    return status;
}
