// Shop lists built by script (since about 2022): the items arrive from the site's data call
// "mtop.taobao.shop.simple.item.fetch". Read from the objects the rendered page's script context
// holds; they win over the markup when present.
#include "market/ListReaders.h"
#include "text/PageJson.h"

using namespace list_reading;

namespace {

const QString kShopItemsCall = QStringLiteral("mtop.taobao.shop.simple.item.fetch");

} // namespace

bool ReadShopData(const QString& page, const QUrl& pageAddress, ListedPage& out) {
    for (const QJsonValue& entry : page_json::ScriptContextObjects(page)) {
        const QJsonObject answer = entry.toObject().value(QStringLiteral("value")).toObject();
        if (answer.value(QStringLiteral("api")).toString() != kShopItemsCall)
            continue;
        const QJsonObject data = answer.value(QStringLiteral("data")).toObject();
        for (const QJsonValue& value : data.value(QStringLiteral("data")).toArray()) {
            const QJsonObject shopItem = value.toObject();
            ListedItem item;
            item.address = Resolved(ValueText(shopItem.value(QStringLiteral("itemUrl"))), pageAddress);
            const QString id = ValueText(shopItem.value(QStringLiteral("itemId")));
            if (item.address.isEmpty() && !id.isEmpty())
                item.address = QStringLiteral("https://item.taobao.com/item.htm?id=") + id;
            if (item.address.isEmpty())
                continue;
            item.name = PlainText(ValueText(shopItem.value(QStringLiteral("title"))));
            item.cover = FullSizeCover(ValueText(shopItem.value(QStringLiteral("image"))), pageAddress);
            item.sales = SalesNumber(ValueText(shopItem.value(QStringLiteral("vagueSold365"))));
            out.items << item;
        }
        const int pageSize = data.value(QStringLiteral("pageSize")).toInt();
        const int total = data.value(QStringLiteral("totalCnt")).toInt();
        if (pageSize > 0) {
            out.pageSize = pageSize;
            out.lastPage = std::max(1, (total + pageSize - 1) / pageSize);
        }
        if (!out.items.isEmpty())
            return true;
        out.endOfList = true; // the shop's data answered with no item
    }
    return false;
}
