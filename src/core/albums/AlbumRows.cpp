/*
 * Turns album records into the text of a grid row (name, picture count, remark) and into
 * GBK-encoded CSV lines.
 */
#include "AlbumRows.h"

#include "text/StringCtrl.h"
#include "text/Translate.h"

std::optional<AlbumCells> PrepareAlbumRow(AlbumList& albums, int index, const QString& filter) {
    ST_PERLISTRECORD album;
    // A name longer than kShownNameLength is cut in the list itself, through update, so the list's
    // set of names follows the shortened name.
    const bool present = albums.update(index, [&](ST_PERLISTRECORD& record) {
        if (record.strName.size() > kShownNameLength)
            record.strName.truncate(kShownNameLength);
        album = record;
    });
    if (!present || (!filter.isEmpty() && !album.strName.contains(filter)))
        return std::nullopt;
    return AlbumCells{album.strName, PictureCountText(album.nPictureCount), RemarkText(album.nRemark)};
}

QString PictureCountText(int count) {
    // Any count other than -1 is right-aligned in four places, so 7 becomes "   7".
    return count == -1 ? Ui::tr("未知") : QString::asprintf("%4u", unsigned(count));
}

QString RemarkText(int remark) {
    // A negative remark shows its low 31 bits padded to eight digits: 0x80000005 shows as
    // "00000005".
    if (remark < 0)
        return QString::asprintf("%08u", unsigned(remark) & 0x7FFFFFFFu);
    // The flags are checked in the order 1, 2, 4, and the first one set picks the text.
    if (remark & 1)
        return Ui::tr("加密相册");
    if (remark & 2)
        return Ui::tr("私密相册");
    if (remark & 4)
        return Ui::tr("好友可见");
    return QString();
}

QByteArray CsvLine(const QStringList& cells) {
    QString line;
    for (QString cell : cells) {
        cell.remove(u'\'');
        cell.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        cell.replace(QStringLiteral(","), QStringLiteral("','"));
        line += cell + u',';
    }
    // Each line keeps a trailing comma after its last cell and ends with CRLF.
    return UnicodeToGbk(line) + "\r\n";
}
