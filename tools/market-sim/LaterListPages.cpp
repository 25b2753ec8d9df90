/*
 * Builds the HTML pages and JSON answers behind list views: search results, shop item lists and
 * short links. The list functions take one page of the found items, either from an offset or from
 * a 1-based page number times the page size. They turn each item into a JSON object or an HTML
 * card and wrap the result in the head from Head. Script-drawn pages carry their data as JSON
 * written through PageJson, and build their markup with a variable `lt` for '<'.
 * TaobaoSearchShell2026 fetches what SearchServiceAnswer returns, and ScriptShopSkeleton fetches
 * what ShopItemsAnswer returns, so the field names, parameters and callback name of each pair must
 * stay in step.
 */
#include "LaterListPages.h"

#include "Pages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace sim {

namespace {

// Leaves the head open: callers append their scripts and then write "</head>" themselves, so every
// page built here must close it.
QString Head(const QString& title, const QString& charset) {
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"") + charset + QStringLiteral("\"><title>") + title +
           QStringLiteral("</title>\n");
}

// JSON as the sites write it into a page: "=", "&", "<" and ">" inside strings as escapes.
QString PageJson(const QJsonValue& value) {
    // Only arrays and objects are expected; a scalar value would go through toObject and come out
    // as an empty object "{}".
    const QJsonDocument document = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    QString json = QString::fromUtf8(document.toJson(QJsonDocument::Compact));
    json.replace(u'=', QStringLiteral("\\u003d")).replace(u'&', QStringLiteral("\\u0026"));
    json.replace(u'<', QStringLiteral("\\u003c")).replace(u'>', QStringLiteral("\\u003e"));
    return json;
}

// The item's name with the search words drawn as highlights.
QString Highlighted(const QString& name, const QString& words, const QString& open, const QString& close) {
    // Each space-separated word is wrapped in turn, case-sensitively, with empty parts from double
    // spaces skipped. For example, name "red silk dress" with words "silk dress" gives "red <span
    // class=H>silk</span> <span class=H>dress</span>".
    QString text = name;
    for (const QString& word : words.split(u' ', Qt::SkipEmptyParts))
        text.replace(word, open + word + close);
    return text;
}

// The search cover address is built from the item id alone. Callers append size suffixes such as
// "_460x460q90.jpg_.webp" to it, or the script does.
QString SearchCover(const Item& item) {
    return QStringLiteral("//g-search3.alicdn.com/img/bao/uploaded/i4/") + item.id + QStringLiteral("/cover.jpg");
}

// Gives one search result in the field names that the drawing script in TaobaoSearchDataPage
// reads: nid, raw_title, title, pic_url, detail_url and view_sales.
QJsonObject Auction(const Found& found, const QString& words) {
    return QJsonObject{{QStringLiteral("nid"), found.item.id},
                       {QStringLiteral("raw_title"), found.item.name},
                       {QStringLiteral("title"), Highlighted(found.item.name, words, QStringLiteral("<span class=H>"), QStringLiteral("</span>"))},
                       {QStringLiteral("pic_url"), SearchCover(found.item)},
                       {QStringLiteral("detail_url"), ItemLink(found.shop, found.item) + QStringLiteral("&ns=1#detail")},
                       {QStringLiteral("view_sales"), found.item.sales},
                       {QStringLiteral("nick"), found.shop.nick}};
}

// Beside the results: a heading and item links with pictures that are no results.
const QString kRecommendationModule = QStringLiteral(
    "<div class=\"RecommendWrapper--box--Z0aXmW\"><h3 class=\"RecommendWrapper--title--p2\">猜你喜欢</h3>"
    "<a href=\"//item.taobao.com/item.htm?id=990002\"><img src=\"//img.alicdn.com/bao/uploaded/990002/cover.jpg\"></a>"
    "<a href=\"//detail.tmall.com/item.htm?id=990003\"><img src=\"//img.alicdn.com/bao/uploaded/990003/cover.jpg\"></a></div>");

// Rounds up and never returns less than 1. For example, 45 items at 20 a page give (45 + 19) / 20
// = 3 pages, and 0 items give 1 page.
int PageCount(qsizetype items, int pageSize) {
    return std::max<int>(1, int((items + pageSize - 1) / pageSize));
}

} // namespace

// The offset counts items, not pages, so the current page is offset / pageSize + 1. For example,
// offset 40 with pageSize 20 is page 3.
QString TaobaoSearchDataPage(const QList<Found>& found, const QString& words, int offset, int pageSize) {
    QJsonArray auctions;
    // QList::mid returns an empty list when the offset is past the end, so such a page has no
    // auctions but still has its pager.
    for (const Found& f : found.mid(offset, pageSize))
        auctions.append(Auction(f, words));
    // The drawing script reads the path mods.itemlist.data.auctions. Renaming any key on that path
    // breaks the drawn list, even though the JSON itself stays valid.
    const QJsonObject config{
        {QStringLiteral("pageName"), QStringLiteral("mainsrp")},
        {QStringLiteral("mods"),
         QJsonObject{{QStringLiteral("itemlist"), QJsonObject{{QStringLiteral("data"), QJsonObject{{QStringLiteral("auctions"), auctions}}}}},
                     {QStringLiteral("pager"),
                      QJsonObject{{QStringLiteral("data"), QJsonObject{{QStringLiteral("pageSize"), pageSize},
                                                                       {QStringLiteral("totalPage"), PageCount(found.size(), pageSize)},
                                                                       {QStringLiteral("currentPage"), offset / pageSize + 1},
                                                                       {QStringLiteral("totalCount"), int(found.size())}}}}}}}};
    QString html = Head(words + QStringLiteral("_淘宝搜索"), QStringLiteral("UTF-8"));
    html += QStringLiteral("<script>\n    g_page_config = ") + PageJson(config) + QStringLiteral(";\n    g_srp_loadCss();\n</script>\n");
    // J_items starts empty; the second script fills it from g_page_config after the page data has
    // been assigned.
    html += QStringLiteral("</head><body>\n<div id=\"mainsrp-itemlist\"><div class=\"m-itemlist\"><div class=\"items\" id=\"J_items\"></div></div></div>\n");
    // As the browser shows it: the data drawn as item blocks, an advertised item second. The marks
    // are put together so that the script's own text holds none of them.
    html += QStringLiteral(
        "<script>\n"
        "function g_srp_loadCss() {}\n"
        "(function () {\n"
        "  var list = g_page_config.mods.itemlist.data.auctions.slice();\n"
        "  if (list.length > 1) list.splice(1, 0, {nid: '990001', raw_title: '推广宝贝', title: '推广宝贝',\n"
        "    pic_url: '//g-search1.alicdn.com/img/bao/uploaded/i4/990001/cover.jpg', detail_url: '//item.taobao.com/item.htm?id=990001',\n"
        "    view_sales: '7人付款'});\n"
        "  var html = '', lt = '<';\n"
        "  list.forEach(function (a, i) {\n"
        "    html += lt + 'div class=\"item J_Mouser' + 'OnverReq  \" data-category=\"auctions\" data-index=\"' + i + '\">' +\n"
        "      lt + 'div class=\"pic\">' + lt + 'a id=\"J_Itemlist_' + 'PLink_' + a.nid + '\" class=\"pic-link\" href=\"' + a.detail_url + '\">' +\n"
        "      lt + 'img id=\"J_Itemlist_' + 'Pic_' + a.nid + '\" src=\"' + a.pic_url + '_180x180.jpg_.webp\" data-src=\"' + a.pic_url + '\" alt=\"' + a.raw_title + '\">' +\n"
        "      lt + '/a>' + lt + '/div>' + lt + 'div class=\"deal-cnt\">' + a.view_sales + lt + '/div>' +\n"
        "      lt + 'div class=\"title\">' + lt + 'a id=\"J_Itemlist_' + 'TLink_' + a.nid + '\" href=\"' + a.detail_url + '\">' + a.title + lt + '/a>' + lt + '/div>' +\n"
        "      lt + '/div>';\n"
        "  });\n"
        "  document.getElementById('J_items').innerHTML = html;\n"
        "})();\n</script>\n</body></html>\n");
    return html;
}

// The page number is 1-based. The product is computed in qsizetype, so page 3 with pageSize 20
// takes items 40 to 59.
QString TaobaoScriptSearchPage(const QList<Found>& found, const QString& words, int page, int pageSize) {
    QJsonArray items;
    for (const Found& f : found.mid(qsizetype(page - 1) * pageSize, pageSize))
        items.append(QJsonObject{{QStringLiteral("link"), ItemLink(f.shop, f.item) + QStringLiteral("&ns=1")},
                                 {QStringLiteral("cover"), SearchCover(f.item) + QStringLiteral("_460x460q90.jpg_.webp")},
                                 {QStringLiteral("title"), Highlighted(f.item.name, words, QStringLiteral("<span style=\"color:#f40\">"), QStringLiteral("</span>"))},
                                 {QStringLiteral("sales"), f.item.sales}});
    // The title and header come with the page; every card is drawn later into the empty "root"
    // element.
    QString html = Head(words + QStringLiteral("_淘宝搜索"), QStringLiteral("UTF-8")) + QStringLiteral("</head><body>\n");
    html += QStringLiteral("<div class=\"SearchHeader--wrap--Ab3kQ9z\"><a href=\"//www.taobao.com/\">淘宝网首页</a>"
                           "<a href=\"//cart.taobao.com/\">购物车</a></div>\n<div id=\"root\"></div>\n");
    // The cards appear only 200 ms after load, and the recommendation module is appended after
    // them. Each '<' of the module is turned into "' + lt + '", which splices it into the
    // single-quoted script string without a literal tag mark.
    html += QStringLiteral("<script>\nvar items = ") + PageJson(items) + QStringLiteral(";\n"
        "setTimeout(function () {\n"
        "  var lt = '<', html = lt + 'div class=\"Content--contentInner--QVTcU0M\">';\n"
        "  items.forEach(function (i) {\n"
        "    html += lt + 'a class=\"Card--doubleCardWrapper--L2XFE73\" href=\"' + i.link + '\" target=\"_blank\">' +\n"
        "      lt + 'div class=\"MainPic--mainPicWrapper--iv9Yv90\">' + lt + 'img class=\"MainPic--mainPic--rcLNaCv\" src=\"' + i.cover + '\">' + lt + '/div>' +\n"
        "      lt + 'div class=\"Title--descWrapper--HqxzYq0\">' + lt + 'div class=\"Title--title--jCOPvpf\">' + lt + 'span>' + i.title + lt + '/span>' + lt + '/div>' + lt + '/div>' +\n"
        "      lt + 'div class=\"Price--priceWrapper--Q0Dn7pN\">' + lt + 'span class=\"Price--realSales--FhTZc7U\">' + i.sales + lt + '/span>' + lt + '/div>' + lt + '/a>';\n"
        "  });\n"
        "  html += lt + '/div>' + '") + QString(kRecommendationModule).replace(u'<', QStringLiteral("' + lt + '")) + QStringLiteral("';\n"
        "  document.getElementById('root').innerHTML = html;\n"
        "}, 200);\n</script>\n<div class=\"Footer--footer--x2\"><a href=\"//www.taobao.com/about/\">关于淘宝</a></div>\n</body></html>\n");
    return html;
}

namespace {

// The rank is the entry's 1-based place among the goods on this page and appears only in the
// advertising link. The picture path repeats the id twice.
QJsonObject SearchEntry(const Found& f, const QString& words, int rank) {
    const QString id = f.item.id;
    QJsonObject entry{{QStringLiteral("item_id"), id},
                      {QStringLiteral("title"), Highlighted(f.item.name, words, QStringLiteral("<span class=H>"), QStringLiteral("</span>"))},
                      {QStringLiteral("pic_path"), QStringLiteral("https://g-search2.alicdn.com/img/bao/uploaded/i4/i4/") + id +
                                                       QStringLiteral("/O1CN01") + id + QStringLiteral("!!0-item_pic.jpg")},
                      {QStringLiteral("realSales"), f.item.sales},
                      {QStringLiteral("nick"), f.shop.nick},
                      {QStringLiteral("priceShow"), QJsonObject{{QStringLiteral("price"), f.item.price}}}};
    // For a paid item, the second insert of "pic_path" overwrites the picture set above, and the
    // card links to the click redirect instead of the item.
    if (f.item.paidInSearch) {
        entry.insert(QStringLiteral("isP4p"), QStringLiteral("true"));
        entry.insert(QStringLiteral("auctionURL"), QStringLiteral("http://click.simba.taobao.com/cc_im?p=%E6%98%A5&s=") + QString::number(rank) +
                                                        QStringLiteral("&k=1&e=Zx") + id);
        entry.insert(QStringLiteral("pic_path"), QStringLiteral("https://g.search.alicdn.com/img/bao/uploaded/i4/p4p/") + id + QStringLiteral(".jpg"));
    } else {
        // For an unpaid item, the id is appended straight after "mi_id=0". For example, id 123
        // ends the link with "mi_id=0123".
        entry.insert(QStringLiteral("auctionURL"), ItemLink(f.shop, f.item) + QStringLiteral("&ns=1&abbucket=6&xxc=taobaoSearch&mi_id=0") + id);
    }
    return entry;
}

} // namespace

// The counts in mainInfo are written as strings, not numbers, while itemsArray holds objects.
QByteArray SearchServiceAnswer(const QList<Found>& found, const QString& words, int page, int pageSize, const QString& callback) {
    QJsonArray entries;
    int rank = 0;
    // The rank restarts at 1 on every page, so the "s=" value of an advertising link gives the
    // entry's place on its own page.
    for (const Found& f : found.mid(qsizetype(page - 1) * pageSize, pageSize)) {
        entries.append(SearchEntry(f, words, ++rank));
        // The survey card goes after the second item, so three items give item, item, survey,
        // item. A page with fewer than two items gets no survey card.
        if (rank == 2) // cards that are no goods, among the goods
            entries.append(QJsonObject{{QStringLiteral("customCardType"), QStringLiteral("survey")}, {QStringLiteral("title"), QStringLiteral("您对搜索结果满意吗")}});
    }
    // The recommendQuery card is always last and has no item_id, so the shell's draw function
    // renders it as an empty survey div.
    entries.append(QJsonObject{{QStringLiteral("customCardType"), QStringLiteral("recommendQuery")},
                               {QStringLiteral("queries"), QJsonArray{words + QStringLiteral(" 新款")}}});
    const int pages = PageCount(found.size(), pageSize);
    const QJsonObject answer{
        {QStringLiteral("api"), QStringLiteral("mtop.relationrecommend.wirelessrecommend.recommend")},
        {QStringLiteral("data"), QJsonObject{{QStringLiteral("mainInfo"), QJsonObject{{QStringLiteral("page"), QString::number(page)},
                                                                                      {QStringLiteral("pageSize"), QString::number(pageSize)},
                                                                                      {QStringLiteral("totalPage"), QString::number(pages)},
                                                                                      {QStringLiteral("totalResults"), QString::number(found.size())}}},
                                             {QStringLiteral("itemsArray"), entries}}},
        {QStringLiteral("ret"), QJsonArray{QStringLiteral("SUCCESS::调用成功")}},
        {QStringLiteral("v"), QStringLiteral("2.0")}};
    const QByteArray json = QJsonDocument(answer).toJson(QJsonDocument::Compact);
    // An empty callback gives plain JSON for the XHR path. Any other callback wraps the JSON as
    // "name(...)" for the JSONP path.
    return callback.isEmpty() ? json : callback.toLatin1() + '(' + json + ')';
}

// Only the query and page number go into the shell; the results come from the service call its
// script makes.
QString TaobaoSearchShell2026(const QString& words, int page) {
    QString html = Head(words + QStringLiteral("_淘宝搜索"), QStringLiteral("UTF-8")) +
                   QStringLiteral("<script src=\"//g.alicdn.com/secdev/sufei_data/3.9.14/index.js\"></script></head><body>\n"
                                  "<div class=\"SearchHeader--wrap--Ab3kQ9z\"><a href=\"//www.taobao.com/\">淘宝网首页</a></div>\n"
                                  "<div id=\"search-content-leftWrap\">加载中</div>\n");
    // QJsonObject writes its keys in sorted order, so words "dress" on page 2 give
    // {"page":2,"q":"dress"} before percent-encoding. The encoded text is plain ASCII, so reading
    // it as Latin-1 loses nothing.
    const QString data = QString::fromLatin1(QUrl::toPercentEncoding(
        QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("q"), words}, {QStringLiteral("page"), page}}).toJson(QJsonDocument::Compact))));
    const QString service = QStringLiteral("//h5api.m.taobao.com/h5/mtop.relationrecommend.wirelessrecommend.recommend/2.0/"
                                           "?jsv=2.7.2&appKey=12574478&t=1765600000000&sign=5a1c&api=mtop.relationrecommend.wirelessrecommend.recommend&v=2.0");
    // The parity of the page chooses the transport. Odd pages load a script whose answer must call
    // mtopjsonp3, and even pages parse plain JSON from an XHR. The server must therefore pass
    // "mtopjsonp3" as the callback only when the request asks for type=jsonp.
    html += QStringLiteral("<script>\n"
        "var lt = '<';\n"
        "function draw(answer) {\n"
        "  var html = lt + 'div class=\"content--CUnfXXxv\">';\n"
        "  answer.data.itemsArray.forEach(function (i) {\n"
        "    if (!i.item_id) { html += lt + 'div class=\"survey--x\">' + (i.title || '') + lt + '/div>'; return; }\n"
        "    html += lt + 'a class=\"doubleCardWrapperAdapt--mEcC7olq\" href=\"' + i.auctionURL + '\">' + lt + 'img src=\"' + i.pic_path + '\">' +\n"
        "      lt + 'div class=\"title--qJ7Xg_90\">' + i.title + lt + '/div>' + lt + 'span class=\"realSales--XZJiepmt\">' + i.realSales + lt + '/span>' + lt + '/a>';\n"
        "  });\n"
        "  html += lt + '/div>' + '") + QString(kRecommendationModule).replace(u'<', QStringLiteral("' + lt + '")) + QStringLiteral("';\n"
        "  document.getElementById('search-content-leftWrap').innerHTML = html;\n"
        "}\n"
        "var page = ") + QString::number(page) + QStringLiteral(";\n"
        "var service = '") + service + QStringLiteral("&data=") + data + QStringLiteral("';\n"
        "if (page % 2) {\n"
        "  window.mtopjsonp3 = function (answer) { draw(answer); };\n"
        "  var s = document.createElement('script');\n"
        "  s.src = service + '&type=jsonp&dataType=jsonp&callback=mtopjsonp3';\n"
        "  document.head.appendChild(s);\n"
        "} else {\n"
        "  var x = new XMLHttpRequest();\n"
        "  x.open('GET', service + '&type=originaljson&dataType=json');\n"
        "  x.onload = function () { draw(JSON.parse(x.responseText)); };\n"
        "  x.send();\n"
        "}\n"
        "</script>\n<div class=\"Footer--footer--x2\"><a href=\"//www.taobao.com/about/\">关于淘宝</a></div>\n</body></html>\n");
    return html;
}

// Unlike the other list pages, the next-page link carries the raw query and the next offset in
// "s".
QString TmallSearchPage(const QList<Found>& found, const QString& query, int offset, int pageSize) {
    QString html = Head(QStringLiteral("天猫搜索"), QStringLiteral("GBK")) + QStringLiteral("</head><body>\n<div id=\"J_ItemList\" class=\"view grid-nosku\">\n");
    int n = 0;
    // The counter n numbers the items on this page only: items 0 and 1 get a real src, and later
    // items carry only the lazy-load attribute.
    for (const Found& f : found.mid(offset, pageSize)) {
        const QString cover = QStringLiteral("//img.alicdn.com/bao/uploaded/i1/") + f.item.id + QStringLiteral("/cover.jpg_b.jpg");
        // The first pictures come with the page, the others lazily.
        const QString img = n++ < 2 ? QStringLiteral("<img  src=  \"") + cover + QStringLiteral("\" />")
                                    : QStringLiteral("<img  data-ks-lazyload=  \"") + cover + QStringLiteral("\" />");
        const QString link = QStringLiteral("//detail.tmall.com/item.htm?id=") + f.item.id;
        html += QStringLiteral("<div class=\"product  \" data-id=\"") + f.item.id + QStringLiteral("\" data-atp=\"a!,,50000671\">\n"
                "<div class=\"product-iWrap\"><div class=\"productImg-wrap\"><a href=\"") + link +
                QStringLiteral("&amp;skuId=3&amp;user_id=9\" class=\"productImg\" target=\"_blank\">") + img + QStringLiteral("</a></div>\n"
                "<p class=\"productPrice\"><em title=\"") + f.item.price + QStringLiteral("\"><b>&yen;</b>") + f.item.price + QStringLiteral("</em></p>\n"
                "<p class=\"productTitle\"><a href=\"") + link + QStringLiteral("\" target=\"_blank\" title=\"") + f.item.name +
                QStringLiteral("\" >") + f.item.name + QStringLiteral("</a></p>\n<p class=\"productStatus\"><span>月成交 <em>") +
                f.item.sales + QStringLiteral("笔</em></span></p></div></div>\n");
    }
    // For example, 45 found items with offset 20 and pageSize 20 give 40 < 45, so the page links
    // to "?s=40". At offset 40, 60 is not less than 45, so the page shows the unlinked
    // "ui-page-end" mark.
    html += QStringLiteral("</div>\n<div class=\"ui-page\"><div class=\"ui-page-wrap\"><b class=\"ui-page-num\">");
    if (offset + pageSize < found.size())
        html += QStringLiteral("<a href=\"?s=") + QString::number(offset + pageSize) + QStringLiteral("&amp;q=") + query +
                QStringLiteral("&amp;sort=s\" class=\"ui-page-next\">下一页&gt;&gt;</a>");
    else
        html += QStringLiteral("<b class=\"ui-page-end\">下一页&gt;&gt;</b>");
    return html + QStringLiteral("</b></div></div>\n</body></html>\n");
}

QString OfferSearchPage(const QList<Found>& found, int page, int pageSize) {
    QJsonArray offers;
    QString cards;
    int n = 0;
    // The counter n starts at 1 on every page and goes into the advertising link, the same way the
    // rank does in SearchEntry.
    for (const Found& f : found.mid(qsizetype(page - 1) * pageSize, pageSize)) {
        const QString ad = QStringLiteral("https://dj.1688.com/ci_bb?a=") + QString::number(++n) + QStringLiteral("&e=Xc9") + f.item.id;
        const QString picture = QStringLiteral("https://cbu01.alicdn.com/img/ibank/") + f.item.id + QStringLiteral("/cover.220x220.jpg");
        // The title's highlight starts after its first two characters. For example, "连衣裙女" becomes
        // "连衣<font color=red>裙女</font>". An id that is not a number gives offerid 0 through
        // toLongLong.
        offers.append(QJsonObject{{QStringLiteral("offerid"), f.item.id.toLongLong()},
                                  {QStringLiteral("title"), f.item.name.left(2) + QStringLiteral("<font color=red>") + f.item.name.mid(2) + QStringLiteral("</font>")},
                                  {QStringLiteral("imgUrl"), picture},
                                  {QStringLiteral("eurl"), ad}});
        // The HTML card and the JSON entry share the same advertising link and picture, so the two
        // views of one offer agree.
        cards += QStringLiteral("<div class=\"smart_ui_offer offer_item\"><a href=\"") + ad + QStringLiteral("\" target=\"_blank\"><div class=\"img\"><img src=\"") +
                 picture + QStringLiteral("\"></div><div class=\"title\">") + f.item.name + QStringLiteral("</div></a></div>\n");
    }
    QString html = Head(QStringLiteral("1688搜索"), QStringLiteral("UTF-8"));
    html += QStringLiteral("<script>var pageConfig = ") + PageJson(QJsonObject{{QStringLiteral("listOffer"), offers}}) + QStringLiteral(";</script>\n");
    return html + QStringLiteral("</head><body>\n<div class=\"space-common-offerlist\">\n") + cards + QStringLiteral("</div>\n</body></html>\n");
}

// The skeleton holds no items; its script fetches a page of them from the relative path that
// ShopItemsAnswer answers.
QString ScriptShopSkeleton(const Shop& shop) {
    QString html = Head(shop.nick + QStringLiteral("-淘宝网"), QStringLiteral("UTF-8"));
    // Percent-encoding leaves only letters, digits, '-', '.', '_', '~' and '%' escapes, so a quote
    // in the nickname cannot end the quoted script string. The script reads pageNo from the
    // address and falls back to 1 when it is absent. It keeps the whole answer in
    // window.__shopItems and reads data.data, itemUrl, image, title and vagueSold365.
    html += QStringLiteral("<script>var g_config={shopId:'1',nickName:'") + QString::fromLatin1(QUrl::toPercentEncoding(shop.nick)) +
            QStringLiteral("',userId:'1'};</script>\n</head><body>\n"
            "<div class=\"Header--h--AbC1\"><a href=\"//www.taobao.com/\">淘宝网首页</a></div>\n<div id=\"root\"></div>\n"
            "<script>\n"
            "var pageNo = (location.search.match(/[?&]pageNo=(\\d+)/) || [0, 1])[1];\n"
            "var call = new XMLHttpRequest();\n"
            "call.open('GET', '/h5/mtop.taobao.shop.simple.item.fetch/1.0/?pageNo=' + pageNo);\n"
            "call.onload = function () {\n"
            "  var answer = JSON.parse(call.responseText), lt = '<', html = lt + 'div class=\"ShopItems--grid--k3Jd8Xq\">';\n"
            "  window.__shopItems = answer;\n"
            "  answer.data.data.forEach(function (i) {\n"
            "    html += lt + 'div class=\"Card--doubleCardWrapper--L2XFE73\">' + lt + 'a class=\"Card--link--Qb2T9hC\" href=\"' + i.itemUrl + '\">' +\n"
            "      lt + 'img class=\"MainPic--mainPic--rcLNaCv\" src=\"' + i.image + '_460x460q90.jpg_.webp\">' + lt + '/a>' +\n"
            "      lt + 'div class=\"Title--title--jCOPvpf\">' + lt + 'span>' + i.title + lt + '/span>' + lt + '/div>' +\n"
            "      lt + 'div class=\"Sales--sales--x\">已售 ' + i.vagueSold365 + lt + '/div>' + lt + '/div>';\n"
            "  });\n"
            "  html += lt + '/div>' + lt + 'div class=\"Recommend--box--Z0aXmW\">' + lt + 'a href=\"//item.taobao.com/item.htm?id=990002\">' +\n"
            "    lt + 'img src=\"//img.alicdn.com/bao/uploaded/990002/cover.jpg\">' + lt + '/a>' + lt + '/div>';\n"
            "  document.getElementById('root').innerHTML = html;\n"
            "};\n"
            "call.send();\n"
            "</script>\n<div class=\"Footer--f--Q1\"><a href=\"//www.taobao.com/about/\">关于淘宝</a></div>\n</body></html>\n");
    return html;
}

// The page is 1-based and sized by the shop's own pageSize. For example, page 2 with pageSize 10
// takes items 10 to 19, and a page past the end gives an empty data list.
QString ShopItemsAnswer(const Shop& shop, int page) {
    QJsonArray items;
    for (const Item& item : shop.items.mid(qsizetype(page - 1) * shop.pageSize, shop.pageSize))
        items.append(QJsonObject{{QStringLiteral("itemId"), item.id.toLongLong()},
                                 {QStringLiteral("title"), item.name},
                                 {QStringLiteral("image"), QStringLiteral("http://img.alicdn.com/bao/uploaded/") + item.id + QStringLiteral("/cover.jpg")},
                                 {QStringLiteral("itemUrl"), QStringLiteral("http:") + ItemLink(shop, item)},
                                 {QStringLiteral("discountPrice"), item.price},
                                 {QStringLiteral("vagueSold365"), item.sales}});
    // The totalCnt field counts all of the shop's items, not just the page. The nested data.data
    // is the path the skeleton's script reads.
    const QJsonObject answer{{QStringLiteral("api"), QStringLiteral("mtop.taobao.shop.simple.item.fetch")},
                             {QStringLiteral("v"), QStringLiteral("1.0")},
                             {QStringLiteral("ret"), QJsonArray{QStringLiteral("SUCCESS::调用成功")}},
                             {QStringLiteral("data"), QJsonObject{{QStringLiteral("totalCnt"), int(shop.items.size())},
                                                                  {QStringLiteral("page"), page},
                                                                  {QStringLiteral("pageSize"), shop.pageSize},
                                                                  {QStringLiteral("data"), items}}}};
    return QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

// The script waits 50 ms and then calls location.replace, which swaps the current history entry,
// so going back skips this page.
QString ShortLinkPage(const QString& target) {
    return QStringLiteral("<html><head><meta charset=\"UTF-8\"><script>var url = '") + target +
           QStringLiteral("';\nsetTimeout(function () { location.replace(url); }, 50);</script></head><body>正在打开</body></html>\n");
}

} // namespace sim
