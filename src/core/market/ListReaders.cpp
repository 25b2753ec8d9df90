/*
 * Holds the fixed table of list readers and the helpers they share. The walk tries the readers in
 * table order, and the first one that reads a page claims the list, so the order decides which
 * layout wins. The helpers turn fragments of a page into plain names, resolved full-size
 * addresses, sales numbers and cover pictures. CoverPicture prefers the lazy-loading attribute,
 * falls back to src, and gives nothing when both are placeholders.
 */
#include "ListReaders.h"

#include "LaterLayouts.h"

#include "text/StringCtrl.h"

#include <QRegularExpression>

const std::vector<ListReader>& LaterListReaders() {
    // Item blocks before the data: a page that has both draws more items than its data lists.
    static const std::vector<ListReader> readers = {
        {"taobao-search-blocks", false, ListPaging::StartOffset, ReadTaobaoSearchBlocks},
        {"taobao-search-data", false, ListPaging::StartOffset, ReadTaobaoSearchData},
        {"tmall-search", false, ListPaging::NextLink, ReadTmallSearch},
        {"1688-search", false, ListPaging::BeginPage, ReadOfferSearch},
        {"shop-data", true, ListPaging::PageKey, ReadShopData},
        {"search-answers", true, ListPaging::PageKey, ReadSearchAnswers},
        {"rendered-cards", true, ListPaging::PageKey, ReadRenderedCards},
    };
    return readers;
}

namespace list_reading {

QString Resolved(const QString& address, const QUrl& pageAddress) {
    QString trimmed = address.trimmed();
    // Entities are undone before any test, so a rendered "&amp;" does not reach the query.
    trimmed.replace(QStringLiteral("&amp;"), QStringLiteral("&")); // a rendered document keeps its entities
    if (trimmed.isEmpty())
        return trimmed;
    if (trimmed.startsWith(QStringLiteral("//")))
        return (pageAddress.scheme().isEmpty() ? QStringLiteral("https") : pageAddress.scheme()) + u':' + trimmed;
    if (trimmed.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
        trimmed.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
        return trimmed;
    // Any other address, such as "/item.htm?id=1", is resolved against the page's address.
    return pageAddress.resolved(QUrl(trimmed)).toString();
}

QString FullSizeCover(const QString& address, const QUrl& pageAddress) {
    return later::FullSizePicture(Resolved(address, pageAddress));
}

QString PlainText(const QString& html) {
    QString text = StripTags(html);
    DecodeHtmlEntities(text);
    return text.simplified();
}

QString ValueText(const QJsonValue& value) {
    if (value.isString())
        return value.toString();
    // The number goes through toInteger, so an id comes out as plain digits rather than in
    // exponent form.
    if (value.isDouble())
        return QString::number(value.toInteger());
    return QString();
}

int SalesNumber(const QString& text) {
    // Only the first number counts. "1.2万+人付款" gives 12000 and "月成交 95笔" gives 95.
    static const QRegularExpression number(QStringLiteral("(\\d+(?:\\.\\d+)?)\\s*(万)?"));
    const auto match = number.match(text);
    if (!match.hasMatch())
        return 0;
    double value = match.captured(1).toDouble();
    if (!match.captured(2).isEmpty())
        value *= 10000;
    // A value past the int range is clamped to INT32_MAX.
    return int(std::min<double>(value, INT32_MAX));
}

QString Attribute(const QString& tag, const QString& name) {
    // The name must follow the tag's start, a blank or a quote. Asking for "src" therefore never
    // matches inside "data-src". The match ignores case.
    const QRegularExpression pattern(QStringLiteral("(?:^|[\\s\"'])") + QRegularExpression::escape(name) +
                                         QStringLiteral("\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>\"']+))"),
                                     QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(tag);
    if (!match.hasMatch())
        return QString();
    // Exactly one of the three quote forms takes part in a match. An empty quoted value "" gives
    // empty.
    for (int group = 1; group <= 3; ++group) {
        if (match.capturedStart(group) >= 0)
            return match.captured(group);
    }
    return QString();
}

QStringList Blocks(const QString& page, const QList<qsizetype>& starts) {
    QStringList blocks;
    for (qsizetype i = 0; i < starts.size(); ++i) {
        // The starts are taken as ascending. Starts 10 and 50 on an 80-character page give the
        // parts [10, 50) and [50, 80).
        const qsizetype end = i + 1 < starts.size() ? starts[i + 1] : page.size();
        blocks << page.mid(starts[i], end - starts[i]);
    }
    return blocks;
}

QString CoverPicture(const QString& imgTag, const QString& lazyAttribute, const QUrl& pageAddress) {
    QString cover = Attribute(imgTag, lazyAttribute);
    // The placeholder files by their address alone: a list's covers are small by design.
    if (later::IsPlaceholder(cover, QString()))
        cover = Attribute(imgTag, QStringLiteral("src"));
    // When src is a placeholder too, the item gets no cover.
    return later::IsPlaceholder(cover, QString()) ? QString() : FullSizeCover(cover, pageAddress);
}

} // namespace list_reading
