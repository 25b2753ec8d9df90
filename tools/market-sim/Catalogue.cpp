/*
 * Turns the catalogue's JSON into Shop and Item values, and builds the demo catalogue used when
 * there is no file. ReadShop fills one shop and its items. A missing key, or one of another JSON
 * type, keeps the struct's default. ParseCatalogue reads the shop list and the catalogue-wide
 * values, and LoadCatalogue reads a file and hands its bytes to ParseCatalogue. Values that later
 * divide or wait are clamped: page sizes to at least 1 and the page delay to at least 0.
 */
#include "Catalogue.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace sim {

namespace {

// Each value is read with the field's current default as the fallback, so a missing or mistyped
// key leaves the struct's default; host, nick, company, era and block have no fallback and become
// empty.
Shop ReadShop(const QJsonObject& o) {
    Shop shop;
    shop.kind = o.value("kind").toString(shop.kind);
    shop.host = o.value("host").toString();
    shop.nick = o.value("nick").toString();
    shop.company = o.value("company").toString();
    const QJsonValue crumbs = o.value("crumbs");
    // Crumbs come either as a JSON array of strings or as one string split on '/' with empty parts
    // dropped: "首页/全部宝贝" gives two crumbs, "/首页//" gives one, and a missing key gives an empty
    // list.
    shop.crumbs = crumbs.isArray() ? crumbs.toVariant().toStringList() : crumbs.toString().split(u'/', Qt::SkipEmptyParts);
    // Clamped to 1 because Shop::pageCount divides by it: a 0 or -3 in the file becomes 1.
    shop.pageSize = std::max(1, o.value("pageSize").toInt(shop.pageSize));
    shop.layout = o.value("layout").toString(shop.layout);
    shop.lastPage = o.value("lastPage").toString(shop.lastPage);
    shop.gzip = o.value("gzip").toBool(shop.gzip);
    shop.charset = o.value("charset").toString(shop.charset);
    shop.era = o.value("era").toString();
    shop.block = o.value("block").toString();
    shop.blockPage = o.value("blockPage").toInt(shop.blockPage);
    for (const QJsonValue& v : o.value("items").toArray()) {
        const QJsonObject i = v.toObject();
        Item item;
        // An id may be written as a JSON number or as a string; 1001 and "1001" both give "1001",
        // and any other type gives an empty id.
        item.id = i.value("id").isDouble() ? QString::number(i.value("id").toInteger()) : i.value("id").toString();
        item.name = i.value("name").toString();
        item.sales = i.value("sales").toString();
        item.pictures = i.value("pictures").toInt(item.pictures);
        item.price = i.value("price").toString(item.price);
        item.priceForm = i.value("priceForm").toInt(item.priceForm);
        item.strip = i.value("strip").toString(item.strip);
        item.descriptionPictures = i.value("descriptionPictures").toInt(item.descriptionPictures);
        item.packageDeal = i.value("packageDeal").toBool(item.packageDeal);
        item.noDescriptionHost = i.value("noDescriptionHost").toBool(item.noDescriptionHost);
        item.format = i.value("format").toString(item.format);
        item.wrongExtension = i.value("wrongExtension").toBool(item.wrongExtension);
        item.pictureKB = i.value("pictureKB").toInt(item.pictureKB);
        item.noLength = i.value("noLength").toBool(item.noLength);
        item.slowMs = i.value("slowMs").toInt(item.slowMs);
        item.descriptionStatus = i.value("descriptionStatus").toInt(item.descriptionStatus);
        item.failOnce = i.value("failOnce").toBool(item.failOnce);
        item.era = i.value("era").toString();
        item.answer = i.value("answer").toString();
        item.html404Pictures = i.value("html404Pictures").toBool();
        item.pictureAnswer = i.value("pictureAnswer").toString();
        // An option's picture flag is true unless the file gives false.
        for (const QJsonValue& o : i.value("options").toArray())
            item.options.append({o.toObject().value("prop").toString(), o.toObject().value("value").toString(),
                                 o.toObject().value("picture").toBool(true)});
        item.videoKB = i.value("videoKB").toInt();
        item.drawnDescription = i.value("drawnDescription").toBool();
        item.paidInSearch = i.value("paidInSearch").toBool();
        shop.items.append(item);
    }
    return shop;
}

} // namespace

Catalogue ParseCatalogue(const QByteArray& json, QString* error) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    Catalogue catalogue;
    // On a syntax error this returns the empty catalogue with its defaults, and the message goes
    // to error only when a pointer is given; on success error is never written, which
    // LoadCatalogue relies on.
    if (document.isNull()) {
        if (error)
            *error = parseError.errorString();
        return catalogue;
    }
    // Valid JSON that is not an object, or that has no "shops" array, yields no shops and no
    // error.
    for (const QJsonValue& v : document.object().value("shops").toArray())
        catalogue.shops.append(ReadShop(v.toObject()));
    catalogue.searchEra = document.object().value("searchEra").toString();
    catalogue.searchPageSize = std::max(1, document.object().value("searchPageSize").toInt(catalogue.searchPageSize));
    catalogue.pageDelayMs = std::max(0, document.object().value("pageDelayMs").toInt(catalogue.pageDelayMs));
    return catalogue;
}

// error must not be null, since both paths write it. It is cleared first so that an empty message
// after ParseCatalogue means success.
bool LoadCatalogue(const QString& path, Catalogue& catalogue, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    error->clear();
    catalogue = ParseCatalogue(file.readAll(), error);
    return error->isEmpty();
}

Catalogue DemoCatalogue() {
    Catalogue catalogue;
    const QStringList goods = {"连衣裙", "衬衫", "牛仔裤", "风衣", "毛衣", "半身裙", "T恤", "外套", "卫衣", "针织衫"};
    Shop taobao;
    taobao.kind = "taobao";
    taobao.host = "vantrel-demo.taobao.com";
    taobao.nick = "Vantrel演示店";
    taobao.crumbs = {"首页", "全部宝贝"};
    taobao.pageSize = 8;
    taobao.gzip = true;
    // Twenty items at eight per page make three list pages. Fields cycle with i: pictures run 4 to
    // 6, priceForm runs 1 to 4, the strip kind follows i % 3, and every fifth item is a PNG served
    // under .jpg. Item 1 gets "60.90" and "37人付款". Names keep "&amp;" as an entity because names
    // are page HTML.
    for (int i = 1; i <= 20; ++i)
    {
        Item item;
        item.id = QString::number(500000 + i);
        item.name = QStringLiteral("2015夏季新款 %1 &amp; 配饰 %2号").arg(goods[i % 10], QString::number(i));
        item.sales = QStringLiteral("%1人付款").arg(i * 37);
        item.pictures = 4 + i % 3;
        item.price = QStringLiteral("%1.90").arg(59 + i);
        item.priceForm = 1 + i % 4;
        item.strip = i % 3 == 0 ? QStringLiteral("lazyload") : i % 3 == 1 ? QStringLiteral("src") : QStringLiteral("image");
        item.format = i % 5 == 0 ? QStringLiteral("png") : QStringLiteral("jpg");
        item.wrongExtension = i % 5 == 0;
        item.packageDeal = i == 4; // its page points to the package-deal page
        taobao.items.append(item);
    }
    catalogue.shops.append(taobao);

    Shop tmall;
    tmall.kind = "tmall";
    tmall.host = "vantrel-demo.tmall.com";
    tmall.nick = "Vantrel旗舰店";
    tmall.crumbs = {"首页", "女装"};
    tmall.layout = "div";
    tmall.lastPage = "disabled";
    tmall.pageSize = 6;
    // Nine items at six per page make two pages; odd items are JPEG, even ones GIF, and sales are
    // bare numbers.
    for (int i = 1; i <= 9; ++i)
    {
        Item item;
        item.id = QString::number(600000 + i);
        item.name = QStringLiteral("天猫正品 %1 第%2款").arg(goods[(i * 3) % 10], QString::number(i));
        item.sales = QString::number(i * 101);
        item.format = i % 2 ? QStringLiteral("jpg") : QStringLiteral("gif");
        tmall.items.append(item);
    }
    catalogue.shops.append(tmall);

    Shop offers;
    offers.kind = "1688";
    offers.host = "vantrel-demo.1688.com";
    offers.company = "义乌市万特尔服饰有限公司";
    offers.pageSize = 5;
    // Seven offers at five per page make two pages; a 1688 shop shows its company, so no nick is
    // set.
    for (int i = 1; i <= 7; ++i)
    {
        Item item;
        item.id = QString::number(700000 + i);
        item.name = QStringLiteral("厂家直销 %1 批发 %2").arg(goods[i % 10], QString::number(i));
        item.pictures = 4;
        offers.items.append(item);
    }
    catalogue.shops.append(offers);

    // Today's pages, served in UTF-8: a shop of six pages whose items are pages of 2026 with HEIC and
    // AVIF originals (options, videos, descriptions drawn in the page), and a 1688 shop of today.
    Shop today;
    today.kind = "taobao";
    today.host = "vantrel-2026.taobao.com";
    today.nick = "Vantrel今日店";
    today.crumbs = {"首页", "春季新款"};
    today.pageSize = 20;
    today.charset = "UTF-8";
    // 120 items at 20 per page give the six pages. Every fourth item is AVIF and the rest are
    // HEIC, every third has a 64 KB video, and every fifth draws its description in the page. The
    // black option has a picture only on even items.
    for (int i = 1; i <= 120; ++i) {
        Item item;
        item.id = QString::number(800000 + i);
        item.name = QStringLiteral("2026春季新款 %1 第%2款 宽松").arg(goods[i % 10], QString::number(i));
        item.sales = QStringLiteral("%1人付款").arg(i * 13);
        item.pictures = 3 + i % 3;
        item.era = "2026";
        item.format = i % 4 == 0 ? QStringLiteral("avif") : QStringLiteral("heic");
        item.options = {{QStringLiteral("颜色"), QStringLiteral("杏色"), true}, {QStringLiteral("颜色"), QStringLiteral("黑色"), i % 2 == 0}};
        item.videoKB = i % 3 == 0 ? 64 : 0;
        item.drawnDescription = i % 5 == 0;
        today.items.append(item);
    }
    catalogue.shops.append(today);

    Shop todayOffers;
    todayOffers.kind = "1688";
    todayOffers.host = "vantrel-2026.1688.com";
    todayOffers.company = "万特尔今日服饰厂";
    todayOffers.pageSize = 5;
    todayOffers.charset = "UTF-8";
    // Eight offers at five per page make two pages.
    for (int i = 1; i <= 8; ++i) {
        Item item;
        item.id = QString::number(900000 + i);
        item.name = QStringLiteral("2026新款 %1 源头工厂 %2").arg(goods[i % 10], QString::number(i));
        item.pictures = 4;
        item.era = "2026";
        todayOffers.items.append(item);
    }
    catalogue.shops.append(todayOffers);
    return catalogue;
}

} // namespace sim
