// The program's own additions to its settings, in "vantrel.ini" beside soft.dat (soft.dat keeps its
// layout): the pause between page fetches, the interface language, window sizes. Any thread.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

constexpr int kMostPagePauseSeconds = 60;
// A vantrel.ini larger than this is damaged.
constexpr qint64 kMostIniBytes = 1024 * 1024;

// Looks at vantrel.ini before the program uses it: one larger than kMostIniBytes is moved aside
// ("vantrel.ini.bad-<time>") and the defaults used; one that is not a regular file is never read nor
// written. Returns what to tell the user, or an empty text.
QString CheckProgramIni(const QString& programDir);

// The pause between page fetches in seconds (0 to 60), 0 when none is set.
int ReadPagePause(const QString& programDir);
// Stores it; false when the file cannot be written or the value is out of range.
bool WritePagePause(const QString& programDir, int seconds);

// The login browser's size (empty when none saved).
QSize ReadLoginBrowserSize(const QString& programDir);
void WriteLoginBrowserSize(const QString& programDir, const QSize& size);

// The interface language chosen: "zh", "en", or empty (the locale decides).
QString ReadLanguageSetting(const QString& programDir);
// Stores "zh", "en" or an empty text; false for anything else or when the file cannot be written.
bool WriteLanguageSetting(const QString& programDir, const QString& language);

// The window's size and place as the window program saved them (empty when none).
QByteArray ReadWindowGeometry(const QString& programDir);
void WriteWindowGeometry(const QString& programDir, const QByteArray& geometry);
