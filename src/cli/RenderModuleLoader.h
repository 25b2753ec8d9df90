// Finds and loads the browser engine module for --render.
#pragma once

#include <QString>

struct RenderModuleApi;

// The module's entry, or null with the reason in error (no module in this build, not found, or of
// another version).
const RenderModuleApi* LoadRenderModule(const QString& programFolder, QString* error);
