// 1688 offer pages of 2020 to now: the offer's data (window.__INIT_DATA, window.context) as parsed
// JSON; the main pictures in offerImgList, else mainImageList's fullPathImageURI, wherever the data
// tree holds them; the options with a picture (skuProps) and the main video (videoUrl) likewise.
#include "market/ItemReaders.h"
#include "market/LaterLayouts.h"

#include "text/PageJson.h"
#include "text/StringCtrl.h"

#include <QJsonArray>

namespace {

QStringList MainPictures(const QJsonObject& data) {
    QStringList addresses;
    for (const QJsonValue& image : page_json::FindKey(data, QStringLiteral("offerImgList")).toArray()) {
        if (image.isString())
            addresses << image.toString();
    }
    if (addresses.isEmpty()) {
        for (const QJsonValue& image : page_json::FindKey(data, QStringLiteral("mainImageList")).toArray())
            addresses << image.toObject().value(QStringLiteral("fullPathImageURI")).toString();
        addresses.removeAll(QString());
    }
    return later::FullSizePictures(addresses);
}

// The options and the video, from the offer's data read once.
void AddOptionsAndVideo(const QList<QJsonObject>& offerData, ItemPage& out) {
    out.options = OfferDataOptions(offerData);
    out.video = OfferVideo(offerData);
}

} // namespace

bool ReadOfferData(const QString& page, const QString&, ItemPage& out) {
    const QList<QJsonObject> offerData = OfferDataObjects(page);
    for (const QJsonObject& data : offerData) {
        out.mainPictures = MainPictures(data);
        if (!out.mainPictures.isEmpty())
            break;
    }
    if (out.mainPictures.isEmpty())
        return false;
    AddOptionsAndVideo(offerData, out);
    return true;
}

bool ReadRenderedOfferGallery(const QString& page, const QString& pageAddress, ItemPage& out) {
    QStringList addresses;
    QStringList pieces;
    SplitByMark(page, QStringLiteral("class=\"od-gallery-img"), pieces);
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        // The element is the picture itself, or holds it.
        const QString own = later::ImageAddresses(QStringLiteral("<img class=\"") +
                                                  pieces[i].left(pieces[i].indexOf(u'>') + 1))
                                .value(0);
        addresses << (own.isEmpty() ? later::ImageAddresses(pieces[i]).value(0) : own);
    }
    addresses.removeAll(QString());
    out.mainPictures = later::FullSizePictures(addresses, pageAddress);
    if (out.mainPictures.isEmpty())
        return false;
    AddOptionsAndVideo(OfferDataObjects(page), out);
    return true;
}
