// The browser engine as a module of its own (vantrel-render.so) that vantrel-cli loads only for
// --render: a run without it does not pay for loading the engine's hundred libraries.
#pragma once

#include "CookieJarLink.h"

#include <QString>

#include <functional>

class QCoreApplication;

struct RenderModuleApi {
    int version;
    // The application object the engine needs (a QGuiApplication, off screen without a display).
    QCoreApplication* (*makeApplication)(int& argc, char** argv);
    // The jar of the loading program, and the renderer made on the calling (main) thread.
    void (*start)(const CookieJarLink& jar);
    // PageRenderer::Render of that renderer; any thread.
    bool (*render)(const QString& address, QString& html, const std::function<bool()>& stopped);
    // Ends the renderer; before the application object goes.
    void (*finish)();
};

constexpr int kRenderModuleVersion = 2; // 2: the jar link removes cookies too
constexpr const char* kRenderModuleEntry = "VantrelRenderModule";

extern "C" const RenderModuleApi* VantrelRenderModule();
