// Writing a file whole: to a temporary file beside it, then renamed over it, so a crash or a full disk
// never leaves a torn file and a failure never touches the file that was there.
#pragma once

#include <QByteArray>
#include <QString>

// False (and the old file as it was) when the bytes could not all be written.
bool WriteWholeFile(const QString& path, const QByteArray& bytes);

// A file that can be fetched again (a picture, a thumbnail): written whole or not at all, but without
// waiting for the disk. The bytes go to a temporary file beside it (a name ending ".vantrel-part",
// which no picture has), renamed over the final name; removed on any failure. False when the bytes
// could not all be written; the final name is then as it was.
bool WriteFileAtOnce(const QString& path, const QByteArray& bytes);
