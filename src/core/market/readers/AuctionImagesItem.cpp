// Taobao item pages of 2018 to 2020 without a strip: the main pictures in the page configuration's
// script object ("var g_config = { idata: { item: { auctionImages : [...] } } }"), read inside that
// object only.
#include "market/ItemReaders.h"
#include "market/LaterLayouts.h"

#include "text/PageJson.h"

#include <QJsonArray>

bool ReadAuctionImagesItem(const QString& page, const QString&, ItemPage& out) {
    const QJsonValue images =
        page_json::ScriptObjectMember(page, QStringLiteral("g_config"), QStringLiteral("auctionImages"));
    QStringList addresses;
    for (const QJsonValue& image : images.toArray()) {
        if (image.isString())
            addresses << image.toString();
    }
    out.mainPictures = later::FullSizePictures(addresses);
    out.descriptionAddress = later::DescriptionAddress(page);
    return !out.mainPictures.isEmpty();
}
