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

#ifdef VANTREL_HAVE_RENDER
#include "PageRenderer.h"

#include <QGuiApplication>
#include <unistd.h>
#endif

#include <memory>

namespace {

int UsageError(const CommandLine& line) {
    QTextStream(stderr) << "vantrel-cli: " << line.error << '\n'
                        << UsageLine(line.command) << '\n'
                        << "Try 'vantrel-cli " << (line.command.isEmpty() ? QString() : line.command + u' ')
                        << "--help' for more.\n";
    return 2;
}

// The application object: with --render one that can run the browser engine (without a screen
// it draws off screen).
std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char** argv, bool render) {
#ifdef VANTREL_HAVE_RENDER
    if (render) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        return std::make_unique<QGuiApplication>(argc, argv);
    }
#else
    (void)render;
#endif
    return std::make_unique<QCoreApplication>(argc, argv);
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

    const std::unique_ptr<QCoreApplication> app = MakeApplication(argc, argv, line.render);
    app->setApplicationName(QStringLiteral("Vantrel")); // the window program's per-user folder
    app->setApplicationVersion(kProgramVersionNumber);
#ifdef VANTREL_HAVE_RENDER
    std::unique_ptr<PageRenderer> renderer;
    if (line.render) {
        renderer = std::make_unique<PageRenderer>();
        TerminalPort::SetPageRendering([&renderer](const QString& address, QString& html, const std::function<bool()>& stopped) {
            return renderer->Render(address, html, stopped);
        });
    }
#else
    if (line.render) {
        QTextStream(stderr) << "vantrel-cli: this build has no browser engine for --render\n";
        return 2;
    }
#endif
    const QString programDir = ResolveProgramDir(line.portable).path;
    const Verbosity verbosity = VerbosityFor(line.quiet);
    if (line.command == u"albums")
        return RunAlbumsCommand(programDir, line.operands.first(), line.json, verbosity);
    if (line.command == u"download")
        return RunDownloadCommand(programDir, line.operands.first(), line.pick, line.savePath, verbosity);
    return RunSettingsCommand(programDir, line.operands);
}
