// The file-name cleaner that picture names, album names, album folders and list folder names pass
// through, and the time name that stands in for a name that cleans to nothing.
#pragma once

#include <QDateTime>
#include <QString>

// n value that makes the fallback use the time name instead of "pic%d".
constexpr int kTimeNameFallback = 0xFFFF;

// Makes the text fit to be a file or folder name: entities decoded, blanks collapsed and trimmed,
// a dots-only name turned into "。", forbidden characters removed, TABs to "_", dots trimmed.
// With fallback, an empty result (or one of 1000 characters or more) becomes the time name when n
// is kTimeNameFallback, else "pic<n>".
void CleanFileName(QString& text, int n, bool fallback);

// What one file or folder name may take on Linux, in bytes.
constexpr int kComponentBytes = 255;

// Shortens the text until it takes at most maxBytes bytes in UTF-8, never leaving half a character.
QString FitBytes(QString text, int maxBytes);

// The first units of the text, at most count UTF-16 units, never leaving half a surrogate pair.
QString LeftWhole(const QString& text, qsizetype count);

// The local time as fourteen digits "%Y%m%d%H%M%S"; empty for an invalid time.
QString TimeName(const QDateTime& localTime);
