// 1688 search of 2024 (p4psearch.1688.com/page.html, s.1688.com/selloffer/offer_search.htm). The
// cards link to advertising click-through addresses; the page's "var pageConfig = {…}" lists the
// offers in card order at listOffer[], and each offer's own page is the album.
#include "market/ListReaders.h"
#include "text/PageJson.h"

#include <QRegularExpression>

using namespace list_reading;

namespace {

// "…cib.220x220.jpg" at full size: "…cib.jpg".
QString WithoutListSize(QString address) {
    static const QRegularExpression size(QStringLiteral("\\.\\d+x\\d+(\\.[A-Za-z]+)$"));
    address.replace(size, QStringLiteral("\\1"));
    return address;
}

} // namespace

bool ReadOfferSearch(const QString& page, const QUrl& pageAddress, ListedPage& out) {
    const QJsonObject config = page_json::AssignedObject(page, QStringLiteral("pageConfig"));
    const QString scheme = pageAddress.scheme().isEmpty() ? QStringLiteral("https") : pageAddress.scheme();
    for (const QJsonValue& value : config.value(QStringLiteral("listOffer")).toArray()) {
        const QJsonObject offer = value.toObject();
        const QJsonValue idValue = offer.value(QStringLiteral("offerid"));
        const QString id = idValue.isString() ? idValue.toString().trimmed() : QString::number(idValue.toInteger());
        if (id.isEmpty() || id == u'0')
            continue;
        ListedItem item;
        item.address = scheme + QStringLiteral("://detail.1688.com/offer/") + id + QStringLiteral(".html");
        item.name = PlainText(offer.value(QStringLiteral("title")).toString());
        item.cover = WithoutListSize(Resolved(offer.value(QStringLiteral("imgUrl")).toString(), pageAddress));
        out.items << item;
    }
    out.endOfList = out.items.isEmpty() && config.value(QStringLiteral("listOffer")).isArray();
    return !out.items.isEmpty();
}
