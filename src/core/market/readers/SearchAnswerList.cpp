// Taobao search of 2026: the page's script asks the search service
// (mtop.relationrecommend.wirelessrecommend.recommend) and draws a card per entry of its answer. The
// answers the page received come with the rendered document; every entry with an item_id is an
// album, in the answer's order, once: a paid entry (it links through the advertising redirect) at
// the item's own page, which the site sends on to Tmall for Tmall items. Entries without an item_id
// (surveys, suggested searches) are no goods.
#include "market/ListReaders.h"
#include "text/PageJson.h"

#include <QUrlQuery>

using namespace list_reading;

namespace {

bool IsPaid(const QJsonObject& entry) {
    return ValueText(entry.value(QStringLiteral("isP4p"))) == u"true" ||
           QUrl(Resolved(ValueText(entry.value(QStringLiteral("auctionURL"))),
                         QUrl(QStringLiteral("https://s.taobao.com/"))))
               .host()
               .startsWith(QStringLiteral("click.simba."));
}

// The answers with goods that the page received for the page asked for (all of them when they do not
// say which page they are).
QList<QJsonObject> SearchAnswers(const QString& page, int pageNumber) {
    QList<QJsonObject> answers;
    for (const QJsonValue& entry : page_json::ScriptContextObjects(page)) {
        const QJsonObject data = entry.toObject()
                                     .value(QStringLiteral("value"))
                                     .toObject()
                                     .value(QStringLiteral("data"))
                                     .toObject();
        if (!data.value(QStringLiteral("itemsArray")).isArray())
            continue;
        const QString answered = ValueText(page_json::AtPath(data, QStringLiteral("mainInfo.page")));
        if (answered.isEmpty() || answered.toInt() == pageNumber)
            answers << data;
    }
    return answers;
}

} // namespace

bool ReadSearchAnswers(const QString& page, const QUrl& pageAddress, ListedPage& out) {
    const int pageNumber = std::max(1, QUrlQuery(pageAddress).queryItemValue(QStringLiteral("page")).toInt());
    QSet<QString> seen;
    for (const QJsonObject& data : SearchAnswers(page, pageNumber)) {
        for (const QJsonValue& value : data.value(QStringLiteral("itemsArray")).toArray()) {
            const QJsonObject entry = value.toObject();
            const QString id = ValueText(entry.value(QStringLiteral("item_id")));
            if (id.isEmpty() || seen.contains(id))
                continue;
            seen.insert(id);
            ListedItem item;
            item.address = IsPaid(entry)
                               ? QStringLiteral("https://item.taobao.com/item.htm?id=") + id
                               : Resolved(ValueText(entry.value(QStringLiteral("auctionURL"))), pageAddress);
            if (item.address.isEmpty())
                item.address = QStringLiteral("https://item.taobao.com/item.htm?id=") + id;
            item.name = PlainText(ValueText(entry.value(QStringLiteral("title"))));
            item.cover = FullSizeCover(ValueText(entry.value(QStringLiteral("pic_path"))), pageAddress);
            item.sales = SalesNumber(ValueText(entry.value(QStringLiteral("realSales"))));
            out.items << item;
        }
        const QJsonObject info = data.value(QStringLiteral("mainInfo")).toObject();
        out.lastPage = std::max(out.lastPage, ValueText(info.value(QStringLiteral("totalPage"))).toInt());
        out.pageSize = std::max(out.pageSize, ValueText(info.value(QStringLiteral("pageSize"))).toInt());
    }
    out.endOfList = out.items.isEmpty() && out.lastPage > 0; // the service answered, with no goods
    return !out.items.isEmpty();
}
