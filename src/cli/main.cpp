// vantrel-cli: the engine without a window. The working directory is the program directory.
#include "AlbumsCommand.h"
#include "DownloadCommand.h"
#include "SettingsCommand.h"
#include "session/StartupRules.h"

#include "TerminalPort.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#ifdef VANTREL_HAVE_RENDER
#include "PageRenderer.h"

#include <QGuiApplication>
#include <unistd.h>
#endif

#include <memory>

namespace {
int Usage() {
    QTextStream(stderr) << "usage:\n"
                           "  vantrel-cli albums ADDRESS [--render]\n"
                           "  vantrel-cli download ADDRESS [--pick ROWS] [--save-path DIR] [--render]\n"
                           "  vantrel-cli settings [KEY=VALUE...]\n"
                           "--render: pages built by script are read through the browser engine\n";
    return 2;
}
} // namespace

namespace {

bool WantsRender(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--render") == 0)
            return true;
    }
    return false;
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

} // namespace

int main(int argc, char** argv) {
    const bool render = WantsRender(argc, argv);
    const std::unique_ptr<QCoreApplication> app = MakeApplication(argc, argv, render);
    QStringList args = app->arguments().mid(1);
    args.removeAll(QStringLiteral("--render"));
    if (args.isEmpty())
        return Usage();
#ifdef VANTREL_HAVE_RENDER
    std::unique_ptr<PageRenderer> renderer;
    if (render) {
        renderer = std::make_unique<PageRenderer>();
        TerminalPort::SetPageRendering([&renderer](const QString& address, QString& html, const std::function<bool()>& stopped) {
            return renderer->Render(address, html, stopped);
        });
    }
#else
    if (render) {
        QTextStream(stderr) << "vantrel-cli: this build has no browser engine for --render\n";
        return 2;
    }
#endif
    const QString programDir = WithTrailingSlash(QDir::currentPath());
    const QString command = args.first();
    if (command == QLatin1String("albums") && args.size() == 2)
        return RunAlbumsCommand(programDir, args[1]);
    if (command == QLatin1String("download"))
        return RunDownloadCommand(programDir, args.mid(1));
    if (command == QLatin1String("settings"))
        return RunSettingsCommand(programDir, args.mid(1));
    return Usage();
}
