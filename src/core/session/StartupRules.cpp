/*
 * Start-up choices made without a window: the clipboard text taken as an address when its trimmed
 * length fits, and the save path shown first, where the newest recent save path wins over a
 * documents folder or the program directory.
 */
#include "StartupRules.h"

#include <QDir>

QString ClipboardAddress(const QString& clipboardText) {
    const QString trimmed = clipboardText.trimmed();
    // Whitespace-only text trims to size 0 and gives an empty address.
    return trimmed.size() >= 1 && trimmed.size() <= 199 ? trimmed : QString();
}

QString WithTrailingSlash(const QString& path) {
    return path.endsWith(u'/') ? path : path + u'/';
}

bool IsTemporaryPlace(const QString& programDir) {
    const QString lower = programDir.toLower();
    return lower.contains(QStringLiteral("/tmp/")) || lower.contains(QStringLiteral("/temp/")) ||
           lower.contains(QStringLiteral("/locals"));
}

QString MakeDocumentsSavePath(const QString& documentsDir) {
    const QString path = WithTrailingSlash(documentsDir) + QStringLiteral("Kestrava/");
    QDir().mkpath(path);
    return path;
}

QString InitialSavePath(const QString& programDir, const QString& documentsDir, const ST_SOFTDATA& settings,
                        bool programDirPerUser) {
    QString savePath = programDir;
    if (programDirPerUser || IsTemporaryPlace(programDir))
        savePath = MakeDocumentsSavePath(documentsDir); // made even when a recent path wins below
    // Entry 0 of the recent save paths wins when it is non-empty; otherwise the choice above
    // stands, e.g. "/home/u/apps/" with no recent entry.
    const QString recent = RecentEntry(settings, RECENT_SAVE_PATHS, 0);
    return recent.isEmpty() ? savePath : recent;
}
