// The item data that Taobao and Tmall item pages of today carry as JSON in a script
// ("window.__ICE_APP_CONTEXT__ = {…}", at loaderData.home.data.res; the same object as the data of
// the site's item-data answer), read without the browser engine; or, in a rendered document, from
// the page's script context. Also the options and the video of 1688 offer pages.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

struct ItemOption {
    QString prop;    // "颜色分类"
    QString value;   // "日落黄 现批次均有挂扣"
    QString picture; // full size
};

struct ItemData {
    QString title;
    QString shopName;          // seller.shopName
    QStringList mainPictures;
    QList<ItemOption> options; // option values that have a picture, in order
    QString video;             // the main video's address; empty when none
    QString description;       // the description's address
};

// False when the page carries no such data.
bool ReadItemData(const QString& page, const QString& pageAddress, ItemData& out);

// 1688 offer pages of 2019: the option blocks ('<div class="unit-detail-spec-operator"
// data-unit-config='{"name":…}' data-imgs='{"original":…}'>'), named by the page data's skuProps.
QList<ItemOption> OfferOptionBlocks(const QString& page);
// The page without its option blocks' tags: their pictures are options, not main pictures.
QString WithoutOptionBlocks(const QString& page);

// 1688 offer pages of today: the options with a picture in skuModel.skuProps, and the main video
// ("videoUrl").
QList<ItemOption> OfferDataOptions(const QString& page);
QString OfferVideo(const QString& page);
// The same from the offer's data objects read once (OfferDataObjects in ItemReaders.h).
QList<ItemOption> OfferDataOptions(const QList<QJsonObject>& offerData);
QString OfferVideo(const QList<QJsonObject>& offerData);
