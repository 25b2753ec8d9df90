// What market-sim serves: shops with their items, described by a small JSON file.
//
// {
//   "shops": [
//     { "kind": "taobao" | "tmall" | "1688", "host": "shop1.taobao.com",
//       "nick": "店铺名", "company": "公司名 (1688)", "crumbs": "首页/全部宝贝",
//       "pageSize": 8, "layout": "dl" | "div", "lastPage": "nomore" | "disabled" | "none",
//       "gzip": true, "charset": "GBK" | "UTF-8",
//       "items": [ { "id": "1001", "name": "宝贝名", "sales": "123人付款", "pictures": 5,
//                    "price": "12.50", "priceForm": 1-4, "strip": "src" | "lazyload" | "image",
//                    "descriptionPictures": 2, "packageDeal": false, "noDescriptionHost": false,
//                    "format": "jpg" | "png" | "gif" | "heic" | "avif", "wrongExtension": false, "pictureKB": 20,
//                    "noLength": false, "slowMs": 0, "failOnce": false } ] }
//   ],
//   "searchEra": "" | "2018" | "2023" | "2026", "searchPageSize": 8
// }
// A shop's "era" "2023" is a shop list built by script (cards with hashed class names, the items from
// a data call, pages by "pageNo="). The search pages of later years (LaterListPages.h): Taobao search
// by "searchEra" ("2018": the items as g_page_config data, drawn as item blocks by script with an
// advertised item among them; "2023": built by script, pages by "page="; "2026": a shell whose script
// asks the search service h5api.m.taobao.com, by JSONP on odd pages and by XHR on even ones, paid
// entries ("paidInSearch") through click.simba.taobao.com), s.taobao.com/list (always
// 2018), Tmall search (list.tmall.com/search_product.htm), 1688 search (p4psearch.1688.com/page.html,
// s.1688.com/selloffer/offer_search.htm). Short links m.tb.cn/h.ID (a redirect) and e.tb.cn/h.ID (a
// page naming the item) lead to item ID.
// Names and texts are HTML as the pages carry them (entities stay entities).
// Every item also has a single item page: item.taobao.com/item.htm?id=ID, detail.tmall.com/item.htm?id=ID
// or detail.1688.com/offer/ID.html. Searches (s.taobao.com/search?q=) find Taobao and Tmall items
// whose names contain the words.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace sim {

// An option of an item: its prop ("颜色分类"), its value ("日落黄") and whether it has a picture.
struct Option {
    QString prop;
    QString value;
    bool picture = true;
};

struct Item {
    QString id;
    QString name;
    QString sales;
    int pictures = 5;
    QString price = QStringLiteral("12.50");
    int priceForm = 1;                         // which of the four price marks the page carries
    QString strip = QStringLiteral("src");     // how the thumbnail strip names its pictures
    int descriptionPictures = 2;
    bool packageDeal = false;                  // the page only points to the package-deal page
    bool noDescriptionHost = false;            // a page of an unknown layout
    QString format = QStringLiteral("jpg");    // jpg, png or gif bytes; heic or avif: a real small picture
    bool wrongExtension = false;               // served under ".jpg" whatever the bytes are
    int pictureKB = 20;
    bool noLength = false;                     // pictures sent without Content-Length
    int slowMs = 0;                            // pause between the pieces of a picture
    int descriptionStatus = 0;                 // the description page answers this error status (0: none)
    bool failOnce = false;                     // the first request of each picture is reset
    // The page's era: "" the pages of 2014-2017; "2020" (dscnew description, a strip with WebP
    // variants, auctionImages); "script" (built by script: a plain fetch sees no picture); for
    // 1688 "2026" (the JSON data of today's offer pages, https pictures); for Taobao and Tmall "2026"
    // (the item data built in a script that becomes __ICE_APP_CONTEXT__, https originals, a script-built
    // description page whose pictures are lazy).
    QString era{};
    // What the site answers in place of the item page, until the visitor signed in (the cookie the
    // sign-in page sets): "signin" (a redirect to the sign-in page), "signin-page" (the sign-in page
    // in place), "robot-data" (a data answer naming a check), "slider" (a redirect to the slider
    // check), "token-empty" (the routine token answer once, then the page), "gone" (a redirect to the
    // no-item page).
    QString answer{};
    bool html404Pictures = false; // the pictures answer 404 with an HTML page
    // What the site answers in place of its pictures until the visitor signed in (in a browser: the
    // sign-in or check page asked with "signed=1"): "signin", "slider" (redirects), "slider-page" (the
    // slider check's page in place).
    QString pictureAnswer{};
    // Era "today" (Taobao and Tmall: the item data as JSON in a script), "2019" (1688: option
    // blocks beside the main pictures) and "2026" carry options; "today" and "2026" a main video.
    QList<Option> options{};
    int videoKB = 0; // the main video's size; 0: none
    // Era "2026": the page as the browser shows it once scrolled, its description drawn in it.
    bool drawnDescription = false;
    bool paidInSearch = false; // the search of 2026 lists it as a paid entry

};

struct Shop {
    QString kind = QStringLiteral("taobao");
    QString host;
    QString nick;
    QString company;
    QStringList crumbs;
    int pageSize = 8;
    QString layout = QStringLiteral("dl");
    QString lastPage = QStringLiteral("nomore");
    bool gzip = false;
    QString charset = QStringLiteral("GBK");
    QString era{}; // "script": the list page's items appear only once its script has run
    // List page blockPage answers with "signin" or "robot" (a redirect to the slider check) until the
    // visitor signed in; "refuse": every request to the shop's host is reset.
    QString block{};
    int blockPage = 2;
    QList<Item> items;

    int pageCount() const { return std::max<int>(1, (int(items.size()) + pageSize - 1) / pageSize); }
};

struct Catalogue {
    QList<Shop> shops;
    QString searchEra{};
    int searchPageSize = 8;
    // The time every page (list, item, offer, description, data answer) spends at the site before
    // its first byte, in milliseconds; pictures and videos none (market-sim --page-delay).
    int pageDelayMs = 0;
};

// The catalogue in the file; false with a message when it cannot be read.
bool LoadCatalogue(const QString& path, Catalogue& catalogue, QString* error);
Catalogue ParseCatalogue(const QByteArray& json, QString* error);

// A few shops of each kind, for a newcomer without the internet.
Catalogue DemoCatalogue();

} // namespace sim
