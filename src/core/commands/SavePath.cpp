/*
 * Turns a chosen or dropped path into the save path and keeps it at the front of the recent save
 * paths in the settings and in the box.
 */
#include "SavePath.h"

#include "session/ControlIds.h"
#include "session/VantrelState.h"
#include "session/WindowPort.h"

QString DroppedSavePath(QString path) {
    path.truncate(511);
    const qsizetype slash = path.lastIndexOf(u'/');
    if (path.lastIndexOf(u'.') > slash)
        path.truncate(std::max<qsizetype>(slash, 0)); // a file: its folder ("/" stays for the root)
    // For "/x.jpg" the slash is at 0 and the cut leaves nothing, so the root "/" is kept.
    if (slash == 0 && path.isEmpty())
        path = QStringLiteral("/");
    if (path.isEmpty())
        return path;
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

void RememberSavePath(VantrelState& state, WindowPort& port, const QString& path) {
    if (path.isEmpty())
        return;
    state.Settings.Change([&](ST_SOFTDATA& data) {
        // Checked before PushRecent, since after the push the path is always listed.
        const bool known = RecentEntries(data, RECENT_SAVE_PATHS).contains(path, Qt::CaseInsensitive);
        if (!PushRecent(data, RECENT_SAVE_PATHS, path))
            return false;
        // A path already known has moved, so the box's whole list is set again; a new one is only
        // added.
        if (known)
            port.SetRecentEntries(ctl::SavePathBox, RecentEntries(data, RECENT_SAVE_PATHS)); // moved to the front
        else
            port.AddRecentEntry(ctl::SavePathBox, path);
        return true;
    });
}

void UseSavePath(VantrelState& state, WindowPort& port, const QString& path) {
    if (path.isEmpty())
        return;
    port.SetControlText(ctl::SavePathBox, path);
    RememberSavePath(state, port, path);
}
