/*
 * Writes the item pages of the newer eras as HTML strings. It covers the Taobao and Tmall pages
 * whose item data sits as JSON in a script, and the 2026 page with its thumbnail strip and
 * optional drawn description. It also writes the lazy description page, the 1688 offer page of
 * 2019 and the extra JSON members of today's offer data. Main picture addresses come from
 * PictureAddress. Option pictures are numbered by their position among all of an item's options,
 * counting those without a picture, so Props and Offer2019Page give each option the same address.
 */
#include "ItemKindPages.h"

#include "Pages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace sim {

namespace {

QString Json(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// The options grouped by prop, in order; a value's picture address when it has one.
QJsonArray Props(const Item& item, bool offer, const QString& propKey, const QString& valuesKey, const QString& pictureKey) {
    // order keeps each prop where it first appears and values gathers the entries per prop; the
    // key names depend on the page. Example: 颜色/杏色 with a picture and 颜色/黑色 without give [{name:
    // 颜色, values: [{name: 杏色, image: …/o1…}, {name: 黑色}]}].
    QJsonArray props;
    QStringList order;
    QHash<QString, QJsonArray> values;
    int k = 0;
    for (const Option& option : item.options) {
        if (!order.contains(option.prop))
            order << option.prop;
        QJsonObject value{{QStringLiteral("name"), option.value}};
        // k counts every option before the picture check, so the second option is o2 even when the
        // first has no picture.
        ++k;
        if (option.picture)
            value.insert(pictureKey, OptionPictureAddress(item, k, offer));
        values[option.prop].append(value);
    }
    for (const QString& prop : order)
        props.append(QJsonObject{{propKey, prop}, {valuesKey, values.value(prop)}});
    return props;
}

} // namespace

// The 2026 era takes precedence over the offer flag: it gives an https address ending in
// PictureExtension(item), while the older offer and Taobao addresses always end in .jpg.
QString OptionPictureAddress(const Item& item, int k, bool offer) {
    if (item.era == QLatin1String("2026"))
        return QStringLiteral("https://gw.alicdn.com/bao/uploaded/i2/") + item.id + QStringLiteral("/o") + QString::number(k) + PictureExtension(item);
    if (offer)
        return QStringLiteral("http://cbu01.alicdn.com/img/ibank/") + item.id + QStringLiteral("/o") + QString::number(k) + QStringLiteral(".jpg");
    return QStringLiteral("http://gw.alicdn.com/bao/uploaded/i4/") + item.id + QStringLiteral("/o") + QString::number(k) + QStringLiteral(".jpg");
}

QString VideoAddress(const Item& item) {
    return QStringLiteral("http://cloud.video.taobao.com/play/u/1/p/2/e/6/t/1/") + item.id + QStringLiteral(".mp4?appKey=38829");
}

QByteArray VideoBytes(int size) {
    // The length 24 is passed because the literal holds NUL bytes that would otherwise end it at
    // its first byte. "\x18" is a separate literal because a following "f" would be read into the
    // hex escape.
    QByteArray bytes("\0\0\0\x18" "ftypmp42\0\0\0\0mp42isom", 24);
    // The filler cycles 'v', 'w', 'x' by position; a size below 24 still yields the 24-byte
    // header.
    while (bytes.size() < size)
        bytes.append(char('v' + bytes.size() % 3));
    return bytes;
}

QString TodayItemPage(const Shop& shop, const Item& item) {
    QJsonArray images;
    for (int n = 1; n <= item.pictures; ++n)
        images.append(QStringLiteral("http:") + PictureAddress(item, n, false, false));
    QJsonObject itemData{{QStringLiteral("itemId"), item.id},
                         {QStringLiteral("title"), item.name},
                         {QStringLiteral("images"), images},
                         {QStringLiteral("pcADescUrl"), QStringLiteral("//dscnew.taobao.com/i1/") + item.id + QStringLiteral("/desc.js")}};
    // An item with videoKB 0 has no videos key at all.
    if (item.videoKB > 0)
        itemData.insert(QStringLiteral("videos"), QJsonArray{QJsonObject{{QStringLiteral("url"), VideoAddress(item)},
                                                                          {QStringLiteral("videoId"), item.id}}});
    const QJsonObject res{{QStringLiteral("item"), itemData},
                          {QStringLiteral("seller"), QJsonObject{{QStringLiteral("shopName"), shop.nick}}},
                          {QStringLiteral("skuBase"), QJsonObject{{QStringLiteral("props"),
                                                                   Props(item, false, QStringLiteral("name"), QStringLiteral("values"), QStringLiteral("image"))}}}};
    // The data sits at loaderData.home.data.res, and the whole context is assigned straight to
    // window.__ICE_APP_CONTEXT__.
    const QJsonObject context{{QStringLiteral("appName"), QStringLiteral("pcdetail")},
                              {QStringLiteral("loaderData"), QJsonObject{{QStringLiteral("home"), QJsonObject{{QStringLiteral("data"),
                                                                           QJsonObject{{QStringLiteral("res"), res}}}}}}}};
    // Any kind other than tmall, 1688 included, gets the Taobao title suffix.
    const bool tmall = shop.kind == QLatin1String("tmall");
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"UTF-8\"><title>") + item.name +
           (tmall ? QStringLiteral("-tmall.com天猫") : QStringLiteral("-淘宝网")) +
           QStringLiteral("</title></head><body><div id=\"ice-container\"></div>\n<script>window.__ICE_APP_CONTEXT__ = ") + Json(context) +
           QStringLiteral(";</script>\n</body></html>\n");
}

namespace {

QString Https(const QString& address) {
    return address.startsWith(QLatin1String("//")) ? QStringLiteral("https:") + address
                                                   : QString(address).replace(QStringLiteral("http://"), QStringLiteral("https://"));
}

QString DescriptionPicture2026(const Item& item, int n) {
    return Https(PictureAddress(item, n, true, false));
}

} // namespace

QString ItemPage2026(const Shop& shop, const Item& item) {
    QJsonArray images;
    QString thumbnails;
    for (int n = 1; n <= item.pictures; ++n) {
        // images carries the https originals, while the strip shows each one with "_q50.jpg_.webp"
        // appended. With a video, picture 1 is shown twice, so four pictures and a video make five
        // thumbnails.
        const QString original = Https(PictureAddress(item, n, false, false));
        images.append(original);
        if (n == 1 && item.videoKB > 0) // the video's cover repeats main picture 1
            thumbnails += QStringLiteral("<img class=\"thumbnailPic\" src=\"") + original + QStringLiteral("_q50.jpg_.webp\">");
        thumbnails += QStringLiteral("<img class=\"thumbnailPic\" src=\"") + original + QStringLiteral("_q50.jpg_.webp\">");
    }
    QJsonObject itemData{{QStringLiteral("itemId"), item.id},
                         {QStringLiteral("title"), item.name},
                         {QStringLiteral("images"), images},
                         {QStringLiteral("pcADescUrl"), QStringLiteral("//market.m.taobao.com/app/detail-project/desc/index.html?id=") + item.id +
                                                            QStringLiteral("&descVersion=7.0&type=1&f=icoss1&sellerType=C")}};
    QJsonObject head;
    // The video is listed twice: in the item data as VideoAddress gives it, and under
    // componentsVO.headImageVO in https.
    if (item.videoKB > 0) {
        itemData.insert(QStringLiteral("videos"), QJsonArray{QJsonObject{{QStringLiteral("url"), VideoAddress(item)},
                                                                          {QStringLiteral("videoId"), item.id}}});
        head.insert(QStringLiteral("videos"), QJsonArray{QJsonObject{{QStringLiteral("url"), Https(VideoAddress(item))}}});
    }
    const QJsonObject res{{QStringLiteral("item"), itemData},
                          {QStringLiteral("seller"), QJsonObject{{QStringLiteral("shopName"), shop.nick}}},
                          {QStringLiteral("componentsVO"), QJsonObject{{QStringLiteral("headImageVO"), head}}},
                          {QStringLiteral("skuBase"), QJsonObject{{QStringLiteral("props"),
                                                                   Props(item, false, QStringLiteral("name"), QStringLiteral("values"), QStringLiteral("image"))}}}};
    const QJsonObject context{{QStringLiteral("appName"), QStringLiteral("pcdetail")},
                              {QStringLiteral("loaderData"), QJsonObject{{QStringLiteral("home"), QJsonObject{{QStringLiteral("data"),
                                                                           QJsonObject{{QStringLiteral("res"), res}}}}}}}};
    QString drawn;
    // Drawn pictures keep their real address in data-src behind a placeholder src, like
    // LazyDescriptionPage; the recommend block after the container holds a picture that is not
    // part of the description.
    if (item.drawnDescription) {
        drawn = QStringLiteral("<div id=\"imageTextInfo-content\" class=\"desc-root\"><div class=\"descV8-container\">");
        for (int n = 1; n <= item.descriptionPictures; ++n)
            drawn += QStringLiteral("<div class=\"descV8-singleImage\"><img data-src=\"") + DescriptionPicture2026(item, n) +
                     QStringLiteral("\" src=\"//g.alicdn.com/s.gif\" data-name=\"singleImage\" class=\"descV8-singleImage-image lazyload\"></div>");
        drawn += QStringLiteral("</div></div>\n<div class=\"recommend\"><img src=\"https://img.alicdn.com/imgextra/i1/1/cover.jpg\"></div>\n");
    }
    const bool tmall = shop.kind == QLatin1String("tmall");
    // Unlike TodayItemPage, the script binds the context to b and then copies every key already on
    // window.__ICE_APP_CONTEXT__ over it, so keys set earlier win.
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"UTF-8\"><title>") + item.name +
           (tmall ? QStringLiteral("-tmall.com天猫") : QStringLiteral("-淘宝网")) +
           QStringLiteral("</title></head><body><div id=\"ice-container\"><div class=\"thumbnails\">") + thumbnails +
           QStringLiteral("</div></div>\n") + drawn +
           QStringLiteral("<script>!(function () {var a = window.__ICE_APP_CONTEXT__ || {};var b = ") + Json(context) +
           QStringLiteral(";for (var k in a) {b[k] = a[k]}window.__ICE_APP_CONTEXT__=b;})();</script>\n</body></html>\n");
}

// Uses the same DescriptionPicture2026 addresses as ItemPage2026's drawn description.
QString LazyDescriptionPage(const Item& item) {
    QString html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"UTF-8\"></head><body><div class=\"desc-root\">");
    // An item whose page has its description drawn gives none here, as such pages were met.
    for (int n = 1; n <= (item.drawnDescription ? 0 : item.descriptionPictures); ++n)
        html += QStringLiteral("<img class=\"lazyload\" src=\"//g.alicdn.com/s.gif\" data-src=\"") + DescriptionPicture2026(item, n) +
                QStringLiteral("\">");
    return html + QStringLiteral("</div></body></html>\n");
}

QString Offer2019Page(const Shop& shop, const Item& item) {
    QString html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"") + shop.charset + QStringLiteral("\"><title>") + item.name +
                   QStringLiteral(" - 阿里巴巴</title></head><body>\n<div class=\"company\"><a class=\"name_compname\">") + shop.company +
                   QStringLiteral("</a></div>\n<div class=\"box-img\"><a href=\"#\" title=\"点击查看大图：") + item.name +
                   QStringLiteral("\"><img src=\"x.jpg\"></a></div>\n<ul class=\"nav-tabs\">\n");
    // Each main picture becomes a tab whose data-imgs JSON holds a 400x400 preview and the
    // original, with a 60x60 thumbnail as its image.
    for (int n = 1; n <= item.pictures; ++n) {
        const QString original = PictureAddress(item, n, false, true);
        html += QStringLiteral("<li class=\"tab-trigger\" data-imgs='{\"preview\":\"") + original + QStringLiteral(".400x400.jpg\",\"original\":\"") +
                original + QStringLiteral("\"}'><img src=\"") + original + QStringLiteral(".60x60.jpg\"></li>\n");
    }
    html += QStringLiteral("</ul>\n<div class=\"obj-sku\">\n");
    // k advances before the skip, so the block addresses match Props' numbering in skuProps below.
    int k = 0;
    for (const Option& option : item.options) {
        ++k;
        if (!option.picture)
            continue;
        const QString original = OptionPictureAddress(item, k, true);
        html += QStringLiteral("<div class=\"unit-detail-spec-operator\" data-unit-config='{\"name\":\"") + option.value +
                QStringLiteral("\"}' data-imgs='{\"preview\":\"") + original + QStringLiteral(".64x64.jpg\",\"original\":\"") + original +
                QStringLiteral("\"}'><span>") + option.value + QStringLiteral("</span></div>\n");
    }
    // An item without options gives an empty skuProps array.
    html += QStringLiteral("</div>\n<script>var iDetailConfig = {\"mainVideoId\":\"237452000479\",\"videoServerUrl\":\"\"};\n"
                           "var iDetailData = {\"sku\":{\"skuProps\":") +
            QString::fromUtf8(QJsonDocument(Props(item, true, QStringLiteral("prop"), QStringLiteral("value"), QStringLiteral("imageUrl"))).toJson(QJsonDocument::Compact)) +
            QStringLiteral("}};</script>\n");
    html += QStringLiteral("<div id=\"desc-lazyload-container\" data-tfs-url=\"http://desc.1688.com/") + item.id + QStringLiteral(".html\"></div>\n");
    return html + QStringLiteral("</body></html>\n");
}

QString OfferTodayExtras(const Item& item) {
    // The result starts with a comma and has no braces, so it fits only after an existing member
    // inside a JSON object being written.
    QString extras = QStringLiteral(",\"skuModel\":") +
                     Json(QJsonObject{{QStringLiteral("skuProps"), Props(item, true, QStringLiteral("prop"), QStringLiteral("value"), QStringLiteral("imageUrl"))}});
    if (item.videoKB > 0)
        extras += QStringLiteral(",\"videoUrl\":\"") + VideoAddress(item) + u'"';
    return extras;
}

} // namespace sim
