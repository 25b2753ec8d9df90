/*
 * Corrects downloaded files' extensions from their first bytes, staggers an album's file times,
 * and writes the album's address list. FixAlbumFormats runs FixOneFile on each name in the job.
 * FixOneFile reads the file's head, picks an extension with SignatureExtension and renames the
 * file without replacing anything. The new name is written back into the job, so a later
 * FixAlbumOrder on the same job sets times on the renamed files.
 */
#include "DownProc.h"
#include "text/WholeFile.h"

#include "FileTimes.h"
#include "HeifPictures.h"
#include "text/FileNames.h"
#include "text/StringCtrl.h"

#include <QFile>

QString SignatureExtension(const QByteArray& firstBytes) {
    // ISO media: a HEIC or AVIF picture by its brands, never a video's extension; a video keeps ".mp4".
    switch (IsoMediaOf(firstBytes)) {
    case IsoMedia::Avif:
        return QStringLiteral(".avif");
    case IsoMedia::Heic:
        return QStringLiteral(".heic");
    default:
        // An ftyp box whose brands name neither picture kind is taken as a video. This includes a
        // head of 8–11 bytes, which IsoMediaOf turns away as too short.
        if (firstBytes.mid(4, 4) == "ftyp")
            return QStringLiteral(".mp4");
    }
    QByteArray b = firstBytes.left(7);
    // Pads the head to seven bytes so the checks below can read indexes 0–6 even for a two-byte
    // file.
    b.append(QByteArray(7 - b.size(), '\0')); // a short file counts as padded with zeros
    const auto at = [&](int i) { return uint8_t(b[i]); };
    if (at(0) == 0xFF && at(1) == 0xD8)
        return QStringLiteral(".jpg");
    if (at(0) == 0x89 && at(1) == 'P')
        return QStringLiteral(".png");
    if (at(0) == 'G' && at(1) == 'I' && at(2) == 'F')
        return QStringLiteral(".gif");
    if (at(0) == 'B' && at(1) == 'M')
        return QStringLiteral(".bmp");
    if (at(0) == 0 && at(1) == 0) {
        if (at(3) == 0 && at(4) == 0 && (at(2) == 2 || at(2) == 16))
            return QStringLiteral(".tga");
        if (at(2) == 1 && at(3) == 0 && at(4) == 1)
            return QStringLiteral(".ico");
        if (at(2) == 2 && at(3) == 0 && at(4) == 1)
            return QStringLiteral(".cur");
    }
    if ((at(0) == 'M' && at(1) == 'M') || (at(0) == 'I' && at(1) == 'I'))
        return QStringLiteral(".tiff");
    // Empty means the kind is unknown, and FixOneFile then keeps the present extension.
    return QString();
}

void FixOneFile(QString& path) {
    if (!QFile::exists(path))
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString extension = SignatureExtension(file.read(kIsoMediaHeadBytes));
    file.close();
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype slash = path.lastIndexOf(u'/');
    // A dot counts only after the last slash. For "/a.b/c", dot=2 and slash=4, so the stem is the
    // whole path and there is no present extension.
    const QString stem = dot > slash ? path.left(dot) : path;
    const QString present = dot > slash ? path.mid(dot) : QString();
    const QString renamed = stem + (extension.isEmpty() ? present : extension);
    if (renamed == path)
        return;
    // Never over anything at the new name (a file, or a link the program did not make); the path
    // follows only a file that moved.
    if (RenameWithoutReplacing(path, renamed))
        path = renamed;
}

void FixAlbumFormats(ST_DOWNJOB& job) {
    for (QString& name : job.names) {
        QString path = job.folder + name;
        FixOneFile(path);
        // Names stay relative to the job folder, so the prefix is cut off again. A file that could
        // not be renamed keeps its name.
        name = path.mid(job.folder.size());
    }
}

void FixAlbumOrder(const ST_DOWNJOB& job) {
    int64_t t = NowSeconds();
    for (const QString& name : job.names) {
        SetFileTimes(job.folder + name, t);
        // Each later name is a minute older. Names a, b, c at time T get T, T−60 and T−120, so
        // newest-first by time matches the list order.
        t -= 60;
    }
}

void WriteAlbumListFile(const ST_DOWNJOB& job, const QString& albumName) {
    const QString extension = QStringLiteral(".lst");
    QByteArray bytes;
    // One address per line, in GBK, ending in CRLF.
    for (const QString& address : job.addresses)
        bytes += UnicodeToGbk(address) + "\r\n";
    // The album name is cut so that it and ".lst" together fit in kComponentBytes.
    WriteNewFile(job.folder + FitBytes(albumName, kComponentBytes - int(extension.size())) + extension, bytes);
}
