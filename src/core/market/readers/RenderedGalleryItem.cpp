// Item pages whose pictures a script draws: the rendered gallery ("PicGallery--thumbnails…" list),
// else, as the last resort, the first list near the top of the page with two or more marketplace
// pictures.
#include "market/ItemReaders.h"
#include "market/LaterLayouts.h"

#include <QRegularExpression>

bool ReadRenderedGalleryItem(const QString& page, const QString& pageAddress, ItemPage& out) {
    const QString gallery =
        later::ElementByClassPrefix(page, QStringLiteral("PicGallery--thumbnails"), QStringLiteral("</ul>"));
    if (gallery.isEmpty())
        return false;
    out.mainPictures = later::FullSizePictures(later::ImageAddresses(gallery), pageAddress);
    out.descriptionAddress = later::DescriptionAddress(page);
    return !out.mainPictures.isEmpty();
}

namespace {

// The lists (<ul> or <ol>) of the text with their inner markup, in order, found in one pass: each
// opening is closed by the next closing of its kind after it, and the search goes on behind that
// closing (a list inside a list is part of it). An opening never closed is passed by.
QStringList Lists(const QString& text) {
    QStringList lists;
    qsizetype closeUl = -1, closeOl = -1; // the next closings found so far; -2 when there are none left
    const auto nextClose = [&](qsizetype& close, const QString& mark, qsizetype from) {
        if (close != -2 && close < from) {
            close = text.indexOf(mark, from, Qt::CaseInsensitive);
            if (close < 0)
                close = -2;
        }
        return close;
    };
    static const QRegularExpression opening(QStringLiteral("<(ul|ol)\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    for (qsizetype from = 0;;) {
        // The text is checked for valid UTF-16 at the first match only (a check at each would make
        // the pass quadratic).
        const auto match = opening.match(text, from, QRegularExpression::NormalMatch,
                                         from == 0 ? QRegularExpression::NoMatchOption : QRegularExpression::DontCheckSubjectStringMatchOption);
        if (!match.hasMatch())
            break;
        const bool ul = match.captured(1).compare(QStringLiteral("ul"), Qt::CaseInsensitive) == 0;
        const qsizetype close = ul ? nextClose(closeUl, QStringLiteral("</ul>"), match.capturedEnd())
                                   : nextClose(closeOl, QStringLiteral("</ol>"), match.capturedEnd());
        if (close < 0) {
            from = match.capturedEnd();
            continue;
        }
        lists << text.mid(match.capturedEnd(), close - match.capturedEnd());
        from = close + 5;
    }
    return lists;
}

} // namespace

bool ReadPictureListItem(const QString& page, const QString&, ItemPage& out) {
    constexpr qsizetype kTopOfPage = 200000;
    for (const QString& list : Lists(page.left(kTopOfPage))) {
        QStringList pictures;
        for (const QString& address : later::ImageAddresses(list)) {
            if (later::IsMarketPicture(address))
                pictures << address;
        }
        pictures = later::FullSizePictures(pictures);
        if (pictures.size() >= 2) {
            out.mainPictures = pictures;
            out.descriptionAddress = later::DescriptionAddress(page);
            return true;
        }
    }
    return false;
}
