/*
 * Helpers the later-layout readers use to pull picture and description addresses out of page text.
 * IsPlaceholder and LazyAddress tell a spacer image from a real one, and ImageAddresses applies
 * both to each img tag. FullSizePicture turns a thumbnail or relative address into a full-size
 * one, and FullSizePictures removes duplicates from a list. HasDescriptionMark and
 * DescriptionAddress share one mark table.
 */
#include "LaterLayouts.h"

#include "text/StringCtrl.h"

#include <QRegularExpression>
#include <QUrl>


namespace later {

namespace {

const QString kLaterDescriptionMarks[] = {QStringLiteral("//dscnew."), QStringLiteral("//desc.alicdn.com")};
const QString kPictureExtensions[] = {QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".png"),
                                      QStringLiteral(".gif"), QStringLiteral(".webp"), QStringLiteral(".heic"),
                                      QStringLiteral(".avif")};

// The attribute's number in the tag ("1" of width="1"), -1 without it.
int DeclaredSize(const QString& tag, const QString& name) {
    // Quotes are optional, so width="1", width='1' and width=1 all give 1, while width="100%"
    // gives 100.
    const QRegularExpression size(QStringLiteral("\\b") + name + QStringLiteral("\\s*=\\s*[\"']?(\\d+)"),
                                  QRegularExpression::CaseInsensitiveOption);
    const auto match = size.match(tag);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

bool IsPlaceholder(const QString& address, const QString& tag) {
    const QString lower = address.trimmed().toLower();
    if (lower.isEmpty() || lower.startsWith(QStringLiteral("data:")))
        return true;
    // The last path segment without its query: "//host/a/s.gif?v=2" gives "s.gif".
    const QString file = lower.section(u'/', -1).section(u'?', 0, 0);
    if (file == u"s.gif" || file == u"spaceball.gif" || file == u"blank.gif" || file == u"lazyload.png")
        return true;
    const int width = DeclaredSize(tag, QStringLiteral("width")), height = DeclaredSize(tag, QStringLiteral("height"));
    // Size marks a placeholder only when both width and height are declared and each is 0 to 2; a
    // tag with only width="1" is not one.
    return width >= 0 && width <= 2 && height >= 0 && height <= 2;
}

QString LazyAddress(const QString& tag) {
    static const QRegularExpression lazy(QStringLiteral("\\b(?:data-src|data-ks-lazyload)\\s*=\\s*[\"']([^\"']+)[\"']"));
    // On a tag with neither attribute, the failed match captures an empty string.
    return lazy.match(tag).captured(1).trimmed();
}

bool IsMarketPicture(const QString& address) {
    return address.contains(QStringLiteral("alicdn.com")) || address.contains(QStringLiteral("taobaocdn.com"));
}

QStringList ImageAddresses(const QString& text) {
    static const QRegularExpression tag(QStringLiteral("<img\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression attribute(QStringLiteral("\\b(?:data-src|data-ks-lazyload|lazyload|src)\\s*=\\s*[\"']([^\"']+)[\"']"));
    QStringList addresses;
    for (auto it = tag.globalMatch(text); it.hasNext();) {
        const QString img = it.next().captured(0);
        QString found;
        // A lazy picture's real address comes before a placeholder src.
        for (auto a = attribute.globalMatch(img); a.hasNext();) {
            const auto m = a.next();
            const QString value = m.captured(1);
            // src is kept only while nothing else is found. data-src, data-ks-lazyload or lazyload
            // replaces it and ends the scan, in whichever order the attributes appear.
            if (found.isEmpty() || !m.captured(0).startsWith(QStringLiteral("src")))
                found = value;
            if (!m.captured(0).startsWith(QStringLiteral("src")))
                break;
        }
        // A tag without any such attribute leaves found empty, which IsPlaceholder rejects.
        if (!IsPlaceholder(found, img))
            addresses << found.trimmed();
    }
    return addresses;
}

QString ElementByClassPrefix(const QString& page, const QString& prefix, const QString& endMark) {
    // The result starts at the class attribute, not at the tag's "<", and runs to endMark or to
    // the end of the page.
    const qsizetype at = page.indexOf(QStringLiteral("class=\"") + prefix);
    if (at < 0)
        return QString();
    const qsizetype end = page.indexOf(endMark, at);
    return page.mid(at, end < 0 ? -1 : end - at);
}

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
            // The opening quote must lie at most 7 characters before the mark, room for "https:".
            // An occurrence without such a quote is skipped.
            while (open >= 0 && at - open <= 7 && page[open] != u'\'' && page[open] != u'"')
                --open;
            if (open < 0 || (page[open] != u'\'' && page[open] != u'"'))
                continue;
            // Ends at the same quote character; the address is returned as written, without a
            // scheme.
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
    // "//img.alicdn.com/a.jpg_400x400.jpg_.webp" loses "_.webp", and then ".jpg_" after "a" cuts
    // it to "//img.alicdn.com/a.jpg", which gets "http:". The earliest cut over all extensions
    // wins, and case is ignored.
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
        // Empty results and repeats are dropped, and first occurrences keep their order.
        if (!picture.isEmpty() && !pictures.contains(picture))
            pictures << picture;
    }
    return pictures;
}

} // namespace later
