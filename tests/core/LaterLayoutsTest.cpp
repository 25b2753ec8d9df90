// The item and offer pages of 2018 to now: the parsers' tables, and downloads of each kind from
// market-sim.
#include "MarketSim.h"
#include "RecordingPort.h"
#include "TestDir.h"
#include "commands/Download.h"
#include "commands/GetAlbums.h"
#include "http/URLSource2.h"
#include "market/ChangeSource.h"
#include "market/ItemReaders.h"
#include "market/LaterLayouts.h"
#include "text/StringCtrl.h"
#include "session/ControlIds.h"
#include "session/VantrelState.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

const QString kPic = QStringLiteral("//img.alicdn.com/imgextra/i4/134583372/O1CN01a_!!134583372");

} // namespace

// Each case appends an extension and then size, quality and WebP suffixes to the same base. The
// expected full-size form drops everything after the first extension and gives a protocol-relative
// address "http:". For example, kPic + ".png_110x10000Q75.jpg_.webp" gives "http:" + kPic +
// ".png". An https address keeps its scheme, and an underscore inside the file name is not taken
// for a suffix.
TEST(LaterLayouts, FullSizePictures) {
    const struct {
        QString address, full;
    } cases[] = {
        {kPic + ".jpg_50x50.jpg", "http:" + kPic + ".jpg"},
        {kPic + ".jpg_50x50.jpg_.webp", "http:" + kPic + ".jpg"},
        {kPic + ".jpg_60x60q90.jpg", "http:" + kPic + ".jpg"},
        {kPic + ".png_110x10000Q75.jpg_.webp", "http:" + kPic + ".png"},
        {"https://cbu01.alicdn.com/img/ibank/O1CN01x.jpg", "https://cbu01.alicdn.com/img/ibank/O1CN01x.jpg"},
        {"https://cbu01.alicdn.com/img/ibank/O1CN01x.jpg_.webp", "https://cbu01.alicdn.com/img/ibank/O1CN01x.jpg"},
        {"//img.alicdn.com/b_1.jpg", "http://img.alicdn.com/b_1.jpg"}, // an underscore of the name stays
    };
    // The streamed address names the failing case, because the loop runs every row under one test.
    for (const auto& c : cases)
        EXPECT_EQ(later::FullSizePicture(c.address), c.full) << c.address.toStdString();
    // The first two inputs are variants of one picture and collapse into a single entry, so three
    // addresses give two, in order of first appearance.
    EXPECT_EQ(later::FullSizePictures({kPic + ".jpg_50x50.jpg", kPic + ".jpg_50x50.jpg_.webp", "//a/2.jpg_50x50.jpg"}),
              QStringList({"http:" + kPic + ".jpg", "http://a/2.jpg"}));
}

// Each item reader on its own layout, and what it leaves to the others.
TEST(LaterLayouts, ItemReadersTable) {
    // The first picture appears twice, once sized and once as WebP. The second has a placeholder
    // src with the real address in data-src. The expected list takes data-src over the placeholder
    // and keeps each picture once.
    const QString strip = "<ul id=\"J_UlThumb\"><li><img src=\"//a/1.jpg_50x50.jpg\"><img src=\"//a/1.jpg_50x50.jpg_.webp\"></li>"
                          "<li><img src=\"//assets.alicdn.com/s.gif\" data-src=\"//a/2.jpg_60x60q90.jpg\"></li></ul>";
    // A descUrl inside TShop.Setup is what lets a thumbnail-strip page count as a later page.
    // Without it, the strip reader declines the page, as the second case shows.
    const QString laterDescription = "<script>TShop.Setup({\"api\":{\"descUrl\":\"//dscnew.taobao.com/i1/7/desc.js\"}});</script>";
    // The gallery class carries a generated suffix after "PicGallery--thumbnails--". The readers
    // must match on the prefix, and the page-rendering test uses a different suffix.
    const QString gallery = "<div><ul class=\"PicGallery--thumbnails--1cEhJzK\"><li><img src=\"//img.alicdn.com/x/1.jpg_110x10000Q75.jpg_.webp\"></li>"
                            "<li><img src=\"//img.alicdn.com/x/2.jpg_60x60q50.jpg_.webp\"></li></ul></div>";
    const struct {
        const char* what;
        // Every reader shares one signature: page text, the page's own address for resolving
        // relative links, and the page to fill. The returned bool says whether the reader took the
        // page.
        bool (*read)(const QString&, const QString&, ItemPage&);
        QString page;
        QStringList pictures; // empty: the reader does not read the page
        QString description;
    } cases[] = {
        {"strip with WebP variants and sizes", ReadThumbStripItem, strip + laterDescription, {"http://a/1.jpg", "http://a/2.jpg"},
         "//dscnew.taobao.com/i1/7/desc.js"},
        {"strip without a later description: an older page", ReadThumbStripItem, strip, {}, ""},
        {"auctionImages of g_config",
         ReadAuctionImagesItem,
         "<script>var g_config = { idata: { item: { descUrl: location.protocol==='http:' ? '//dscnew.taobao.com/i1/8/d' : "
         "'//descnew.taobao.com/x', auctionImages    : [\"//gd4.alicdn.com/imgextra/i4/1.jpg\",\"//gd2.alicdn.com/imgextra/i2/2.jpg\"] } } };</script>",
         {"http://gd4.alicdn.com/imgextra/i4/1.jpg", "http://gd2.alicdn.com/imgextra/i2/2.jpg"},
         "//dscnew.taobao.com/i1/8/d"},
        {"auctionImages of another object are not the item's", ReadAuctionImagesItem,
         "<script>var recommended = {auctionImages: [\"//gd4.alicdn.com/other.jpg\"]}; var g_config = {idata: {}};</script>", {}, ""},
        {"rendered gallery", ReadRenderedGalleryItem, gallery, {"http://img.alicdn.com/x/1.jpg", "http://img.alicdn.com/x/2.jpg"}, ""},
        {"first list of marketplace pictures", ReadPictureListItem,
         "<ul><li><img src=\"/logo.png\"></li></ul><ol><li><img src=\"https://img.alicdn.com/y/1.jpg_q50.jpg\"></li>"
         "<li><img src=\"https://img.alicdn.com/y/2.jpg\"></li></ol>",
         {"https://img.alicdn.com/y/1.jpg", "https://img.alicdn.com/y/2.jpg"}, ""},
        {"nothing", ReadRenderedGalleryItem, "<html><body>登录</body></html>", {}, ""},
    };
    for (const auto& c : cases) {
        ItemPage read;
        // A reader's result must equal whether the case expects pictures. An empty expected list
        // therefore doubles as "this reader declines this page".
        EXPECT_EQ(c.read(c.page, QString(), read), !c.pictures.isEmpty()) << c.what;
        // Fields are compared only for accepted pages; what a declining reader leaves in the
        // output is not checked.
        if (c.pictures.isEmpty())
            continue;
        EXPECT_EQ(read.mainPictures, c.pictures) << c.what;
        // The rendered-gallery and marketplace-list readers are expected to leave the description
        // address empty, since their pages carry none.
        EXPECT_EQ(read.descriptionAddress, c.description) << c.what;
    }

    // A rendered gallery: relative addresses resolved against the page, data: in any case and after
    // blanks and the known placeholders passed by, a real .gif main picture kept.
    const QString placeholders = "<ul class=\"PicGallery--thumbnails--1cEhJzK\">"
                                 "<li><img src=\"/imgextra/1.jpg_110x10000Q75.jpg_.webp\"></li>"
                                 "<li><img src=\" DATA:image/gif;base64,R0lGOD\"></li>"
                                 "<li><img src=\"//g.alicdn.com/spaceball.gif\"></li>"
                                 "<li><img src=\"//img.alicdn.com/pixel.png\" width=\"1\" height=\"1\"></li>"
                                 "<li><img src=\"//img.alicdn.com/x/moving.gif\"></li></ul>";
    ItemPage read;
    ASSERT_TRUE(ReadRenderedGalleryItem(placeholders, QStringLiteral("https://item.taobao.com/item.htm?id=1"), read));
    EXPECT_EQ(read.mainPictures, QStringList({"https://item.taobao.com/imgextra/1.jpg", "http://img.alicdn.com/x/moving.gif"}));

    // Through the table: a plain page needs a mark of the later layouts; a strip without a later
    // description is no later page at all; a rendered one is read as it shows.
    ItemPage table;
    // The third argument says whether the page was rendered. The same gallery is refused as a
    // plain page and accepted as a rendered one. A strip without a later description beside it
    // makes even a rendered page count as an older one.
    EXPECT_FALSE(ReadLaterItemPage(gallery, QString(), false, table));
    EXPECT_TRUE(ReadLaterItemPage(gallery, QString(), true, table));
    EXPECT_FALSE(ReadLaterItemPage(strip + gallery, QString(), true, table));
    EXPECT_TRUE(ReadLaterItemPage(strip + laterDescription, QString(), false, table));
    // The last call succeeded through the strip reader, so the pictures are those of the strip
    // case above.
    EXPECT_EQ(table.mainPictures, QStringList({"http://a/1.jpg", "http://a/2.jpg"}));
}

TEST(LaterLayouts, DescriptionAddressesAndOfferData) {
    // Of the two addresses in the protocol test, the one for plain http is taken. Percent escapes
    // stay as written, not decoded.
    EXPECT_EQ(later::DescriptionAddress(
                  "descUrl: location.protocol==='http:' ? '//dscnew.taobao.com/i1/5/desc%7Cvar%5Edesc' : '//descnew.taobao.com/x'"),
              "//dscnew.taobao.com/i1/5/desc%7Cvar%5Edesc");
    // The JSON form ends at the closing quote, so the following "x" key is not taken in.
    EXPECT_EQ(later::DescriptionAddress("{\"descUrl\":\"//dscnew.taobao.com/i2/6/desc.js\",\"x\":1}"), "//dscnew.taobao.com/i2/6/desc.js");
    EXPECT_EQ(later::DescriptionAddress("{\"descUrl\":\"https://desc.alicdn.com/i7/7\"}"), "https://desc.alicdn.com/i7/7");
    // An older description address without a descUrl key gives nothing, which leaves it to the
    // older layouts' readers.
    EXPECT_TRUE(later::DescriptionAddress("//dsc.taobaocdn.com/old").isEmpty());

    const QString data = "<script>window.__INIT_DATA={\"data\":{\"gallery\":{\"fields\":{\"offerImgList\":[\"https://cbu01.alicdn.com/img/ibank/O1.jpg\","
                         "\"https://cbu01.alicdn.com/img/ibank/O2.jpg\"]}}},\"globalData\":{\"companyName\":\"山东\\u67d0有限公司\","
                         "\"subject\":\"夏季 \\\"新款\\\" T恤\"}};</script>";
    ItemPage offer;
    ASSERT_TRUE(ReadOfferData(data, QString(), offer));
    EXPECT_EQ(offer.mainPictures, QStringList({"https://cbu01.alicdn.com/img/ibank/O1.jpg", "https://cbu01.alicdn.com/img/ibank/O2.jpg"}));
    EXPECT_EQ(OfferDataText(data, "companyName"), QStringLiteral("山东某有限公司"));
    EXPECT_EQ(OfferDataText(data, "subject"), QStringLiteral("夏季 \"新款\" T恤"));
    // A key in page text outside the offer's data is not the offer's.
    EXPECT_TRUE(OfferDataText("<script>var ad = {\"subject\":\"广告\"};</script>", "subject").isEmpty());
    ItemPage main;
    // A second data form holds the pictures as objects in mainImageList. Each object's
    // fullPathImageURI is taken, in list order.
    ASSERT_TRUE(ReadOfferData("<script>window.context = {\"result\":{\"mainImageList\":[{\"fullPathImageURI\":\"https://c/1.jpg\"},"
                              "{\"fullPathImageURI\":\"https://c/2.jpg\"}]}};</script>",
                              QString(), main));
    EXPECT_EQ(main.mainPictures, QStringList({"https://c/1.jpg", "https://c/2.jpg"}));
    ItemPage rendered;
    // Both gallery divs match, including the one with the extra "active" class. The first
    // address's "_.webp" suffix is trimmed to the .jpg.
    ASSERT_TRUE(ReadLaterOfferPage("<div class=\"od-gallery-img\"><img src=\"https://c/3.jpg_.webp\"></div>"
                                   "<div class=\"od-gallery-img active\"><img src=\"https://c/4.jpg\"></div>",
                                   QString(), rendered));
    EXPECT_EQ(rendered.mainPictures, QStringList({"https://c/3.jpg", "https://c/4.jpg"}));
}

// When the rendered page is read: after a plain page that gave nothing (with the layout message only
// after that last try), never after one that gave pictures, and always when the user asked for it.
TEST(LaterLayouts, WhenPagesAreRendered) {
    // The page is encoded as GBK to match the charset the fake server declares below. A
    // dsc.taobaocdn.com script and a J_UlThumb strip make it an older layout that a plain read
    // fully serves.
    const QByteArray oldPage = UnicodeToGbk(QStringLiteral(
        "<script>TB.loadScript('//dsc.taobaocdn.com/d/1.js');</script><ul id=\"J_UlThumb\"><img src=\"//a/1.jpg_60x60.jpg\"></ul>"));
    // Only an empty app container and a script, so a plain read finds no pictures and a render is
    // needed.
    const QByteArray scriptPage = "<html><body><div id=\"app\"></div><script>build()</script></body></html>";
    const QString renderedPage = QStringLiteral("<ul class=\"PicGallery--thumbnails--x\"><li><img src=\"//img.alicdn.com/r/1.jpg_60x60q50.jpg_.webp\"></li></ul>");
    const struct {
        const char* what;
        QByteArray plain;
        bool renderOption;
        bool rendererGivesPage;
        // renders counts addresses handed to the renderer, and messages counts messages shown to
        // the user.
        int renders;
        QStringList pictures;
        int messages;
    } cases[] = {
        {"an older page: plain only", oldPage, false, true, 0, {"http://a/1.jpg"}, 0},
        {"built by script: rendered after the plain try", scriptPage, false, true, 1, {"http://img.alicdn.com/r/1.jpg"}, 0},
        {"the option: rendered only", oldPage, true, true, 1, {"http://img.alicdn.com/r/1.jpg"}, 0},
        {"nothing either way: one message", scriptPage, false, false, 1, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestDir dir;
        VantrelState state;
        RecordingPort port;
        state.ProgramDir = dir.path();
        // The save flags below are written to the save set whose index equals this SiteNumber, so
        // the two must change together.
        state.SiteNumber = 11;
        ST_PERLISTRECORD album;
        album.strAddress = QStringLiteral("http://item.taobao.com/item.htm?id=1");
        state.Albums.AddAlbum(album);
        state.DownloadState = 1;
        // The comma expression makes the lambda return true after the assignment. Main pictures
        // only is set in every case; the render option is added per case.
        state.Settings.Change([&](ST_SOFTDATA& d) {
            return d.saveSets[11].wFlags = SAVE_MAIN_PICTURES_ONLY | (c.renderOption ? SAVE_RENDER_PAGES : 0), true;
        });
        // The renderer always fills in the rendered page, but reports success only when the case
        // says so. In the last case the page is therefore ignored and the message is expected.
        port.render = [&](const QString&, QString& html) {
            html = renderedPage;
            return c.rendererGivesPage;
        };
        const QByteArray plain = c.plain;
        // plain is captured by copy, so the fetch callback owns its body. Every request, whatever
        // its address, gets the same GBK-declared 200 response.
        ListContext context{state, port, [plain](ST_HTTPREQUEST&, ST_HTTPRESPONSE& response, int) {
                                response.strHeaders = QStringLiteral("HTTP/1.1 200 OK\r\ncharset=GBK\r\n\r\n");
                                response.body = plain;
                                return true;
                            }};
        QStringList pictures;
        GetAlbumPictures(context, 0, false, [&](const QString& address, const QString&, const QString&, PictureKind) { pictures << address; });
        EXPECT_EQ(pictures, c.pictures);
        // For the older page without the option there is no render at all. For the option, one
        // render is expected even though the plain page would have served.
        EXPECT_EQ(int(port.renderedAddresses.size()), c.renders);
        EXPECT_EQ(int(port.messages.size()), c.messages);
    }
}

namespace {

// SetUp builds a three-shop simulated market, starts it, and routes both http and https through it
// by the proxy variables and its CA file. It then points settings and the save folder into a fresh
// temporary directory. Each test fetches a list and then downloads it.
class LaterPages : public ::testing::Test {
protected:
    void SetUp() override {
        sim::Shop taobao;
        taobao.kind = "taobao";
        taobao.host = "later.taobao.com";
        taobao.nick = QStringLiteral("新店");
        taobao.crumbs = {QStringLiteral("首页")};
        const struct {
            const char* name;
            const char* strip;
        } items[] = {{"条带", "src"}, {"无条带", "none"}};
        // Ids are 91001 and 91002. The first item's pictures come from a strip, the second has
        // none. Each has three main pictures and one description picture of 2 KB.
        for (int i = 0; i < 2; ++i) {
            sim::Item item;
            item.id = QString::number(91001 + i);
            item.name = QString::fromUtf8(items[i].name);
            item.pictures = 3;
            item.descriptionPictures = 1;
            item.pictureKB = 2;
            item.era = "2020";
            item.strip = items[i].strip;
            taobao.items << item;
        }
        // The Tmall shop copies the Taobao shop's settings and first item, then takes its own
        // kind, host, name and id.
        sim::Shop tmall = taobao;
        tmall.kind = "tmall";
        tmall.host = "later.tmall.com";
        tmall.nick = QStringLiteral("新旗舰店");
        tmall.items.resize(1);
        tmall.items[0].id = "92001";
        tmall.items[0].name = QStringLiteral("天猫新款");
        // The 1688 shop is UTF-8 rather than the default charset and is named by company, not by
        // nick.
        sim::Shop offers;
        offers.kind = "1688";
        offers.host = "later.1688.com";
        offers.company = QStringLiteral("山东万特尔有限公司");
        offers.charset = "UTF-8";
        sim::Item offer;
        offer.id = "93001";
        offer.name = QStringLiteral("今日新款 批发");
        offer.pictures = 4;
        offer.era = "2026";
        offers.items << offer;
        catalogue.shops << taobao << tmall << offers;
        market = std::make_unique<sim::MarketSim>(catalogue);
        // A failed ASSERT in SetUp ends the test before its body runs, so no test talks to an
        // unstarted market.
        ASSERT_TRUE(market->Start());
        qputenv("http_proxy", market->address().toUtf8());
        qputenv("https_proxy", market->address().toUtf8());
        SetHttpCaFile(market->caFile()); // its https side
        state.ProgramDir = dir.path();
        state.Settings.SetPath(dir.path("soft.dat"));
        state.Settings.Load();
        state.Ready = 1;
        port.texts[ctl::SavePathBox] = dir.path("out");
    }
    // Resetting the proxies and the CA file keeps later tests in the same process from being sent
    // to this market after it is gone.
    void TearDown() override {
        qunsetenv("http_proxy");
        qunsetenv("https_proxy");
        SetHttpCaFile(QString());
    }

    // Emptying the albums first means the counts checked afterwards come from this address alone,
    // even when a test fetches twice.
    void FetchList(const QString& address) {
        port.texts[ctl::AddressBox] = address;
        state.Albums.EmptyAlbums();
        state.ListFetchState = 1;
        FetchAlbumList(state, port);
    }
    // Every album index is selected. The return value is what RunDownloadPass reports; here that
    // is picture files, since pic.wmz is not counted in 8 = 2 items × (3 main + 1 description).
    int DownloadAll() {
        port.selected.clear();
        for (int i = 0; i < state.Albums.size(); ++i)
            port.selected << i;
        state.DownloadState = 1;
        return RunDownloadPass(state, port);
    }
    // Only files are listed, sorted by name, so expected lists are written in name order.
    QStringList Files(const QString& folder) {
        return QDir(dir.path("out/") + folder).entryList(QDir::Files, QDir::Name);
    }

    // Members are destroyed in reverse order, so the port, state and market go before the
    // temporary directory they write into.
    TestDir dir;
    sim::Catalogue catalogue;
    std::unique_ptr<sim::MarketSim> market;
    VantrelState state;
    RecordingPort port;
};

} // namespace

TEST_F(LaterPages, TaobaoAndTmallItemsOf2020) {
    state.Settings.Change([](ST_SOFTDATA& d) { return d.saveSets[11].wFlags = 0, true; });
    FetchList("http://later.taobao.com/");
    ASSERT_EQ(state.Albums.size(), 2);
    // Two items of three main pictures and one description picture each give 8.
    EXPECT_EQ(DownloadAll(), 8);
    const QStringList expected = {"pic.wmz", "主图_1.jpg", "主图_2.jpg", "主图_3.jpg", "描述_1.jpg"};
    EXPECT_EQ(Files(QStringLiteral("新店/首页/条带")), expected); // each picture once, full size
    EXPECT_EQ(Files(QStringLiteral("新店/首页/无条带")), expected); // from auctionImages
    QFile picture(dir.path("out/新店/首页/条带/主图_2.jpg"));
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    // Item 91001's second picture is 2 KB plus 2 × 37 bytes, with seed 91001 × 31 + 2. These are
    // the bytes of the full-size picture, not of a thumbnail variant.
    EXPECT_EQ(picture.readAll(), sim::PictureBytes("jpg", 2048 + 2 * 37, 91001 * 31 + 2)); // the full-size one

    FetchList("http://later.tmall.com/");
    ASSERT_EQ(state.Albums.size(), 1);
    EXPECT_EQ(DownloadAll(), 4);
    EXPECT_EQ(Files(QStringLiteral("新旗舰店/首页/天猫新款")), expected);
    // Neither fetch nor download may raise a message to the user.
    EXPECT_TRUE(port.messages.isEmpty());
}

TEST_F(LaterPages, OfferOfToday) {
    // The list of one offer: named by its subject, in its company's folder; its https pictures
    // fetched over https.
    state.Settings.Change([](ST_SOFTDATA& d) { return d.saveSets[11].wFlags = 0, true; });
    // The address is set directly because SetUp left the album list empty. This offer page address
    // comes under the later.1688.com shop's simulation.
    port.texts[ctl::AddressBox] = "http://detail.1688.com/offer/93001.html";
    state.ListFetchState = 1;
    FetchAlbumList(state, port);
    ASSERT_EQ(state.Albums.size(), 1);
    EXPECT_EQ(state.Albums.at(0).strName, QStringLiteral("今日新款 批发"));
    // The list folder is the company name followed by a separator, and pictures go below it.
    EXPECT_EQ(state.ListFolderName, QStringLiteral("山东万特尔有限公司/"));
    EXPECT_TRUE(port.messages.isEmpty());
    EXPECT_EQ(DownloadAll(), 4);
    EXPECT_EQ(Files(QStringLiteral("山东万特尔有限公司/今日新款 批发")),
              QStringList({"pic.wmz", "主图_1.jpg", "主图_2.jpg", "主图_3.jpg", "主图_4.jpg"}));
    QFile picture(dir.path("out/山东万特尔有限公司/今日新款 批发/主图_4.jpg"));
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    // The expected size is 20 KB plus 4 × 37 bytes, with seed 93001 × 31 + 4, for the fourth
    // picture.
    EXPECT_EQ(picture.readAll(), sim::PictureBytes("jpg", 20 * 1024 + 4 * 37, 93001 * 31 + 4));
    QFile history(dir.path("out/山东万特尔有限公司/今日新款 批发/pic.wmz"));
    ASSERT_TRUE(history.open(QIODevice::ReadOnly));
    // The whole history file is read as UTF-16 code units, half as many as its bytes, and must
    // equal the first picture's address with its https scheme intact.
    const QByteArray first = history.readAll();
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(first.constData()), first.size() / 2),
              QStringLiteral("https://cbu01.alicdn.com/img/ibank/93001/1.jpg")); // https stays https
}

TEST(LaterLayouts, ManyUnclosedValuesCostOnePass) {
    // 60,000 unclosed "auctionImages:[" and then a good one: found, in one pass over the page (a pass
    // from each to the page's end would not end within the test's time).
    QString page;
    // Each repeat is 16 characters, so the page holds 960,000 characters before the good list.
    // Scanning from each opening bracket to the end would cover roughly 29 billion characters.
    for (int i = 0; i < 60000; ++i)
        page += QStringLiteral("auctionImages:[ ");
    page += QStringLiteral("<script>var g_config = {auctionImages : [\"//img.alicdn.com/a/1.jpg\"]};</script>");
    // The unclosed brackets close nothing; the good list is found after them.
    ItemPage read;
    // Unlike the earlier case where auctionImages sat in another object, this list is inside
    // g_config and is accepted.
    ASSERT_TRUE(ReadAuctionImagesItem(page, QString(), read));
    EXPECT_EQ(read.mainPictures, QStringList({"http://img.alicdn.com/a/1.jpg"}));
}

namespace {

// An item page of 2026 as served: thumbnails as WebP variants (the first the video's cover repeating
// main picture 1), the data built in a script variable that then becomes the context, a copy of the
// video entry in its https form elsewhere in the data.
const QString kPage2026 = QStringLiteral(
    "<div class=\"thumbnails\"><img src=\"https://img.alicdn.com/imgextra/i3/607305176/O1CN01a_!!607305176.heic_q50.jpg_.webp\">"
    "<img src=\"https://img.alicdn.com/imgextra/i3/607305176/O1CN01a_!!607305176.heic_q50.jpg_.webp\">"
    "<img src=\"https://img.alicdn.com/imgextra/i2/607305176/O1CN01b_!!607305176.jpg_q50.jpg_.webp\"></div>"
    "<script>var other = {\"loaderData\":{\"recommend\":{}}};</script>"
    "<script>!(function () {var a = window.__ICE_APP_CONTEXT__ || {};var b = {\"appName\":\"pcdetail\",\"loaderData\":{\"home\":{\"data\":{\"res\":{"
    "\"item\":{\"title\":\"2026春季新款 衬衫\",\"images\":[\"https://img.alicdn.com/imgextra/i3/607305176/O1CN01a_!!607305176.heic\","
    "\"https://img.alicdn.com/imgextra/i2/607305176/O1CN01b_!!607305176.jpg\",\"https://img.alicdn.com/imgextra/i1/607305176/O1CN01c_!!607305176.heic\"],"
    "\"videos\":[{\"url\":\"http://cloud.video.taobao.com/play/u/607305176/p/2/e/6/t/1/4411.mp4?appKey=38829\"}],"
    "\"pcADescUrl\":\"//market.m.taobao.com/app/detail-project/desc/index.html?id=7&descVersion=7.0&type=1&f=x&sellerType=C\"},"
    "\"componentsVO\":{\"headImageVO\":{\"videos\":[{\"url\":\"https://cloud.video.taobao.com/play/u/607305176/p/2/e/6/t/1/4411.mp4?appKey=38829\"}]}},"
    "\"skuBase\":{\"props\":[{\"name\":\"颜色\",\"values\":[{\"name\":\"杏色\",\"image\":\"https://gw.alicdn.com/bao/uploaded/i2/607305176/O1CN01o_!!607305176.heic\"},"
    "{\"name\":\"黑色\"}]}]}}}}}};for (var k in a) {b[k] = a[k]}window.__ICE_APP_CONTEXT__=b;})();</script>");

// The description as the browser draws it once the user scrolled, with a recommendation below it.
const QString kDrawnDescription = QStringLiteral(
    "<div id=\"imageTextInfo-content\" class=\"desc-root\"><div class=\"descV8-container\">"
    "<div class=\"descV8-singleImage\"><img data-src=\"https://img.alicdn.com/imgextra/i2/607305176/d1.jpg\" src=\"//g.alicdn.com/s.gif\" "
    "data-name=\"singleImage\" class=\"descV8-singleImage-image lazyload\"></div>"
    "<div class=\"descV8-singleImage\"><img data-src=\"//img.alicdn.com/imgextra/i2/607305176/d2.jpg\" src=\"//g.alicdn.com/s.gif\" "
    "class=\"descV8-singleImage-image lazyload\"></div></div></div>"
    "<div class=\"recommend\"><img src=\"https://img.alicdn.com/imgextra/i1/9/other.jpg\"></div>");

} // namespace

TEST(LaterLayouts, ItemPageOf2026) {
    const QString address = QStringLiteral("https://item.taobao.com/item.htm?id=7");
    ItemPage read;
    // Read as a plain page, the main pictures come from the context's item.images in list order,
    // .heic names unchanged. The thumbnails' repeated cover and their WebP suffixes play no part.
    ASSERT_TRUE(ReadLaterItemPage(kPage2026, address, false, read));
    EXPECT_EQ(read.mainPictures, QStringList({"https://img.alicdn.com/imgextra/i3/607305176/O1CN01a_!!607305176.heic",
                                              "https://img.alicdn.com/imgextra/i2/607305176/O1CN01b_!!607305176.jpg",
                                              "https://img.alicdn.com/imgextra/i1/607305176/O1CN01c_!!607305176.heic"}));
    // Only the colour value with an image is expected as an option; the value without one gives
    // none.
    ASSERT_EQ(read.options.size(), 1);
    // The option's name joins property and value with an underscore.
    EXPECT_EQ(OptionNameText(read.options[0].prop, read.options[0].value), QStringLiteral("颜色_杏色"));
    EXPECT_EQ(read.options[0].picture, QStringLiteral("https://gw.alicdn.com/bao/uploaded/i2/607305176/O1CN01o_!!607305176.heic"));
    // The http copy from item.videos is taken, not the https copy under headImageVO.
    EXPECT_EQ(read.video, QStringLiteral("http://cloud.video.taobao.com/play/u/607305176/p/2/e/6/t/1/4411.mp4?appKey=38829"));
    EXPECT_TRUE(read.descriptionPictures.isEmpty());
    const QString description = QStringLiteral("//market.m.taobao.com/app/detail-project/desc/index.html?id=7&descVersion=7.0&type=1&f=x&sellerType=C");
    // The description address keeps its query string and its protocol-relative form as found.
    EXPECT_EQ(read.descriptionAddress, description);
    // A page read ahead asks for the same description page as the album collected.
    EXPECT_EQ(DescriptionToFetch(kPage2026, address, false), "http:" + description);

    // Drawn in the page: those are the description, and its address is not fetched.
    const QString drawnPage = kDrawnDescription + kPage2026;
    ItemPage drawn;
    // This time the page counts as rendered, so the drawn description block is read ahead of the
    // page data.
    ASSERT_TRUE(ReadLaterItemPage(drawnPage, address, true, drawn));
    // data-src is taken over the placeholder src, and the protocol-relative one gets "http:". The
    // recommendation picture outside the description root is left out.
    EXPECT_EQ(drawn.descriptionPictures, QStringList({"https://img.alicdn.com/imgextra/i2/607305176/d1.jpg",
                                                      "http://img.alicdn.com/imgextra/i2/607305176/d2.jpg"}));
    EXPECT_TRUE(drawn.descriptionAddress.isEmpty());
    // With the description drawn in the page, a page read ahead asks for nothing either.
    EXPECT_TRUE(DescriptionToFetch(drawnPage, address, true).isEmpty());

    // The older layouts' description addresses, as the album collected and a page read ahead see them.
    EXPECT_EQ(DescriptionToFetch("<script>TB.loadScript('//assets.alicdn.com/x.js');TB.loadScript('//dsc.taobaocdn.com/i1/5/desc.js');</script>",
                                 QString(), false),
              "http://dsc.taobaocdn.com/i1/5/desc.js");
    // The 1688 style keeps the description address in a data-tfs-url attribute, which is returned
    // unchanged because it already has a scheme.
    EXPECT_EQ(DescriptionToFetch("<html><div id=\"desc\" data-tfs-url=\"http://desc.1688.com/5.html\"></div>", QString(), false),
              "http://desc.1688.com/5.html");
}
