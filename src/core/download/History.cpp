#include "DownProc.h"
#include "text/FileNames.h"
#include "text/WholeFile.h"

#include <QFile>
#include <QSet>

namespace {

// The mark of a kind's line in the history file, the same in every interface language (the kind
// folders are named in the user's): "SKU", "视频".
QString KindMark(PictureKind kind) {
    return kind == PictureKind::Video ? QStringLiteral("视频") : QStringLiteral("SKU");
}

// The kind's line of the history file: "SKU<TAB>address", "视频<TAB>address".
QString KindLine(PictureKind kind, const QString& address) {
    return KindMark(kind) + u'\t' + address;
}

} // namespace

QMap<int, QString> ReadHistoryByKind(const QString& folder) {
    QMap<int, QString> first;
    QFile file(folder + QStringLiteral("pic.wmz"));
    if (!file.open(QIODevice::ReadOnly))
        return first;
    const QByteArray bytes = file.read(64 * 1024);
    const QStringList lines =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2).split(u'\n');
    first.insert(int(PictureKind::Main), lines.value(0));
    for (PictureKind kind : {PictureKind::Option, PictureKind::Video}) {
        const QString mark = KindMark(kind) + u'\t';
        for (qsizetype i = 1; i < lines.size(); ++i) {
            if (lines[i].startsWith(mark)) {
                first.insert(int(kind), lines[i].mid(mark.size()));
                break;
            }
        }
    }
    return first;
}

QString ReadHistory(const QString& folder) {
    return ReadHistoryByKind(folder).value(int(PictureKind::Main));
}

QString ReadKindHistory(const QString& folder, PictureKind kind) {
    return ReadHistoryByKind(folder).value(int(kind));
}

void WriteHistory(const ST_DOWNJOB& job) {
    if (job.addresses.isEmpty())
        return;
    // The first line is the first of the main sequence, as the file always held; the other kinds
    // follow on lines of their own.
    QString first;
    QStringList kindLines;
    QSet<PictureKind> written;
    for (int i = 0; i < job.count(); ++i) {
        const PictureKind kind = HistoryKind(job.kinds.value(i, PictureKind::Main));
        if (kind == PictureKind::Main && first.isEmpty())
            first = job.addresses[i];
        else if (kind != PictureKind::Main && !written.contains(kind)) {
            written.insert(kind);
            kindLines << KindLine(kind, job.addresses[i]);
        }
    }
    if (first.isEmpty() && kindLines.isEmpty())
        return;
    QString text = first;
    for (const QString& line : kindLines)
        text += u'\n' + line;
    WriteWholeFile(job.folder + QStringLiteral("pic.wmz"), QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
}

void AppendNameLine(const QString& folder, const QString& albumName, const QString& nameText, int picturesInJob) {
    const QString extension = QStringLiteral(".txt");
    const QString path = folder + FitBytes(albumName, kComponentBytes - int(extension.size())) + extension;
    const bool first = picturesInJob < 2;
    QByteArray bytes = first ? QByteArray("\xFF\xFE") : QByteArray();
    const QString line = nameText + QStringLiteral("\r\n");
    bytes.append(reinterpret_cast<const char*>(line.utf16()), line.size() * 2);
    // The first line makes the file anew (a link there is replaced); the others go into that file.
    if (first)
        WriteNewFile(path, bytes);
    else
        AppendToFile(path, bytes);
}
