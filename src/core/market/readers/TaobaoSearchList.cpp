// Taobao search and category lists of 2016 to 2021 (s.taobao.com/search, s.taobao.com/list). The
// server page carries the items as JSON in "g_page_config = {…};"; the document a browser shows
// draws them as item blocks, among them advertised items that the data does not list.
#include "market/ListReaders.h"
#include "text/PageJson.h"

#include <QRegularExpression>

using namespace list_reading;

namespace {

// The id text item blocks carry. A block is taken to begin at the nearest "<div" at or before an
// occurrence.
const QString kBlockMark = QStringLiteral("J_MouserOnverReq");

// The paging the page's data states: mods.pager.data.
void ReadPager(const QString& page, ListedPage& out) {
    // If the page has no such assignment or path, the object is empty and both toInt calls give 0.
    const QJsonObject config = page_json::AssignedObject(page, QStringLiteral("g_page_config"));
    const QJsonObject pager = page_json::AtPath(config, QStringLiteral("mods.pager.data")).toObject();
    out.pageSize = pager.value(QStringLiteral("pageSize")).toInt();
    out.lastPage = pager.value(QStringLiteral("totalPage")).toInt();
}

// Matches the whole opening tag of the given name whose id begins with idPrefix, in any letter
// case, and returns it; it returns an empty string when none is found. For example, "a" with
// "J_Itemlist_PLink_" matches <a class="pic" id="J_Itemlist_PLink_52" href="…">.
QString TagWithId(const QString& block, const QString& tagName, const QString& idPrefix) {
    const QRegularExpression tag(QStringLiteral("<") + tagName + QStringLiteral("\\b[^>]*\\bid\\s*=\\s*\"") +
                                 QRegularExpression::escape(idPrefix) + QStringLiteral("[^\"]*\"[^>]*>"),
                                 QRegularExpression::CaseInsensitiveOption);
    return tag.match(block).captured(0);
}

bool ReadBlock(const QString& block, const QUrl& pageAddress, ListedItem& item) {
    // The picture link comes first; the title link is the fallback for the address.
    QString link = TagWithId(block, QStringLiteral("a"), QStringLiteral("J_Itemlist_PLink_"));
    if (link.isEmpty())
        link = TagWithId(block, QStringLiteral("a"), QStringLiteral("J_Itemlist_TLink_"));
    item.address = Resolved(Attribute(link, QStringLiteral("href")), pageAddress);
    // A block whose address resolves empty is not listed.
    if (item.address.isEmpty())
        return false;
    const QString picture = TagWithId(block, QStringLiteral("img"), QStringLiteral("J_Itemlist_Pic_"));
    item.cover = CoverPicture(picture, QStringLiteral("data-src"), pageAddress);
    // The lazy group across line breaks takes the title link's inner markup up to its first
    // "</a>".
    static const QRegularExpression title(QStringLiteral("<a\\b[^>]*\\bid\\s*=\\s*\"J_Itemlist_TLink_[^\"]*\"[^>]*>(.*?)</a>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    item.name = PlainText(title.match(block).captured(1));
    if (item.name.isEmpty())
        item.name = PlainText(Attribute(picture, QStringLiteral("alt")));
    static const QRegularExpression deals(QStringLiteral("class\\s*=\\s*\"deal-cnt\"[^>]*>([^<]*)<"));
    item.sales = SalesNumber(deals.match(block).captured(1));
    return true;
}

} // namespace

bool ReadTaobaoSearchBlocks(const QString& page, const QUrl& pageAddress, ListedPage& out) {
    QList<qsizetype> starts;
    // Several marks inside one block find the same "<div", so a start is kept only when it lies
    // past the last one. This keeps the starts ascending and each once. For example, marks at 500
    // and 620 under a div opened at 480 give the single start 480.
    for (qsizetype at = page.indexOf(kBlockMark); at >= 0; at = page.indexOf(kBlockMark, at + kBlockMark.size())) {
        const qsizetype open = page.lastIndexOf(QStringLiteral("<div"), at);
        if (open >= 0 && (starts.isEmpty() || open > starts.last()))
            starts << open;
    }
    for (const QString& block : Blocks(page, starts)) {
        ListedItem item;
        if (ReadBlock(block, pageAddress, item))
            out.items << item;
    }
    // The paging is read only when something was listed.
    if (out.items.isEmpty())
        return false;
    ReadPager(page, out);
    return true;
}

bool ReadTaobaoSearchData(const QString& page, const QUrl& pageAddress, ListedPage& out) {
    const QJsonObject config = page_json::AssignedObject(page, QStringLiteral("g_page_config"));
    const QJsonArray auctions = page_json::AtPath(config, QStringLiteral("mods.itemlist.data.auctions")).toArray();
    // Auctions without a resolvable detail_url are skipped. raw_title is preferred to title for
    // the name.
    for (const QJsonValue& value : auctions) {
        const QJsonObject auction = value.toObject();
        ListedItem item;
        item.address = Resolved(auction.value(QStringLiteral("detail_url")).toString(), pageAddress);
        if (item.address.isEmpty())
            continue;
        item.name = PlainText(auction.value(QStringLiteral("raw_title")).toString());
        if (item.name.isEmpty())
            item.name = PlainText(auction.value(QStringLiteral("title")).toString());
        item.cover = FullSizeCover(auction.value(QStringLiteral("pic_url")).toString(), pageAddress);
        item.sales = SalesNumber(auction.value(QStringLiteral("view_sales")).toString());
        out.items << item;
    }
    // With no items, the page counts as past the end of the list only when its data still holds
    // the mods.itemlist section; a page without that section leaves endOfList false.
    if (out.items.isEmpty()) {
        out.endOfList = page_json::AtPath(config, QStringLiteral("mods.itemlist")).isObject();
        return false;
    }
    ReadPager(page, out);
    return true;
}
