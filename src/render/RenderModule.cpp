/*
 * Exports the module's function table through one C entry point. The loader makes the application
 * object with it, then calls start, which links the cookie jar and makes the one renderer; render
 * goes to that renderer until finish deletes it.
 */
#include "RenderModule.h"

#include "PageRenderer.h"

#include <QGuiApplication>

#include <unistd.h>

CookieJarLink DefaultCookieJarLink() {
    return {}; // the loading program links its own
}

namespace {

PageRenderer* g_renderer = nullptr; // from start to finish

QCoreApplication* MakeApplication(int& argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The web engine refuses to run as root without this.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return new QGuiApplication(argc, argv);
}

void Start(const CookieJarLink& jar) {
    SetCookieJarLink(jar);
    // A second start replaces the jar link but keeps the renderer made by the first.
    if (!g_renderer)
        g_renderer = new PageRenderer;
}

bool Render(const QString& address, QString& html, const std::function<bool()>& stopped) {
    // Without a renderer, before start or after finish, render is false and html is left as it
    // was.
    return g_renderer && g_renderer->Render(address, html, stopped);
}

void Finish() {
    delete g_renderer;
    g_renderer = nullptr;
}

const RenderModuleApi kApi{kRenderModuleVersion, MakeApplication, Start, Render, Finish};

} // namespace

extern "C" Q_DECL_EXPORT const RenderModuleApi* VantrelRenderModule() {
    return &kApi;
}
