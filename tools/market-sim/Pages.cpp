/*
 * Builds, as strings, the HTML of a simulated marketplace: a home page, shop item lists, search
 * results, item pages, description scripts, and wholesale offer lists and pages. The public
 * builders check the shop's or item's era string and hand some eras to script-driven or
 * later-style builders; the rest get static markup. All builders share Head, NickScript,
 * PriceMark, PageItems and PictureAddress. Page numbers start at 1. PageItems slices the item list
 * by pageSize, and next-page markup appears only while page < pageCount(). Picture addresses come
 * only from item id, picture number and extension, so thumbnails, descriptions and offer galleries
 * name the same files.
 */
#include "Pages.h"

#include "ItemKindPages.h"

#include <QUrl>

namespace sim {

namespace {
// Declared ahead so that ItemPage and OfferPage can dispatch to these builders, which are defined
// further down in a second anonymous namespace.
QString LaterItemPage(const Shop& shop, const Item& item);
QString ScriptItemPage(const Shop& shop, const Item& item);
QString LaterOfferPage(const Shop& shop, const Item& item);
} // namespace
// Declared here because ShopListPage calls it before its definition near the end of the file.
QString ScriptShopListPage(const Shop& shop, int page);

namespace {

// Leaves the head element open, so callers can append scripts before closing it with
// </head><body>; arg fills %1 with charset and %2 with title.
QString Head(const QString& title, const QString& charset) {
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"%1\"><title>%2</title>\n").arg(charset, title);
}

// The nick is percent-encoded, so quotes or non-ASCII characters become %XX and cannot end the
// single-quoted script string. The host is inserted as given, and userId is always '1'.
QString NickScript(const Shop& shop) {
    return QStringLiteral("<script>var g_config={shopId:'%1',nickName:'%2',userId:'1'};</script>\n")
        .arg(shop.host, QString::fromLatin1(QUrl::toPercentEncoding(shop.nick)));
}

// Takes a 1-based page: page 3 with pageSize 20 is mid(40, 20), items 40 to 59. A page past the
// end gives an empty list. The cast to qsizetype keeps the multiplication from overflowing int.
QList<Item> PageItems(const QList<Item>& items, int page, int pageSize) {
    return items.mid(qsizetype(page - 1) * pageSize, pageSize);
}

// A next link wins whenever hasNext is set. Otherwise lastPage picks between a disabled span and a
// no-more span. Any other value, empty included, gives no pagination at all.
QString Pagination(bool hasNext, int page, const QString& lastPage) {
    if (hasNext)
        return QStringLiteral("<div class=\"pagination\"><a class=\"J_SearchAsync next\" href=\"?pageNum=%1\">下一页</a></div>\n")
            .arg(page + 1);
    if (lastPage == QLatin1String("disabled"))
        return QStringLiteral("<div class=\"pagination\"><span class=\"page-next disable\">下一页</span></div>\n");
    if (lastPage == QLatin1String("nomore"))
        return QStringLiteral("<div class=\"pagination\"><span class=\"no-next\">没有下一页</span></div>\n");
    return QString();
}

// The "div" layout shows the cover directly and wraps sales in monthly text. Every other layout
// uses a dl block with data-id, and puts the real cover in a lazyload attribute behind a
// placeholder gif.
QString ItemBlock(const Shop& shop, const Item& item) {
    const QString link = ItemLink(shop, item);
    if (shop.layout == QLatin1String("div")) {
        return QStringLiteral("<div class=\"item\"><div class=\"pic\"><a href=\"%1\" target=\"_blank\"><img src=\"%2\"></a></div>"
                              "<p class=\"title\"><a class=\"item-name\" href=\"%1\" target=\"_blank\">%3</a></p>"
                              "<p class=\"status\">月成交<em>%4</em>笔</p></div>\n")
            .arg(link, CoverAddress(item), item.name, item.sales);
    }
    return QStringLiteral("<dl class=\"item \" data-id=\"%1\"><dt class=\"photo\"><a href=\"%2\" target=\"_blank\">"
                          "<img alt=\"\" lazyload=\"%3\" src=\"//assets.alicdn.com/s.gif\"></a></dt>"
                          "<dd class=\"detail\"><a class=\"item-name\" href=\"%2\" target=\"_blank\">%4</a>"
                          "<div class=\"attribute\"><span class=\"sale-num\">%5</span></div></dd></dl>\n")
        .arg(item.id, link, CoverAddress(item), item.name, item.sales);
}

// Shared by shop lists and search results; items must already be sliced to one page. The order is
// filter bar, item blocks, pagination, page-jump form, footer.
QString ListBody(const Shop& shop, const QList<Item>& items, bool hasNext, int page) {
    QString html = QStringLiteral("<div class=\"filter\">排序：<a>综合</a><a>销量</a></div>\n<div class=\"shop-items\">\n");
    for (const Item& item : items)
        html += ItemBlock(shop, item);
    html += QStringLiteral("</div>\n") + Pagination(hasNext, page, shop.lastPage);
    html += QStringLiteral("<form>到第<input name=\"pageNo\">页<button type=\"submit\">确定</button></form>\n");
    html += QStringLiteral("<div class=\"footer\"><a href=\"//www.taobao.com/\">淘宝网</a></div>\n");
    return html;
}

} // namespace

// Only the "1688" kind gets an absolute http address. "tmall" and every other kind get
// protocol-relative ones.
QString ItemLink(const Shop& shop, const Item& item) {
    if (shop.kind == QLatin1String("1688"))
        return QStringLiteral("http://detail.1688.com/offer/%1.html").arg(item.id);
    if (shop.kind == QLatin1String("tmall"))
        return QStringLiteral("//detail.tmall.com/item.htm?id=%1").arg(item.id);
    return QStringLiteral("//item.taobao.com/item.htm?id=%1").arg(item.id);
}

// Depends only on the item id, so each list layout and the script-built list show the same cover
// for an item.
QString CoverAddress(const Item& item) {
    return QStringLiteral("//img.alicdn.com/bao/uploaded/%1/cover.jpg_180x180.jpg").arg(item.id);
}

// A fixed page, always declared as GBK.
QString HomePage() {
    return Head(QStringLiteral("淘宝网 - 淘！我喜欢"), QStringLiteral("GBK")) + QStringLiteral("</head><body>淘宝网</body></html>\n");
}

// The "script" era is fully delegated. Other eras get static crumbs and list markup, with hasNext
// true while page < pageCount().
QString ShopListPage(const Shop& shop, int page) {
    if (shop.era == QLatin1String("script"))
        return ScriptShopListPage(shop, page);
    QString html = Head(shop.nick + QStringLiteral("-淘宝网"), shop.charset) + NickScript(shop) + QStringLiteral("</head><body>\n");
    html += QStringLiteral("<div class=\"crumbs\"><ol>");
    for (const QString& crumb : shop.crumbs)
        html += QStringLiteral("<li><a href=\"#\">%1</a></li>").arg(crumb);
    html += QStringLiteral("</ol></div>\n");
    html += ListBody(shop, PageItems(shop.items, page, shop.pageSize), page < shop.pageCount(), page);
    return html + QStringLiteral("</body></html>\n");
}

// A search page is declared as GBK whatever the shops use. The results reuse ListBody through a
// Shop built just for the call.
QString SearchPage(const QList<Item>& found, const QString& words, int page, int pageSize) {
    QString html = Head(words + QStringLiteral("_淘宝搜索"), QStringLiteral("GBK")) + QStringLiteral("</head><body>\n");
    // With no matches, the page shows a zero-count tip and one fixed suggestion in a default
    // Shop's layout and link form, without pagination.
    if (found.isEmpty()) {
        html += QStringLiteral("<div class=\"tips\">很抱歉，搜索到“<em>0</em>”个宝贝</div>\n");
        // The page still shows suggestions in the item layout.
        Shop suggestions;
        suggestions.items = {{QStringLiteral("900001"), QStringLiteral("猜你喜欢"), QStringLiteral("1"), 1}};
        html += ListBody(suggestions, suggestions.items, false, 1);
        return html + QStringLiteral("</body></html>\n");
    }
    // The temporary Shop carries the found items and pageSize, so its pageCount() decides the next
    // link. Its default layout and kind decide the item markup and links.
    Shop results;
    results.items = found;
    results.pageSize = pageSize;
    html += ListBody(results, PageItems(found, page, pageSize), page < results.pageCount(), page);
    return html + QStringLiteral("</body></html>\n");
}

// wrongExtension forces ".jpg" whatever the format; otherwise format "png" gives ".png".
QString PictureExtension(const Item& item) {
    return item.wrongExtension ? QStringLiteral(".jpg") : QStringLiteral(".") + item.format;
}

// Example: id "123", n 2, description true, format "png" gives file "d2.png". With offer false
// that is the protocol-relative imgextra path ending in "/123/d2.png"; with offer true it is the
// absolute ibank path.
QString PictureAddress(const Item& item, int n, bool description, bool offer) {
    const QString file = (description ? QStringLiteral("d") : QString()) + QString::number(n) + PictureExtension(item);
    if (offer)
        return QStringLiteral("http://cbu01.alicdn.com/img/ibank/%1/%2").arg(item.id, file);
    return QStringLiteral("//img.alicdn.com/imgextra/i1/%1/%2").arg(item.id, file);
}

namespace {

// Writes the price in one of four forms: 2 is a bare script number with a quantity, 3 a
// double-quoted key, 4 visible HTML. Any other value, 0 and 1 included, gives the single-quoted
// script form.
QString PriceMark(const Item& item) {
    switch (item.priceForm) {
    case 2:
        return QStringLiteral("<script>var g_item={price:%1,quantity:9};</script>\n").arg(item.price);
    case 3:
        return QStringLiteral("<script>var g_item={\"defaultItemPrice\":\"%1\"};</script>\n").arg(item.price);
    case 4:
        return QStringLiteral("<div class=\"tb-price\"><em class=\"tb-rmb\">¥</em><em class=\"tb-rmb-num\">%1</em></div>\n").arg(item.price);
    default:
        return QStringLiteral("<script>var g_item={'defaultItemPrice':'%1'};</script>\n").arg(item.price);
    }
}

// Adds one entry per picture from 1 to item.pictures, so zero pictures leave an empty list. Each
// small address is the full picture address plus "_60x60.jpg". The strip value picks a lazyload
// img, a background image, or a plain img.
QString ThumbStrip(const Item& item) {
    QString html = QStringLiteral("<ul id=\"J_UlThumb\" class=\"tb-thumb\">\n");
    for (int n = 1; n <= item.pictures; ++n) {
        const QString small = PictureAddress(item, n, false, false) + QStringLiteral("_60x60.jpg");
        if (item.strip == QLatin1String("lazyload"))
            html += QStringLiteral("<li><a href=\"#\"><img src=\"//assets.alicdn.com/s.gif\" lazyload=\"%1\"></a></li>\n").arg(small);
        else if (item.strip == QLatin1String("image"))
            html += QStringLiteral("<li><a href=\"#\" style=\"background-image:url(%1)\"></a></li>\n").arg(small);
        else
            html += QStringLiteral("<li><a href=\"#\"><img src=\"%1\"></a></li>\n").arg(small);
    }
    return html + QStringLiteral("</ul>\n");
}

} // namespace

// Eras are checked in this order, and any era not listed gets the static page below.
QString ItemPage(const Shop& shop, const Item& item, bool packageDealPage) {
    if (item.era == QLatin1String("today"))
        return TodayItemPage(shop, item);
    if (item.era == QLatin1String("2026"))
        return ItemPage2026(shop, item);
    if (item.era == QLatin1String("2020"))
        return LaterItemPage(shop, item);
    if (item.era == QLatin1String("script"))
        return ScriptItemPage(shop, item);
    const bool tmall = shop.kind == QLatin1String("tmall");
    QString html = Head(item.name + QStringLiteral("-") + (tmall ? QStringLiteral("tmall.com天猫") : QStringLiteral("淘宝网")),
                        shop.charset);
    html += NickScript(shop);
    // A package-deal item, outside the package-deal page, gets only a mealUrl script and
    // placeholder body. It has no price, description script or thumbnails.
    if (item.packageDeal && !packageDealPage) {
        html += QStringLiteral("<script>var mealUrl='//meal.taobao.com/item.htm';</script>\n</head><body>套餐</body></html>\n");
        return html;
    }
    // The price markup comes before the description loader. The description div is left empty for
    // that script to fill.
    html += PriceMark(item);
    if (!item.noDescriptionHost)
        html += QStringLiteral("<script>TB.loadScript('//dsc.taobaocdn.com/i1/%1/desc.js');</script>\n").arg(item.id);
    html += QStringLiteral("</head><body>\n<div class=\"tb-detail-hd\"><h1>%1</h1></div>\n").arg(item.name);
    html += ThumbStrip(item);
    return html + QStringLiteral("<div id=\"description\"></div></body></html>\n");
}

// Description pictures carry the "d" prefix. Non-offer addresses are protocol-relative, so they
// get "http:" prepended; offer addresses are already absolute. Offers return an HTML div, others a
// single-quoted script assignment; the markup inside uses only double quotes. Zero pictures give
// an empty div or an empty string.
QString DescriptionPage(const Item& item, bool offer) {
    QString pictures;
    for (int n = 1; n <= item.descriptionPictures; ++n) {
        QString address = PictureAddress(item, n, true, offer);
        if (!offer)
            address.prepend(QStringLiteral("http:"));
        pictures += QStringLiteral("<p><img align=\"absmiddle\" src=\"%1\"></p>").arg(address);
    }
    if (offer)
        return QStringLiteral("<div class=\"desc\">%1</div>\n").arg(pictures);
    return QStringLiteral("var desc='%1';\n").arg(pictures);
}

// Each list entry puts the 220x220 variant of the id's image in load-src, not src. The next link
// is live only while page < pageCount().
QString OfferListPage(const Shop& shop, int page) {
    QString html = Head(shop.company, shop.charset) + QStringLiteral("</head><body>\n");
    html += QStringLiteral("<div class=\"logo_compname\"><a href=\"http://%1/\" title=\"%2\">%2</a></div>\n").arg(shop.host, shop.company);
    html += QStringLiteral("<div class=\"filters\"><a>综合</a></div>\n<ul class=\"offer-list\">\n");
    for (const Item& item : PageItems(shop.items, page, shop.pageSize)) {
        html += QStringLiteral("<li><div class=\"image\"><a href=\"%1\" title=\"%2\" target=\"_blank\"><img load-src=\"%3\"></a></div></li>\n")
                    .arg(ItemLink(shop, item), item.name,
                         QStringLiteral("https://cbu01.alicdn.com/img/ibank/%1.220x220.jpg").arg(item.id));
    }
    html += QStringLiteral("</ul>\n<!--common-tips-->\n<div class=\"pagination\">");
    html += page < shop.pageCount() ? QStringLiteral("<a class=\"next\" href=\"#\">下一页</a>")
                                    : QStringLiteral("<a class=\"next-disabled\">下一页</a>");
    return html + QStringLiteral("</div></body></html>\n");
}

// Only the "2019" and "2026" eras are delegated. Every other era gets this static offer page.
QString OfferPage(const Shop& shop, const Item& item) {
    if (item.era == QLatin1String("2019"))
        return Offer2019Page(shop, item);
    if (item.era == QLatin1String("2026"))
        return LaterOfferPage(shop, item);
    QString html = Head(item.name + QStringLiteral(" - 阿里巴巴"), shop.charset) + QStringLiteral("</head><body>\n");
    html += QStringLiteral("<div class=\"company\"><a class=\"name_compname\">%1</a></div>\n").arg(shop.company);
    html += QStringLiteral("<div class=\"box-img\"><a href=\"#\" title=\"点击查看大图：%1\"><img src=\"%2\"></a></div>\n")
                .arg(item.name, QStringLiteral("https://cbu01.alicdn.com/img/ibank/%1.400x400.jpg").arg(item.id));
    // Each entry uses the same offer picture address for preview and original. A comma is written
    // before every entry from the second on, so the array stays valid.
    html += QStringLiteral("<script>var iDetailData={\"sku\":{},\"images\":[");
    for (int n = 1; n <= item.pictures; ++n)
        html += QStringLiteral("%1{\"preview\":\"%2\",\"original\":\"%2\"}").arg(n > 1 ? QStringLiteral(",") : QString(),
                                                                                   PictureAddress(item, n, false, true));
    html += QStringLiteral("]};</script>\n");
    // The description container appears only when the item has a description host.
    if (!item.noDescriptionHost)
        html += QStringLiteral("<div id=\"desc-lazyload-container\" data-tfs-url=\"http://desc.1688.com/%1.html\"></div>\n").arg(item.id);
    return html + QStringLiteral("</body></html>\n");
}


namespace {

QString ScriptString(const QString& text) {
    QString quoted = text;
    quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\"")).replace(u'<', QStringLiteral("\\u003c"));
    return u'"' + quoted + u'"';
}

QString LaterDescriptionAddress(const Item& item) {
    return QStringLiteral("//dscnew.taobao.com/i1/") + item.id + QStringLiteral("/desc.js?var=desc");
}

// A 2020 thumbnail strip: each picture small, and again as its WebP variant.
QString LaterStrip(const Item& item, bool tmall) {
    QString html = QStringLiteral("<ul id=\"J_UlThumb\" class=\"tb-thumb tb-clearfix\">\n");
    // The "tmall" kind uses 60x60q90 thumbnails, other kinds 50x50. The WebP entry is the small
    // address with "_.webp" appended.
    const QString size = tmall ? QStringLiteral("_60x60q90.jpg") : QStringLiteral("_50x50.jpg");
    for (int n = 1; n <= item.pictures; ++n) {
        const QString small = PictureAddress(item, n, false, false) + size;
        html += QStringLiteral("<li><div class=\"tb-pic\"><a href=\"#\"><img src=\"") + small + QStringLiteral("\"></a>") +
                QStringLiteral("<img class=\"webp\" src=\"") + small + QStringLiteral("_.webp\"></div></li>\n");
    }
    return html + QStringLiteral("</ul>\n");
}

// Both kinds share the title, nick and price markup. Only the description and picture config
// differs.
QString LaterItemPage(const Shop& shop, const Item& item) {
    const bool tmall = shop.kind == QLatin1String("tmall");
    QString html = Head(item.name + QStringLiteral("-") + (tmall ? QStringLiteral("tmall.com天猫") : QStringLiteral("淘宝网")),
                        shop.charset);
    html += NickScript(shop);
    html += PriceMark(item);
    if (tmall) {
        html += QStringLiteral("<script>TShop.Setup({\"api\":{\"descUrl\":\"") + LaterDescriptionAddress(item) +
                QStringLiteral("\",\"fetchDcUrl\":\"//hdc1.alicdn.com/asyn.htm\"},\"itemDO\":{\"itemId\":\"") + item.id +
                QStringLiteral("\"}});</script>\n");
    } else {
        // Lists full-size picture addresses, not thumbnails, as double-quoted entries.
        QStringList pictures;
        for (int n = 1; n <= item.pictures; ++n)
            pictures << u'"' + PictureAddress(item, n, false, false) + u'"';
        // This second var g_config replaces the one from NickScript once both scripts run. The
        // https address is a copy of the http one with "dscnew" replaced by "descnew".
        html += QStringLiteral("<script>var g_config = {\n  idata: {\n    item: {\n      id: '") + item.id +
                QStringLiteral("',\n      descUrl: location.protocol==='http:' ? '") + LaterDescriptionAddress(item) +
                QStringLiteral("' : '") + QString(LaterDescriptionAddress(item)).replace(QStringLiteral("dscnew"), QStringLiteral("descnew")) +
                QStringLiteral("',\n      auctionImages    : [") + pictures.join(u',') + QStringLiteral("]\n    }\n  }\n};</script>\n");
    }
    html += QStringLiteral("</head><body>\n<div class=\"tb-detail-hd\"><h1>") + item.name + QStringLiteral("</h1></div>\n");
    // A strip of "none" leaves out thumbnails; any other value, "lazyload" included, gets the same
    // 2020 strip.
    if (item.strip != QLatin1String("none"))
        html += LaterStrip(item, tmall);
    return html + QStringLiteral("<div id=\"description\"></div></body></html>\n");
}

// Built by script: the pictures appear a moment after the page has loaded, and nowhere in the
// page's own text as a picture list.
QString ScriptItemPage(const Shop& shop, const Item& item) {
    QString html = Head(item.name + QStringLiteral("-淘宝网"), shop.charset) + NickScript(shop) + PriceMark(item);
    // Only the host prefix and bare file names are written into the page. Full addresses exist
    // only after the script joins them.
    html += QStringLiteral("</head><body>\n<div id=\"app\">加载中</div>\n<script>\nvar pictures = {host: 'img.alicdn.com/imgextra/i1/") +
            item.id + QStringLiteral("', files: [");
    QStringList files;
    // Each file is quoted as number plus extension, e.g. '1.jpg' or '2.png'.
    for (int n = 1; n <= item.pictures; ++n)
        files << u'\'' + QString::number(n) + PictureExtension(item) + u'\'';
    // The load handler waits 300 ms, then builds one img per file with the
    // "_110x10000Q75.jpg_.webp" suffix and replaces the loading text.
    html += files.join(u',') + QStringLiteral("]};\n"
            "window.addEventListener('load', function () { setTimeout(function () {\n"
            "  var list = document.createElement('ul');\n"
            "  list.className = 'PicGallery--thumbnails--1cEhJzK';\n"
            "  pictures.files.forEach(function (file) {\n"
            "    var entry = document.createElement('li'), picture = document.createElement('img');\n"
            "    picture.setAttribute('src', '//' + pictures.host + '/' + file + '_110x10000Q75.jpg_.webp');\n"
            "    entry.appendChild(picture); list.appendChild(entry);\n"
            "  });\n"
            "  var app = document.getElementById('app'); app.textContent = ''; app.appendChild(list);\n"
            "}, 300); });\n</script>\n</body></html>\n");
    return html;
}

// Always an absolute https address: id, slash, picture number and extension.
QString LaterOfferPicture(const Item& item, int n) {
    return QStringLiteral("https://cbu01.alicdn.com/img/ibank/") + item.id + u'/' + QString::number(n) + PictureExtension(item);
}

// The body is an empty root. All pictures and names exist only in the __INIT_DATA object.
QString LaterOfferPage(const Shop& shop, const Item& item) {
    QString html = Head(item.name + QStringLiteral(" - 阿里巴巴"), shop.charset) + QStringLiteral("</head><body>\n<div id=\"root\"></div>\n");
    QStringList offerImages, mainImages;
    for (int n = 1; n <= item.pictures; ++n) {
        offerImages << u'"' + LaterOfferPicture(item, n) + u'"';
        // Each main image pairs a 310x310 WebP variant with the full-path address of the same
        // picture.
        mainImages << QStringLiteral("{\"size310x310ImageURI\":\"") + LaterOfferPicture(item, n) +
                          QStringLiteral("_.webp\",\"fullPathImageURI\":\"") + LaterOfferPicture(item, n) + QStringLiteral("\"}");
    }
    // offerId is inserted without quotes, so the id must be numeric text for the object to parse.
    // Company and subject go through ScriptString, and OfferTodayExtras output follows right after
    // the subject inside tempModel.
    html += QStringLiteral("<script>window.__INIT_DATA={\"data\":{\"gallery\":{\"fields\":{\"offerImgList\":[") + offerImages.join(u',') +
            QStringLiteral("],\"mainImageList\":[") + mainImages.join(u',') +
            QStringLiteral("]}}},\"globalData\":{\"tempModel\":{\"offerId\":") + item.id + QStringLiteral(",\"companyName\":") +
            ScriptString(shop.company) + QStringLiteral(",\"subject\":") + ScriptString(item.name) + OfferTodayExtras(item) +
            QStringLiteral("}}};</script>\n</body></html>\n");
    return html;
}

} // namespace

// The items container is served empty and filled by the inline script. Crumbs and pagination are
// still static.
QString ScriptShopListPage(const Shop& shop, int page) {
    QString html = Head(shop.nick + QStringLiteral("-淘宝网"), shop.charset) + NickScript(shop) + QStringLiteral("</head><body>\n");
    html += QStringLiteral("<div class=\"crumbs\"><ol>");
    for (const QString& crumb : shop.crumbs)
        html += QStringLiteral("<li><a href=\"#\">") + crumb + QStringLiteral("</a></li>");
    html += QStringLiteral("</ol></div>\n<div class=\"filter\">排序：<a>综合</a></div>\n<div id=\"items\"></div>\n");
    html += Pagination(page < shop.pageCount(), page, shop.lastPage);
    QStringList data;
    // Each item becomes a five-string array of id, link, cover, name and sales, all escaped with
    // ScriptString.
    for (const Item& item : PageItems(shop.items, page, shop.pageSize))
        data << QStringLiteral("[") + ScriptString(item.id) + u',' + ScriptString(ItemLink(shop, item)) + u',' +
                    ScriptString(CoverAddress(item)) + u',' + ScriptString(item.name) + u',' + ScriptString(item.sales) + u']';
    // The dl tag and "item-name" class are split across string pieces, so they never appear whole
    // in the served text, only in the built DOM.
    html += QStringLiteral("<script>\nvar items = [") + data.join(u',') + QStringLiteral("];\n"
            "var html = '';\n"
            "items.forEach(function (i) {\n"
            "  html += '<d' + 'l class=\"item \" data-id=\"' + i[0] + '\"><dt class=\"photo\"><a href=\"' + i[1] + '\">' +\n"
            "          '<img alt=\"\" lazyload=\"' + i[2] + '\" src=\"//assets.alicdn.com/s.gif\"></a></dt>' +\n"
            "          '<dd class=\"detail\"><a class=\"item-' + 'name\" href=\"' + i[1] + '\">' + i[3] + '</a>' +\n"
            "          '<div class=\"attribute\"><span class=\"sale-num\">' + i[4] + '</span></div></dd></d' + 'l>';\n"
            "});\n"
            "document.getElementById('items').innerHTML = html;\n</script>\n");
    html += QStringLiteral("<form>到第<input name=\"pageNo\">页<button type=\"submit\">确定</button></form>\n</body></html>\n");
    return html;
}

} // namespace sim
