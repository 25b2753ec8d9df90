/*
 * Simulates a marketplace's sites on the local machine. Route turns a host, path and query into an
 * Answer built from the Catalogue. MarketSim serves those answers on two listeners: a plain
 * ScriptedServer takes proxy-form and Host-header requests and turns each Answer into a script of
 * sends, sleeps, resets and closes, while CONNECT requests are tunnelled to a local TLS server
 * that StartTls starts first, with a certificate made by openssl. Both listeners share the
 * catalogue, the request counter and m_signInSeen; the plain side also keeps the addresses already
 * failed once and the agents seen, each under its own mutex. Stop, which the destructor also runs,
 * tears down the plain server before stopping and joining the TLS thread.
 */
#include "MarketSim.h"

#include <httplib.h>

#include <QTemporaryDir>

#include <cstdlib>

#include "ItemKindPages.h"
#include "LaterListPages.h"
#include "Pages.h"

#include "Compress.h"
#include "HeifSamples.h"
#include "ScriptedServer.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QUrl>
#include <QUrlQuery>


namespace sim {

namespace {

// The value of the last "key=" in the query: the program appends its own paging keys behind the
// page's.
QString LastValue(const QString& query, const QString& key) {
    // Each matching pair overwrites the last, so "pageNum=2&pageNum=5" gives "5". A missing key
    // gives an empty string. The value comes back still percent-encoded. Requiring key plus '='
    // keeps "q" from matching "qs=...".
    QString value;
    for (const QString& pair : query.split(u'&')) {
        if (pair.startsWith(key + u'='))
            value = pair.mid(key.size() + 1);
    }
    return value;
}

int PageNumber(const QString& query) {
    // toInt yields 0 for a missing or non-numeric value, so that case, along with zero and
    // negatives, becomes page 1.
    return std::max(1, LastValue(query, QStringLiteral("pageNum")).toInt());
}

QString SearchWords(const QString& query, const QString& key = QStringLiteral("q")) {
    // In form queries '+' stands for a space, so it is replaced before percent-decoding; a real
    // plus arrives as %2B and survives as one.
    const QByteArray raw = QByteArray::fromPercentEncoding(LastValue(query, key).replace(u'+', u' ').toLatin1());
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(raw);
    // The decoder is stateless, so hasError tells whether these bytes alone were invalid UTF-8; if
    // they were, the same bytes are read again as GBK.
    if (!utf8.hasError())
        return text;
    return QStringDecoder("GBK").decode(raw);
}

QByteArray Encoded(const QString& html, const QString& charset) {
    // Only "UTF-8", in any case, is encoded as UTF-8; every other charset name is encoded as GBK,
    // whatever it says.
    if (charset.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0)
        return html.toUtf8();
    QStringEncoder gbk("GBK");
    return gbk.encode(html);
}

// Without a shop the page is GBK and never marked for gzip. With a shop, its charset names both
// the header and the encoding, and its gzip flag lets the plain side compress the page when the
// client accepts gzip.
Answer Page(const Shop* shop, const QString& html) {
    Answer answer;
    const QString charset = shop ? shop->charset : QStringLiteral("GBK");
    answer.contentType = "text/html; charset=" + charset.toLatin1();
    answer.body = Encoded(html, charset);
    answer.gzip = shop && shop->gzip;
    return answer;
}

// Declared ahead because LaterRoute uses it before its definition further down.
Answer NotFound();

Answer Utf8Page(const QString& html) {
    Answer answer;
    answer.contentType = "text/html; charset=UTF-8";
    answer.body = html.toUtf8();
    return answer;
}

Answer Json(const QString& json) {
    Answer answer;
    answer.contentType = "application/json;charset=UTF-8";
    answer.body = json.toUtf8();
    return answer;
}

// The content type stays the default text/html; the plain side sends location as the Location
// header.
Answer Redirect(const QString& location) {
    Answer answer;
    answer.status = 302;
    answer.location = location.toUtf8();
    answer.body = "<html><body>302 Found</body></html>";
    return answer;
}

// The items of the kinds whose names hold every word (all of them without words).
QList<Found> FoundItems(const Catalogue& catalogue, const QStringList& kinds, const QStringList& words) {
    QList<Found> found;
    for (const Shop& shop : catalogue.shops) {
        if (!kinds.contains(shop.kind))
            continue;
        // Each match carries a copy of its shop with the items cleared, so results do not repeat
        // every shop's item list. Words match as case-insensitive substrings of the item name, so
        // an empty word list matches every item of the given kinds.
        Shop bare = shop;
        bare.items.clear();
        for (const Item& item : shop.items) {
            bool all = true;
            for (const QString& word : words)
                all = all && item.name.contains(word, Qt::CaseInsensitive);
            if (all)
                found.append({bare, item});
        }
    }
    return found;
}

// The search pages of later years, and the short links; an empty answer body when not one of them.
bool LaterRoute(const Catalogue& catalogue, const QString& host, const QString& path, const QString& query, Answer& answer) {
    // Returns true with answer set when the host and path are one of these routes, even when the
    // answer is a 404; false lets Route go on to its own handling.
    const QStringList taobaoKinds = {QStringLiteral("taobao"), QStringLiteral("tmall")};
    const QString words = SearchWords(query);
    const QStringList wordList = words.split(u' ', Qt::SkipEmptyParts);
    // The /list path is answered whatever the search era, and it pages by the offset "s" rather
    // than by a page number.
    if (host == QLatin1String("s.taobao.com") && path.startsWith(QLatin1String("/list"))) {
        answer = Utf8Page(TaobaoSearchDataPage(FoundItems(catalogue, taobaoKinds, wordList), words,
                                               LastValue(query, QStringLiteral("s")).toInt(), catalogue.searchPageSize));
        return true;
    }
    // Without a searchEra, and also for an empty query, /search falls through to Route's older
    // search page below.
    if (host == QLatin1String("s.taobao.com") && path.startsWith(QLatin1String("/search")) && !catalogue.searchEra.isEmpty()) {
        if (wordList.isEmpty())
            return false;
        const QList<Found> found = FoundItems(catalogue, taobaoKinds, wordList);
        // Era 2026 answers only a shell with the words and page; the item data for that era comes
        // from the h5api route below.
        if (catalogue.searchEra == QLatin1String("2026")) {
            answer = Utf8Page(TaobaoSearchShell2026(words, std::max(1, LastValue(query, QStringLiteral("page")).toInt())));
            return true;
        }
        // Era 2023 pages by page number; any other non-empty era pages by the offset "s".
        const QString html = catalogue.searchEra == QLatin1String("2023")
                                 ? TaobaoScriptSearchPage(found, words, std::max(1, LastValue(query, QStringLiteral("page")).toInt()), catalogue.searchPageSize)
                                 : TaobaoSearchDataPage(found, words, LastValue(query, QStringLiteral("s")).toInt(), catalogue.searchPageSize);
        answer = Utf8Page(html);
        return true;
    }
    if (host == QLatin1String("h5api.m.taobao.com") && path.startsWith(QLatin1String("/h5/mtop.relationrecommend.wirelessrecommend.recommend"))) {
        // The search service of 2026: its data names the words and the page.
        const QJsonObject data = QJsonDocument::fromJson(QByteArray::fromPercentEncoding(LastValue(query, QStringLiteral("data")).toLatin1())).object();
        const QString asked = data.value(QStringLiteral("q")).toString();
        const QList<Found> found = FoundItems(catalogue, taobaoKinds, asked.split(u' ', Qt::SkipEmptyParts));
        const QString callback = LastValue(query, QStringLiteral("callback"));
        // With a callback name the body is served as script, otherwise as JSON.
        answer.contentType = callback.isEmpty() ? "application/json;charset=UTF-8" : "application/javascript;charset=UTF-8";
        answer.body = SearchServiceAnswer(found, asked, std::max(1, data.value(QStringLiteral("page")).toInt()), catalogue.searchPageSize, callback);
        answer.headers = "Access-Control-Allow-Origin: *\r\n"; // the search page asks from its own host
        return true;
    }
    if (host == QLatin1String("list.tmall.com") && path.startsWith(QLatin1String("/search_product"))) {
        const QList<Found> found = FoundItems(catalogue, {QStringLiteral("tmall")}, wordList);
        // Page without a shop serves GBK. The words shown are passed still percent-encoded, as
        // they came in the query, while matching uses the decoded wordList.
        answer = Page(nullptr, TmallSearchPage(found, LastValue(query, QStringLiteral("q")), LastValue(query, QStringLiteral("s")).toInt(),
                                               catalogue.searchPageSize));
        return true;
    }
    if ((host == QLatin1String("p4psearch.1688.com") && path.startsWith(QLatin1String("/page.html"))) ||
        (host == QLatin1String("s.1688.com") && path.startsWith(QLatin1String("/selloffer/offer_search")))) {
        // This search reads its words from "keywords" and its page from "beginPage", starting at
        // 1.
        const QStringList keywords = SearchWords(query, QStringLiteral("keywords")).split(u' ', Qt::SkipEmptyParts);
        const QList<Found> found = FoundItems(catalogue, {QStringLiteral("1688")}, keywords);
        answer = Utf8Page(OfferSearchPage(found, std::max(1, LastValue(query, QStringLiteral("beginPage")).toInt()), catalogue.searchPageSize));
        return true;
    }
    if ((host == QLatin1String("m.tb.cn") || host == QLatin1String("e.tb.cn")) && path.startsWith(QLatin1String("/h."))) {
        // mid(3) drops "/h.", so "/h.123" looks up item "123" among taobao and tmall shops.
        const QString id = path.mid(3);
        const QList<Found> all = FoundItems(catalogue, taobaoKinds, {});
        for (const Found& f : all) {
            if (f.item.id != id)
                continue;
            const QString target = QStringLiteral("http:") + ItemLink(f.shop, f.item) + QStringLiteral("&ut_sk=1.share&sourceType=item");
            // The m host answers with a 302 to the item; the e host answers a page that carries
            // the target. An id found in no shop still counts as handled, with a 404.
            answer = host.startsWith(u'm') ? Redirect(target) : Page(nullptr, ShortLinkPage(target));
            return true;
        }
        answer = NotFound();
        return true;
    }
    return false;
}

Answer NotFound() {
    Answer answer;
    answer.status = 404;
    answer.body = "<html><body>404 Not Found</body></html>";
    return answer;
}

// The first shop whose host matches, ignoring case, wins. The pointer points into the catalogue
// and lasts as long as it does.
const Shop* ShopByHost(const Catalogue& catalogue, const QString& host) {
    for (const Shop& shop : catalogue.shops) {
        if (shop.host.compare(host, Qt::CaseInsensitive) == 0)
            return &shop;
    }
    return nullptr;
}

// A "taobao" request also accepts items of tmall shops, but not the reverse. The first shop in
// catalogue order holding the id wins, and the out-parameters are written only on success.
bool FindItem(const Catalogue& catalogue, const QString& kind, const QString& id, const Shop** shop, const Item** item) {
    for (const Shop& s : catalogue.shops) {
        if (s.kind != kind && !(kind == QLatin1String("taobao") && s.kind == QLatin1String("tmall")))
            continue;
        for (const Item& i : s.items) {
            if (i.id == id) {
                *shop = &s;
                *item = &i;
                return true;
            }
        }
    }
    return false;
}


// n is 0 for a list's cover, from 1 for gallery or description pictures, and from 500 for option
// pictures, as Route passes it.
Answer Picture(const Item& item, int n, bool description) {
    Answer answer;
    // A list's cover (n 0) is a JPEG, as the sites serve covers.
    if (n > 0 && (item.format == QLatin1String("heic") || item.format == QLatin1String("avif"))) {
        const bool heic = item.format == QLatin1String("heic");
        answer.contentType = heic ? "image/heic" : "image/avif";
        // Each picture its own: the size tells them apart.
        answer.body = HeifSample(heic ? HeifSampleKind::Heic : HeifSampleKind::Avif, 32 + 2 * (n % 40), description ? 34 : 32);
        answer.slowMs = item.slowMs;
        return answer;
    }
    // Any other format, including "jpg" or an empty one, is served as JPEG.
    answer.contentType = item.format == QLatin1String("png")   ? "image/png"
                         : item.format == QLatin1String("gif") ? "image/gif"
                                                               : "image/jpeg";
    // For pictureKB 10 and n 3 the size is 10240 + 111 = 10351 bytes. For id "12" the seed is
    // 12*31 + 3 = 375, or 1375 for a description picture. A non-numeric id contributes 0.
    answer.body = PictureBytes(item.format, item.pictureKB * 1024 + n * 37, item.id.toInt() * 31 + n + (description ? 1000 : 0));
    answer.noLength = item.noLength;
    answer.slowMs = item.slowMs;
    answer.failOnce = item.failOnce;
    return answer;
}

// "/imgextra/i1/ID/3.jpg" or "/img/ibank/ID/d2.png": the item id, the number, a description picture?
bool ParsePicturePath(const QString& path, QString* id, int* n, bool* description) {
    // For "/img/ibank/ID/d2.png" the id is "ID", the number is 2, and it is a description picture.
    // The id is always the second-to-last segment, and the number is the file name up to its first
    // dot.
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    if (parts.size() < 2)
        return false;
    *id = parts[parts.size() - 2];
    QString file = parts.last().section(u'.', 0, 0);
    *description = file.startsWith(u'd');
    if (*description)
        file.remove(0, 1);
    bool ok = false;
    *n = file.toInt(&ok);
    // A file name without a number, such as "cover.jpg", or a number below 1, is refused.
    return ok && *n >= 1;
}

bool FindAnyItem(const Catalogue& catalogue, const QString& id, const Shop** shop, const Item** item) {
    // Taobao shops, which include tmall ones, are searched first, then 1688 shops; the first hit
    // fills shop and item.
    return FindItem(catalogue, QStringLiteral("taobao"), id, shop, item) || FindItem(catalogue, QStringLiteral("1688"), id, shop, item);
}

} // namespace

QByteArray PictureBytes(const QString& format, int size, int seed) {
    QByteArray bytes;
    if (format == QLatin1String("gif")) {
        // The gif format uses this fixed byte sequence, whatever the seed, instead of encoding an
        // image.
        bytes = QByteArray::fromHex("47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b");
    } else {
        QImage image(48, 40, QImage::Format_RGB32);
        // A 48 by 40 image is filled with a single hue, seed mod 360, so seed 375 gives hue 15. It
        // is encoded as PNG for "png" and as JPG for every other format.
        image.fill(QColor::fromHsv(seed % 360, 160, 220));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format == QLatin1String("png") ? "PNG" : "JPG");
    }
    // Behind the image's end decoders read nothing more: the padding gives the size asked for.
    for (int i = 0; bytes.size() < size; ++i)
        bytes.append(char('a' + (seed + i) % 26));
    return bytes;
}

namespace {

// The page shown at the check address, carrying the slider element.
const QString kSliderPage = QStringLiteral(
    "<!DOCTYPE html><html><head><meta charset=\"UTF-8\"><title>验证码拦截</title>"
    "<script src=\"//g.alicdn.com/sd/nch5/index.js?t=1\"></script></head><body>"
    "<div id=\"nocaptcha\"><span id=\"nc_1_n1z\" class=\"nc_iconfont btn_slide\"></span></div></body></html>");

// %1 takes the percent-encoded address to return to, as redirectURL.
const QString kSignInPage = QStringLiteral(
    "<!DOCTYPE html><html><head><meta charset=\"UTF-8\"><title>淘宝网 - 淘！我喜欢</title></head><body>"
    "<div id=\"J_LoginBox\"><form action=\"/member/login.jhtml?redirectURL=%1\" method=\"post\" id=\"J_Form\">"
    "<input name=\"TPL_username\"><input name=\"TPL_password\" type=\"password\"></form></div></body></html>");

// The cookie is set for the .taobao.com domain; both handlers look for kSignedInCookie in the
// request's Cookie header.
Answer SignInAnswer(const QString& html) {
    Answer answer = Utf8Page(html);
    answer.headers = "Set-Cookie: " + kSignedInCookie + "; Domain=.taobao.com; Path=/\r\n";
    return answer;
}

// Percent-encodes every character but the unreserved ones, so a whole address with its '?', '&'
// and '=' fits inside one query value.
QString Escaped(const QString& address) {
    return QString::fromLatin1(QUrl::toPercentEncoding(address));
}

// What the site answers in place of a page it does not give the visitor.
Answer BlockAnswer(const QString& kind, const QString& address) {
    // Route also answers the targets of these redirects: the login host sets the cookie, the check
    // path shows the slider page, and the err host answers its page.
    if (kind == u"signin")
        return Redirect(QStringLiteral("http://login.taobao.com/member/login.jhtml?redirectURL=") + Escaped(address));
    if (kind == u"signin-page")
        return Page(nullptr, kSignInPage.arg(Escaped(address)));
    // The body is a JSON text wrapped in a call, "5(...)", served with the JSON content type.
    if (kind == u"robot-data")
        return Json(QStringLiteral("5({\"api\":\"mtop.taobao.pcdetail.data.get\",\"ret\":[\"FAIL_SYS_USER_VALIDATE\","
                                   "\"RGV587_ERROR::SM::哎哟喂,被挤爆啦,请稍后重试\"],\"data\":{\"url\":\"http://item.taobao.com/"
                                   "_____tmd_____/punish?x5secdata=xd1&x5step=2&action=captchascene&pureCaptcha=\"}})"));
    if (kind == u"gone")
        return Redirect(QStringLiteral("http://err.taobao.com/error1.html?noitem=1"));
    if (kind == u"slider-page")
        return Page(nullptr, kSliderPage);
    // "slider" and "robot": to the check
    return Redirect(QStringLiteral("http://item.taobao.com/_____tmd_____/punish?x5secdata=xd1&x5step=2&native=0&redirect=") + Escaped(address));
}

} // namespace

// The order of the tests matters: the login host, the check path on any host, the error and home
// hosts, LaterRoute, the older search, item and offer pages, descriptions, video, pictures, and
// finally the shops' own hosts. Anything else is a 404. Only the host is lowercased; the path is
// compared as sent.
Answer Route(const Catalogue& catalogue, const QString& host, const QString& path, const QString& query, bool signedIn) {
    const QString lowerHost = host.toLower();
    const QString address = QStringLiteral("http://") + lowerHost + path + (query.isEmpty() ? QString() : u'?' + query);
    if (lowerHost == QLatin1String("login.taobao.com"))
        return SignInAnswer(kSignInPage.arg(Escaped(address))); // the sign-in: the cookie that lifts the blocks
    if (path.startsWith(QLatin1String("/_____tmd_____/punish"))) {
        // This is a plain substring test on the whole query.
        if (query.contains(QLatin1String("pass=1")))
            return SignInAnswer(kSliderPage); // the check passed: the same cookie as a sign-in
        return Page(nullptr, kSliderPage);
    }
    if (lowerHost == QLatin1String("err.taobao.com"))
        return Page(nullptr, QStringLiteral("<html><body>很抱歉，您查看的宝贝不存在，可能已下架或者被转移。</body></html>"));
    if (lowerHost == QLatin1String("www.taobao.com"))
        return Page(nullptr, HomePage());
    Answer later;
    if (LaterRoute(catalogue, lowerHost, path, query, later))
        return later;
    // The older search skips only 1688 shops, so every other kind is searched. Unlike FoundItems,
    // an empty word list finds nothing here. The page size is fixed at 8, and the page is served
    // as GBK.
    if (lowerHost == QLatin1String("s.taobao.com") && path.startsWith(QLatin1String("/search"))) {
        const QStringList words = SearchWords(query).split(u' ', Qt::SkipEmptyParts);
        QList<Item> found;
        for (const Shop& shop : catalogue.shops) {
            if (shop.kind == QLatin1String("1688"))
                continue;
            for (const Item& item : shop.items) {
                bool all = !words.isEmpty();
                for (const QString& word : words)
                    all = all && item.name.contains(word, Qt::CaseInsensitive);
                if (all)
                    found.append(item);
            }
        }
        return Page(nullptr, SearchPage(found, words.join(u' '), PageNumber(query), 8));
    }
    const Shop* shop = nullptr;
    const Item* item = nullptr;
    if ((lowerHost == QLatin1String("item.taobao.com") || lowerHost == QLatin1String("detail.tmall.com")) &&
        path == QLatin1String("/item.htm")) {
        // item.taobao.com looks up the taobao kind, which also accepts tmall shops;
        // detail.tmall.com accepts tmall shops only.
        const QString kind = lowerHost.startsWith(QLatin1String("item")) ? QStringLiteral("taobao") : QStringLiteral("tmall");
        if (!FindItem(catalogue, kind, LastValue(query, QStringLiteral("id")), &shop, &item))
            return NotFound();
        // "gone" blocks even signed-in visitors. Any other non-empty answer except "token-empty"
        // blocks only visitors who are not signed in. "token-empty" serves the page with tokenOnce
        // set, and the plain side turns that into a single token failure per address.
        if (item->answer == u"gone" || (!item->answer.isEmpty() && item->answer != u"token-empty" && !signedIn))
            return BlockAnswer(item->answer, address);
        Answer page = Page(shop, ItemPage(*shop, *item));
        page.tokenOnce = item->answer == u"token-empty";
        return page;
    }
    if (lowerHost == QLatin1String("detail.1688.com") && path.startsWith(QLatin1String("/offer/"))) {
        // "/offer/123.html" gives mid(7) "123.html", and the chop leaves "123"; without ".html"
        // nothing is chopped.
        QString id = path.mid(7);
        id.chop(id.endsWith(QLatin1String(".html")) ? 5 : 0);
        if (!FindItem(catalogue, QStringLiteral("1688"), id, &shop, &item))
            return NotFound();
        return Page(shop, OfferPage(*shop, *item));
    }
    if (lowerHost == QLatin1String("meal.taobao.com") && path == QLatin1String("/item.htm")) {
        if (!FindItem(catalogue, QStringLiteral("taobao"), LastValue(query, QStringLiteral("id")), &shop, &item))
            return NotFound();
        return Page(shop, ItemPage(*shop, *item, true));
    }
    if (lowerHost == QLatin1String("dsc.taobaocdn.com") || lowerHost == QLatin1String("desc.1688.com") ||
        lowerHost == QLatin1String("dscnew.taobao.com")) {
        // Only desc.1688.com starts with "desc". There the id is everything after the leading
        // slash up to the first dot, so "/123.html" gives "123". On the other two hosts it is the
        // second-to-last path segment.
        const bool offer = lowerHost.startsWith(QLatin1String("desc"));
        QString id = offer ? path.mid(1).section(u'.', 0, 0) : path.section(u'/', -2, -2);
        if (!FindAnyItem(catalogue, id, &shop, &item))
            return NotFound();
        // A non-zero descriptionStatus becomes the HTTP status of an error page, in place of the
        // description.
        if (item->descriptionStatus != 0) {
            Answer failed = Page(shop, QStringLiteral("<html><body>Service Unavailable</body></html>"));
            failed.status = item->descriptionStatus;
            return failed;
        }
        return Page(shop, DescriptionPage(*item, offer));
    }
    if (lowerHost == QLatin1String("market.m.taobao.com") && path.startsWith(QLatin1String("/app/detail-project/desc/"))) {
        if (!FindItem(catalogue, QStringLiteral("taobao"), LastValue(query, QStringLiteral("id")), &shop, &item))
            return NotFound();
        return Utf8Page(LazyDescriptionPage(*item));
    }
    if (lowerHost == QLatin1String("cloud.video.taobao.com")) {
        // The id is the last segment up to its first dot, so "/x/55.mp4" gives "55". Items without
        // videoKB get a 404.
        const QString id = path.section(u'/', -1).section(u'.', 0, 0);
        if (!FindAnyItem(catalogue, id, &shop, &item) || item->videoKB <= 0)
            return NotFound();
        Answer video;
        video.contentType = "video/mp4";
        video.body = VideoBytes(item->videoKB * 1024);
        return video;
    }
    // This is a suffix test, so every host ending in alicdn.com lands here.
    if (lowerHost.endsWith(QLatin1String("alicdn.com"))) {
        QString id;
        int n = 0;
        bool description = false;
        // Covers are served as picture 0 and are not checked against the picture counts or against
        // pictureAnswer.
        if (path.section(u'/', -1).startsWith(QLatin1String("cover."))) { // a list page's cover
            id = path.section(u'/', -2, -2);
            if (!FindAnyItem(catalogue, id, &shop, &item))
                return NotFound();
            return Picture(*item, 0, false);
        }
        const QString file = path.section(u'/', -1);
        if (file.startsWith(u'o')) { // an option's picture
            id = path.section(u'/', -2, -2);
            if (!FindAnyItem(catalogue, id, &shop, &item))
                return NotFound();
            // "o3.jpg" becomes picture 503. Option pictures are not checked against the counts or
            // the blocks either.
            return Picture(*item, 500 + file.mid(1).section(u'.', 0, 0).toInt(), false);
        }
        if (!ParsePicturePath(path, &id, &n, &description) || !FindAnyItem(catalogue, id, &shop, &item))
            return NotFound();
        // A number beyond the item's gallery or description count is a 404, and html404Pictures
        // makes every numbered picture a 404.
        if (n > (description ? item->descriptionPictures : item->pictures) || item->html404Pictures)
            return NotFound();
        // On these hosts a visitor also counts as signed in once m_signInSeen is set by the
        // handlers.
        if (!item->pictureAnswer.isEmpty() && !signedIn)
            return BlockAnswer(item->pictureAnswer, address);
        return Picture(*item, n, description);
    }
    shop = ShopByHost(catalogue, lowerHost);
    if (!shop)
        return NotFound();
    // "refuse" resets the connection before any other test, even for signed-in visitors.
    if (shop->block == u"refuse") {
        Answer refused;
        refused.reset = true;
        return refused;
    }
    // Only the page equal to blockPage is blocked. With blockPage 1, a request without pageNum is
    // blocked, because it counts as page 1.
    if (!shop->block.isEmpty() && !signedIn && PageNumber(query) == shop->blockPage)
        return BlockAnswer(shop->block, address);
    // 1688 shop hosts have only an offer list and a page naming the company.
    if (shop->kind == QLatin1String("1688")) {
        if (path.startsWith(QLatin1String("/page/offerlist")))
            return Page(shop, OfferListPage(*shop, PageNumber(query)));
        return Page(shop, QStringLiteral("<html><body>%1</body></html>").arg(shop->company));
    }
    // Paths not matched here for a 2023 shop fall through to the listing tests below.
    if (shop->era == QLatin1String("2023")) { // built by script: a skeleton, and the data call it makes
        if (path.startsWith(QLatin1String("/h5/mtop.taobao.shop.simple.item.fetch")))
            return Json(ShopItemsAnswer(*shop, std::max(1, LastValue(query, QStringLiteral("pageNo")).toInt())));
        if (path == QLatin1String("/") || path.startsWith(QLatin1String("/search")) || path.startsWith(QLatin1String("/category")))
            return Utf8Page(ScriptShopSkeleton(*shop));
    }
    // For shops of other eras only "/category-" with the dash lists items, and the root lists only
    // with "search=y".
    const bool listing = (path == QLatin1String("/") && query.contains(QLatin1String("search=y"))) ||
                         path.startsWith(QLatin1String("/search")) || path.startsWith(QLatin1String("/category-"));
    if (listing)
        return Page(shop, ShopListPage(*shop, PageNumber(query)));
    // Any other path on a shop host gets a page titled with the shop's nick.
    return Page(shop, QStringLiteral("<html><head><title>%1</title></head><body>%1</body></html>").arg(shop->nick));
}

// The catalogue is moved in and read by both listeners' threads afterwards.
MarketSim::MarketSim(Catalogue catalogue) : m_catalogue(std::move(catalogue)) {}

MarketSim::~MarketSim() {
    // Stopping here joins the TLS thread before the members its handler uses are destroyed.
    Stop();
}

// The https side: a TLS listener on a port of its own that the CONNECT tunnels of the proxy side
// lead to, with a certificate for the marketplace's hosts made at start.
namespace {

// A page or a data answer, not a picture or a video: what --page-delay holds back.
bool IsPage(const Answer& answer) {
    // Anything not typed image/ or video/ counts as a page, so JSON, redirects and 404 pages are
    // delayed too.
    return !answer.contentType.startsWith("image/") && !answer.contentType.startsWith("video/");
}

// Every host the marketplace answers for, as the certificate's names: the sites' own and their
// sub-sites (a wildcard covers one label only), the short links, and each shop's host.
QString CertificateHosts(const Catalogue& catalogue) {
    // The result has the form "DNS:a,DNS:b", as openssl's subjectAltName takes it. A shop host is
    // added unless it is already listed word for word, even when a wildcard covers it.
    QStringList hosts = {"*.alicdn.com", "*.taobao.com", "*.m.taobao.com", "*.tmall.com", "*.m.tmall.com",
                         "*.1688.com", "*.m.1688.com", "*.taobaocdn.com", "*.tmall.hk", "*.tb.cn",
                         "taobao.com", "tmall.com", "1688.com", "tb.cn", "tmall.hk"};
    for (const Shop& shop : catalogue.shops) {
        if (!hosts.contains(shop.host))
            hosts << shop.host;
    }
    QStringList names;
    for (const QString& host : hosts)
        names << QStringLiteral("DNS:") + host;
    return names.join(u',');
}

} // namespace

bool MarketSim::StartTls() {
    // The key and the certificate live in a temporary directory that is removed along with
    // m_tlsDir.
    m_tlsDir = std::make_unique<QTemporaryDir>();
    const QString key = m_tlsDir->filePath(QStringLiteral("key.pem"));
    m_caFile = m_tlsDir->filePath(QStringLiteral("cert.pem"));
    // The certificate is a self-signed P-256 one, valid for 2 days, with an unencrypted key. It
    // serves both as the server's certificate and as the authority file that caFile returns. The
    // paths are single-quoted for the shell, and all output is discarded.
    const QString make = QStringLiteral("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
                                        "-subj /CN=market-sim -addext subjectAltName=") + CertificateHosts(m_catalogue) +
                         QStringLiteral(" -keyout '") +
                         key + QStringLiteral("' -out '") + m_caFile + QStringLiteral("' > /dev/null 2>&1");
    // A non-zero exit, for example when openssl cannot be run, makes StartTls fail before any
    // server exists.
    if (std::system(make.toLocal8Bit().constData()) != 0)
        return false;
    m_tls = std::make_unique<httplib::SSLServer>(m_caFile.toLocal8Bit().constData(), key.toLocal8Bit().constData());
    // The pattern matches every path, but only GET requests are registered.
    m_tls->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        // Every request that comes through a tunnel is counted here, once.
        ++m_requests;
        const QString host = QString::fromStdString(request.get_header_value("Host")).section(u':', 0, 0);
        // The address as sent: its query too (httplib's path has none).
        const QString target = QString::fromStdString(request.target);
        const qsizetype mark = target.indexOf(u'?');
        const QString path = mark < 0 ? target : target.left(mark);
        const QString query = mark < 0 ? QString() : target.mid(mark + 1);
        // The sign-in rule is the same as on the plain side.
        const bool signedIn = QString::fromStdString(request.get_header_value("Cookie")).contains(QString::fromLatin1(kSignedInCookie)) ||
                              (host.endsWith(QLatin1String("alicdn.com")) && m_signInSeen.load());
        const Answer answer = Route(m_catalogue, host, path, query, signedIn);
        // The delay sleeps on the TLS server's own worker thread.
        if (IsPage(answer) && m_catalogue.pageDelayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(m_catalogue.pageDelayMs));
        response.status = answer.status;
        if (!answer.location.isEmpty())
            response.set_header("Location", answer.location.toStdString());
        // Splitting on '\n' and trimming removes each line's '\r'; lines without a colon, such as
        // the empty one after the last CR LF, are skipped.
        for (const QByteArray& line : answer.headers.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                response.set_header(line.left(colon).trimmed().toStdString(), line.mid(colon + 1).trimmed().toStdString());
        }
        // Only the status, Location, the further headers, the body and the content type reach the
        // https response; the pacing, compression and failure flags take effect on the plain side
        // alone.
        response.set_content(answer.body.toStdString(), answer.contentType.toStdString());
    });
    // The listener binds to the loopback address on any free port, and a port of 0 or less means
    // the bind failed.
    m_tlsPort = m_tls->bind_to_any_port("127.0.0.1");
    if (m_tlsPort <= 0)
        return false;
    // The wait until the server runs lets tunnels opened right after Start find it listening.
    m_tlsThread = std::thread([this] { m_tls->listen_after_bind(); });
    while (!m_tls->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return true;
}

// Port 0 takes any free port; a port of 0 or less afterwards means ScriptedServer could not
// listen.
bool MarketSim::Start(int port) {
    m_server = std::make_unique<ScriptedServer>(port);
    if (m_server->port() <= 0) {
        m_server.reset();
        return false;
    }
    m_port = m_server->port();
    // On a TLS failure Stop discards the plain server too, so Start leaves nothing running.
    if (!StartTls()) { // every address may come over https
        Stop();
        return false;
    }
    // The handler is registered only after both listeners are up.
    m_server->on("*", [this](const ScriptedServer::Request& request) {
        // CONNECT requests are not counted here; the request that later travels through the tunnel
        // is counted by the TLS handler.
        if (request.method == "CONNECT") // an https address through the proxy: the TLS side answers
            return ScriptedServer::Script{ScriptedServer::Send("HTTP/1.1 200 Connection established\r\n\r\n"),
                                          ScriptedServer::Tunnel(m_tlsPort)};
        ++m_requests;
        // Agents are keyed by user agent and language together, so the same agent with another
        // language is a new entry.
        const QString agent = QString::fromUtf8(request.header("User-Agent")) + QStringLiteral(" | ") +
                              QString::fromUtf8(request.header("Accept-Language"));
        bool newAgent = false;
        {
            // Only the check and the insert happen under the lock; the callback runs outside it,
            // on the server's thread.
            const std::lock_guard<std::mutex> lock(m_agentLock);
            newAgent = !m_agents.contains(agent);
            if (newAgent)
                m_agents << agent;
        }
        if (newAgent && onNewAgent)
            onNewAgent(agent);
        // Through a proxy the target is the whole address; else the Host header names the site.
        QUrl url(QString::fromLatin1(request.target));
        QString host = url.host();
        if (host.isEmpty()) {
            host = QString::fromLatin1(request.header("Host")).section(u':', 0, 0);
            url = QUrl(QStringLiteral("http://x") + QString::fromLatin1(request.target));
        }
        // The sign-in's cookie is the marketplace's (.taobao.com): the picture hosts know the visitor
        // by a sign-in or check completed in a browser (its form sends "signed=1"), not by a fetch that
        // merely followed a redirect there.
        if ((host == QLatin1String("login.taobao.com") || url.path().startsWith(QLatin1String("/_____tmd_____/punish"))) &&
            url.query().contains(QLatin1String("signed=1")))
            m_signInSeen = true;
        const bool signedIn = request.header("Cookie").contains(kSignedInCookie) ||
                              (host.endsWith(QLatin1String("alicdn.com")) && m_signInSeen.load());
        // The path and query stay fully encoded, so SearchWords and the JSON route decode them
        // themselves.
        const Answer answer = Route(m_catalogue, host, url.path(QUrl::FullyEncoded), url.query(QUrl::FullyEncoded), signedIn);
        if (answer.reset)
            return ScriptedServer::Script{ScriptedServer::Reset()};
        // Compression needs both the answer's flag and a client that lists gzip.
        const bool gzip = answer.gzip && request.header("Accept-Encoding").contains("gzip");
        QByteArray headers = "Content-Type: " + answer.contentType + "\r\n";
        if (!answer.location.isEmpty())
            headers += "Location: " + answer.location + "\r\n";
        headers += answer.headers;
        // tokenOnce and failOnce share one set keyed by the full URL: the first request of an
        // address gets this token failure with its cookie, and later requests of that address get
        // the page.
        if (answer.tokenOnce) {
            const std::lock_guard<std::mutex> lock(m_failedLock);
            if (!m_failedOnce.contains(url.toString())) {
                m_failedOnce.insert(url.toString());
                return ScriptedServer::Reply(200, "mtopjsonp1({\"ret\":[\"FAIL_SYS_TOKEN_EMPTY::令牌为空\"],\"data\":{}})",
                                             "Content-Type: application/json\r\nSet-Cookie: _m_h5_tk=abc_1; Domain=.taobao.com; Path=/\r\n");
            }
        }
        if (gzip)
            headers += "Content-Encoding: gzip\r\n";
        // The first request of an address is reset and later ones are served; an address already
        // in the set from a token failure is not reset.
        if (answer.failOnce) {
            const std::lock_guard<std::mutex> lock(m_failedLock);
            if (!m_failedOnce.contains(url.toString())) {
                m_failedOnce.insert(url.toString());
                return ScriptedServer::Script{ScriptedServer::Reset()};
            }
        }
        const QByteArray body = gzip ? Deflate(answer.body) : answer.body;
        // A page's time at the site before its first byte.
        ScriptedServer::Script script;
        // The delay is the first step of the script, ahead of any byte of the answer.
        if (IsPage(answer) && m_catalogue.pageDelayMs > 0)
            script.push_back(ScriptedServer::Sleep(m_catalogue.pageDelayMs));
        // Answers that are neither slow nor without a length go out as a single Reply after any
        // delay.
        if (!answer.noLength && answer.slowMs == 0) {
            for (const ScriptedServer::Step& step : ScriptedServer::Reply(answer.status, body, headers))
                script.push_back(step);
            return script;
        }
        // Slow pictures come in pieces; pictures without a length end with the connection.
        const QByteArray head = "HTTP/1.1 200 OK\r\n" + headers +
                                (answer.noLength ? QByteArray("Connection: close\r\n")
                                                 : "Content-Length: " + QByteArray::number(body.size()) + "\r\n") +
                                "\r\n";
        script.push_back(ScriptedServer::Send(head));
        // A body of 40000 bytes goes out in pieces starting at 0, 16384 and 32768: three sends
        // with two pauses between them.
        constexpr int kPiece = 16 * 1024;
        for (qsizetype at = 0; at < body.size(); at += kPiece) {
            // There is no pause before the first piece, so a slow picture's headers and first
            // piece leave at once.
            if (answer.slowMs > 0 && at > 0)
                script.push_back(ScriptedServer::Sleep(answer.slowMs));
            script.push_back(ScriptedServer::Send(body.mid(at, kPiece)));
        }
        // Closing after the last piece is what ends a body sent without Content-Length.
        if (answer.noLength)
            script.push_back(ScriptedServer::Close());
        return script;
    });
    return true;
}

QStringList MarketSim::seenAgents() const {
    const std::lock_guard<std::mutex> lock(m_agentLock);
    // A copy is taken under the lock, so callers on any thread get a stable list.
    return m_agents;
}

void MarketSim::Stop() {
    // The plain server goes first, so no new tunnels reach the TLS side while it shuts down.
    m_server.reset();
    if (m_tls) {
        // stop ends listen_after_bind on the TLS thread, which lets the join return.
        m_tls->stop();
        if (m_tlsThread.joinable())
            m_tlsThread.join();
        m_tls.reset();
    }
}

} // namespace sim
