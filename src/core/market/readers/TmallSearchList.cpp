// Tmall search of 2019 and 2020 (list.tmall.com/search_product.htm, GBK): product blocks
// '<div class="product  " data-id="…"', 60 a page, the next page behind the "ui-page-next" link.
#include "market/ListReaders.h"

#include <QRegularExpression>

using namespace list_reading;

namespace {

// The first tag of the kind in the text whose class attribute holds the class.
QString TagWithClass(const QString& text, const QString& tagName, const QString& className) {
    // Scans the opening tags of the name in order and splits each class attribute on spaces. It
    // returns the first tag whose class list holds className as a whole word, so "productImg-wrap"
    // does not count for "productImg". An empty string means none was found.
    const QRegularExpression tag(QStringLiteral("<") + tagName + QStringLiteral("\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    for (auto it = tag.globalMatch(text); it.hasNext();) {
        const QString found = it.next().captured(0);
        if (Attribute(found, QStringLiteral("class")).split(u' ', Qt::SkipEmptyParts).contains(className))
            return found;
    }
    return QString();
}

bool ReadProduct(const QString& block, const QUrl& pageAddress, ListedItem& item) {
    // The address comes from the link of class productImg; a product without one is dropped.
    item.address = Resolved(Attribute(TagWithClass(block, QStringLiteral("a"), QStringLiteral("productImg")), QStringLiteral("href")),
                            pageAddress);
    if (item.address.isEmpty())
        return false;
    static const QRegularExpression picture(QStringLiteral("<img\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    // The block's first picture gives the cover, which is read from its data-ks-lazyload
    // attribute.
    const QString img = picture.match(block).captured(0);
    item.cover = CoverPicture(img, QStringLiteral("data-ks-lazyload"), pageAddress);
    const qsizetype titleAt = block.indexOf(QStringLiteral("productTitle"));
    if (titleAt >= 0) {
        static const QRegularExpression link(QStringLiteral("<a\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
        // The search starts at the "productTitle" text, so the name comes from the title attribute
        // of the first link after it.
        item.name = PlainText(Attribute(link.match(block, titleAt).captured(0), QStringLiteral("title")));
    }
    if (item.name.isEmpty())
        item.name = PlainText(Attribute(img, QStringLiteral("alt")));
    // The sales number is the text inside the <em> that follows the monthly-deals label.
    static const QRegularExpression sales(QStringLiteral("月成交\\s*<em>([^<]*)</em>"));
    item.sales = SalesNumber(sales.match(block).captured(1));
    return true;
}

} // namespace

bool ReadTmallSearch(const QString& page, const QUrl& pageAddress, ListedPage& out) {
    // The class value must be "product" followed only by spaces, so a class such as "product-x"
    // starts no block.
    static const QRegularExpression productStart(QStringLiteral("<div\\s+class\\s*=\\s*\"product\\s*\"\\s+data-id\\s*=\\s*\""));
    QList<qsizetype> starts;
    for (auto it = productStart.globalMatch(page); it.hasNext();)
        starts << it.next().capturedStart();
    for (const QString& block : Blocks(page, starts)) {
        ListedItem item;
        if (ReadProduct(block, pageAddress, item))
            out.items << item;
    }
    if (out.items.isEmpty()) {
        // With no products, the page counts as past the end only when the J_ItemList container is
        // there.
        out.endOfList = page.contains(QStringLiteral("id=\"J_ItemList\""));
        return false;
    }
    QString next = Attribute(TagWithClass(page, QStringLiteral("a"), QStringLiteral("ui-page-next")), QStringLiteral("href"));
    // The href is taken as written in the HTML, so its "&amp;" entities are turned back into "&".
    next.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    // An empty nextAddress means no next-page link was found.
    out.nextAddress = next.isEmpty() ? QString() : Resolved(next, pageAddress);
    return true;
}
