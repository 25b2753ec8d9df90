#include "LaterLayouts.h"

#include "PageJson.h"

#include "text/StringCtrl.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

#include <optional>

namespace later {

namespace {

const QString kLaterDescriptionMarks[] = {QStringLiteral("//dscnew."), QStringLiteral("//desc.alicdn.com")};
const QString kPictureExtensions[] = {QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".png"),
                                      QStringLiteral(".gif"), QStringLiteral(".webp")};

// Picture hosts of the marketplace, for the last fallback.
bool IsMarketPicture(const QString& address) {
    return address.contains(QStringLiteral("alicdn.com")) || address.contains(QStringLiteral("taobaocdn.com"));
}

// The value behind the first "key": or key: that carries one of the JSON kind.
QJsonValue ValueOfKey(const QString& page, const QString& key) {
    const QRegularExpression pattern(QStringLiteral("[\"']?") + QRegularExpression::escape(key) +
                                     QStringLiteral("[\"']?\\s*:\\s*"));
    // The brackets' ends once for the page: a page of many unclosed values costs one pass, not one
    // pass from each of them to the page's end.
    std::optional<page_json::BracketEnds> ends;
    constexpr int kMostScannedAlone = 8;
    int scannedAlone = 0;
    for (auto it = pattern.globalMatch(page); it.hasNext();) {
        const auto match = it.next();
        const qsizetype at = match.capturedEnd();
        if (!ends)
            ends.emplace(page);
        QJsonValue value = page_json::ValueAt(page, at, *ends);
        // A stray quote earlier on the page misleads the one pass: the first few are scanned alone.
        if ((value.isNull() || value.isUndefined()) && ++scannedAlone <= kMostScannedAlone)
            value = page_json::ValueAt(page, at);
        if (!value.isNull() && !value.isUndefined())
            return value;
    }
    return QJsonValue();
}

QStringList StringsOf(const QJsonArray& array) {
    QStringList strings;
    for (const QJsonValue& value : array) {
        if (value.isString())
            strings << value.toString();
    }
    return strings;
}

// The attribute's number in the tag ("1" of width="1"), -1 without it.
int DeclaredSize(const QString& tag, const QString& name) {
    const QRegularExpression size(QStringLiteral("\\b") + name + QStringLiteral("\\s*=\\s*[\"']?(\\d+)"),
                                  QRegularExpression::CaseInsensitiveOption);
    const auto match = size.match(tag);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The pictures lazy galleries show before the real one: a data: address (any case, after blanks),
// the known placeholder files, and pictures declared 1 × 1 or 2 × 2. A real .gif picture stays.
bool IsPlaceholder(const QString& address, const QString& tag) {
    const QString lower = address.trimmed().toLower();
    if (lower.isEmpty() || lower.startsWith(QStringLiteral("data:")))
        return true;
    const QString file = lower.section(u'/', -1).section(u'?', 0, 0);
    if (file == u"s.gif" || file == u"spaceball.gif" || file == u"blank.gif" || file == u"lazyload.png")
        return true;
    const int width = DeclaredSize(tag, QStringLiteral("width")), height = DeclaredSize(tag, QStringLiteral("height"));
    return width >= 0 && width <= 2 && height >= 0 && height <= 2;
}

// Every picture address of the img tags (src, data-src, lazyload) in the text, in order.
QStringList ImageAddresses(const QString& text) {
    static const QRegularExpression tag(QStringLiteral("<img\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression attribute(QStringLiteral("\\b(?:data-src|lazyload|src)\\s*=\\s*[\"']([^\"']+)[\"']"));
    QStringList addresses;
    for (auto it = tag.globalMatch(text); it.hasNext();) {
        const QString img = it.next().captured(0);
        QString found;
        // A lazy picture's real address comes before a placeholder src.
        for (auto a = attribute.globalMatch(img); a.hasNext();) {
            const auto m = a.next();
            const QString value = m.captured(1);
            if (found.isEmpty() || !m.captured(0).startsWith(QStringLiteral("src")))
                found = value;
            if (!m.captured(0).startsWith(QStringLiteral("src")))
                break;
        }
        if (!IsPlaceholder(found, img))
            addresses << found.trimmed();
    }
    return addresses;
}

// The inner text of the first element whose class starts with the prefix, up to its list's end.
QString ElementByClassPrefix(const QString& page, const QString& prefix, const QString& endMark) {
    const qsizetype at = page.indexOf(QStringLiteral("class=\"") + prefix);
    if (at < 0)
        return QString();
    const qsizetype end = page.indexOf(endMark, at);
    return page.mid(at, end < 0 ? -1 : end - at);
}

} // namespace

bool HasDescriptionMark(const QString& page) {
    for (const QString& mark : kLaterDescriptionMarks) {
        if (page.contains(mark))
            return true;
    }
    return false;
}

QString DescriptionAddress(const QString& page) {
    for (const QString& mark : kLaterDescriptionMarks) {
        for (qsizetype at = page.indexOf(mark); at >= 0; at = page.indexOf(mark, at + 1)) {
            // The quote that opens the address, at most a scheme in front of the mark.
            qsizetype open = at - 1;
            while (open >= 0 && at - open <= 7 && page[open] != u'\'' && page[open] != u'"')
                --open;
            if (open < 0 || (page[open] != u'\'' && page[open] != u'"'))
                continue;
            const qsizetype close = page.indexOf(page[open], at);
            if (close > at)
                return page.mid(open + 1, close - open - 1);
        }
    }
    return QString();
}

QString FullSizePicture(QString address, const QString& pageAddress) {
    address = address.trimmed();
    const bool relative = !address.startsWith(QStringLiteral("//")) && !address.contains(QStringLiteral("://"));
    if (relative && !pageAddress.isEmpty())
        address = QUrl(pageAddress).resolved(QUrl(address)).toString();
    if (address.endsWith(QStringLiteral("_.webp")))
        address.chop(6);
    // The first picture extension followed by "_" ends the full-size address.
    qsizetype cut = -1;
    for (const QString& extension : kPictureExtensions) {
        const qsizetype at = address.indexOf(extension + u'_', 0, Qt::CaseInsensitive);
        if (at >= 0 && (cut < 0 || at + extension.size() < cut))
            cut = at + extension.size();
    }
    if (cut >= 0)
        address.truncate(cut);
    if (address.startsWith(QStringLiteral("//")))
        address.prepend(QStringLiteral("http:"));
    return address;
}

QStringList FullSizePictures(const QStringList& addresses, const QString& pageAddress) {
    QStringList pictures;
    for (const QString& address : addresses) {
        const QString picture = FullSizePicture(address, pageAddress);
        if (!picture.isEmpty() && !pictures.contains(picture))
            pictures << picture;
    }
    return pictures;
}

QStringList ItemMainPictures(const QString& page, const QString& pageAddress) {
    const qsizetype strip = page.indexOf(QStringLiteral("id=\"J_UlThumb\""));
    if (strip >= 0) {
        const qsizetype end = page.indexOf(QStringLiteral("</ul>"), strip);
        const QStringList pictures = FullSizePictures(ImageAddresses(page.mid(strip, end < 0 ? -1 : end - strip)));
        if (!pictures.isEmpty())
            return pictures;
    }
    const QJsonValue auction = ValueOfKey(page, QStringLiteral("auctionImages"));
    if (auction.isArray()) {
        const QStringList pictures = FullSizePictures(StringsOf(auction.toArray()));
        if (!pictures.isEmpty())
            return pictures;
    }
    const QString gallery = ElementByClassPrefix(page, QStringLiteral("PicGallery--thumbnails"), QStringLiteral("</ul>"));
    if (!gallery.isEmpty()) {
        const QStringList pictures = FullSizePictures(ImageAddresses(gallery), pageAddress);
        if (!pictures.isEmpty())
            return pictures;
    }
    // The first list near the top of the page with two or more marketplace pictures.
    static const QRegularExpression list(QStringLiteral("<(ul|ol)\\b[^>]*>(.*?)</\\1>"),
                                         QRegularExpression::DotMatchesEverythingOption |
                                             QRegularExpression::CaseInsensitiveOption);
    for (auto it = list.globalMatch(page.left(200000)); it.hasNext();) {
        QStringList pictures;
        for (const QString& address : ImageAddresses(it.next().captured(2))) {
            if (IsMarketPicture(address))
                pictures << address;
        }
        pictures = FullSizePictures(pictures);
        if (pictures.size() >= 2)
            return pictures;
    }
    return {};
}

QStringList OfferMainPictures(const QString& page, const QString& pageAddress) {
    const QJsonValue offerImages = ValueOfKey(page, QStringLiteral("offerImgList"));
    if (offerImages.isArray() && !offerImages.toArray().isEmpty())
        return FullSizePictures(StringsOf(offerImages.toArray()));
    const QJsonValue mainImages = ValueOfKey(page, QStringLiteral("mainImageList"));
    if (mainImages.isArray()) {
        QStringList addresses;
        for (const QJsonValue& image : mainImages.toArray())
            addresses << image.toObject().value(QStringLiteral("fullPathImageURI")).toString();
        addresses.removeAll(QString());
        if (!addresses.isEmpty())
            return FullSizePictures(addresses);
    }
    QStringList addresses;
    QStringList pieces;
    SplitByMark(page, QStringLiteral("class=\"od-gallery-img"), pieces);
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        // The element is the picture itself, or holds it.
        const QString own = ImageAddresses(QStringLiteral("<img class=\"") + pieces[i].left(pieces[i].indexOf(u'>') + 1)).value(0);
        addresses << (own.isEmpty() ? ImageAddresses(pieces[i]).value(0) : own);
    }
    addresses.removeAll(QString());
    return FullSizePictures(addresses, pageAddress);
}

QString JsonText(const QString& page, const QString& key) {
    const QJsonValue value = ValueOfKey(page, key);
    return value.isString() ? value.toString().trimmed() : QString();
}

} // namespace later
