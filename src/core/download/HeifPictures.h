// HEIC and AVIF pictures: told apart from MP4 videos by their ISO media brands, converted to JPEG
// (libheif decodes, libjpeg encodes) or kept with their own extension.
#pragma once

#include <QByteArray>
#include <QString>

enum class IsoMedia { None, Avif, Heic, Mp4 };

// The kind of an ISO media file from its first bytes: "ftyp" at 4–7, the major brand at 8–11 and the
// compatible brands from 16 on, within the ftyp box. None for anything else (or an unknown brand).
IsoMedia IsoMediaOf(const QByteArray& firstBytes);

// How many first bytes IsoMediaOf wants to see every compatible brand of a usual ftyp box.
constexpr qsizetype kIsoMediaHeadBytes = 256;

// The JPEG (quality 95) of a HEIC or AVIF picture's primary image, flattened onto white where it has
// alpha; empty when the bytes do not decode or the picture is larger than the decoder is allowed to
// make (100 megapixels). Any thread.
QByteArray HeifToJpeg(const QByteArray& heif);

// A picture just saved at the path: when its content is HEIC or AVIF, converted to JPEG at the same
// name with ".jpg" (convert), else, or when it does not decode, renamed to ".heic" or ".avif". Never
// over another file that is there. Returns the picture's path afterwards. Picture slot threads.
QString FinishHeifPicture(const QString& path, bool convert);
