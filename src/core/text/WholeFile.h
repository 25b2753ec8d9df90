// Writing a file whole: to a temporary file beside it, then renamed over it, so a crash or a full disk
// never leaves a torn file and a failure never touches the file that was there.
#pragma once

#include <QByteArray>
#include <QString>

// Written through a temporary file that is synced and renamed over the path: a link at the path is
// replaced, never written through. False (and the old file as it was) when the bytes could not all
// be written. mode: the new file's permission bits (0600 for what is private).
bool WriteWholeFile(const QString& path, const QByteArray& bytes, int mode = 0666);

// The same without the sync, for files that can be made again (name and list files).
bool WriteNewFile(const QString& path, const QByteArray& bytes);

// Appends to a file the program made; a link at the path is not followed (false).
bool AppendToFile(const QString& path, const QByteArray& bytes);

// Renames a file, never over anything at the new name: not a file, not a link (dangling or not).
bool RenameWithoutReplacing(const QString& from, const QString& to);

// Moves a damaged file aside under "<path>.bad-<yyyyMMdd-hhmmss>" (a free name, never replacing
// anything); its new path, or empty when it could not be moved.
QString KeepAside(const QString& path);

// Whether anything is at the path, a link (dangling or not) included.
bool PathTaken(const QString& path);

// Whether the path names a folder itself, not a link to one (a trailing "/" is ignored).
bool IsRealFolder(const QString& path);

