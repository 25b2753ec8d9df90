/*
 * Looks for the render module in the program folder, then in its module subfolder. It loads the
 * first file that exists and resolves the entry function there, accepting the table that function
 * returns only when its version matches. A build without render support always returns null with a
 * reason.
 */
#include "RenderModuleLoader.h"

#ifdef VANTREL_HAVE_RENDER
#include "RenderModule.h"

#include <QFileInfo>
#include <QLibrary>
#endif

const RenderModuleApi* LoadRenderModule(const QString& programFolder, QString* error) {
#ifdef VANTREL_HAVE_RENDER
    const QString name = QStringLiteral("vantrel-render.so");
    const QString places[] = {programFolder + u'/' + name,
                              programFolder + u'/' + QStringLiteral(VANTREL_MODULE_DIR) + u'/' + name};
    // The first path that exists decides the result: a missing entry or a wrong version there
    // returns an error without trying the later place.
    for (const QString& path : places) {
        if (!QFileInfo::exists(path))
            continue;
        QLibrary module(path);
        // The returned table points into the library, so the library must stay loaded after this
        // QLibrary object goes away.
        module.setLoadHints(QLibrary::PreventUnloadHint);
        using Entry = const RenderModuleApi* (*)();
        const auto entry = reinterpret_cast<Entry>(module.resolve(kRenderModuleEntry));
        if (!entry) {
            *error = path + QStringLiteral(": ") + module.errorString();
            return nullptr;
        }
        const RenderModuleApi* api = entry();
        if (api->version != kRenderModuleVersion) {
            *error = path + QStringLiteral(": a module of another version");
            return nullptr;
        }
        return api;
    }
    *error = QStringLiteral("the browser engine module ") + name + QStringLiteral(" is not installed");
    return nullptr;
#else
    (void)programFolder;
    *error = QStringLiteral("this build has no browser engine for --render");
    return nullptr;
#endif
}
