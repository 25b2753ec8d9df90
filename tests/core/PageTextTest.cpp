// Text from pages is data: it becomes no path, no destination the user did not ask for and no block,
// and no byte of it hides albums.
#include "MarketSim.h"
#include "RecordingPort.h"
#include "SimShops.h"
#include "TestDir.h"
#include "commands/Download.h"
#include "commands/GetAlbums.h"
#include "http/CookieJar.h"
#include "session/ControlIds.h"
#include "session/RunReport.h"
#include "session/VantrelState.h"

#include <QDir>
#include <QDirIterator>

#include <gtest/gtest.h>

namespace {

void FetchList(VantrelState& state, RecordingPort& port, const QString& address,
               const PageFetcher& fetch = FetchUrl) {
    port.texts[ctl::AddressBox] = address;
    port.messages.clear();
    state.Albums.EmptyAlbums();
    state.ListFetchState = 1;
    FetchAlbumList(state, port, fetch);
}

// Every file below the folder, relative to it.
QStringList FilesBelow(const QString& folder) {
    QStringList files;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

} // namespace

// Short links are followed hop by hop, at most five, only through short-link hosts to a marketplace
// page; anywhere else nothing is fetched and the message names where the link led.
TEST(PageText, ShortLinksLeadOnlyToTheMarketplace) {
    const QString elsewhere = QStringLiteral("这个短链接没有指向淘宝、天猫或1688的页面：");
    const struct {
        const char* what;
        const char* address;
        int requests;    // how many fetches the link cost
        QString message; // empty: none
    } cases[] = {
        {"a page naming an intranet address", "http://e.tb.cn/h.evil", 1,
         elsewhere + "http://intranet.example:8080/admin/delete?all=1"},
        {"a redirect to a local service", "http://m.tb.cn/h.local", 1, elsewhere + "http://127.0.0.1:6379/"},
        {"a link to itself", "http://m.tb.cn/h.loop", 5, elsewhere + "http://m.tb.cn/h.loop"},
        {"two hops to an item", "http://m.tb.cn/h.good", 2, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestDir dir;
        VantrelState state;
        RecordingPort port;
        state.ProgramDir = dir.path();
        state.Ready = 1;
        QStringList asked;
        const PageFetcher fetch = [&](ST_HTTPREQUEST& request, ST_HTTPRESPONSE& response, int options) {
            asked << request.strUrl;
            response = ST_HTTPRESPONSE();
            const auto redirect = [&](const char* to) {
                EXPECT_TRUE(options & FETCH_NOREDIRECT); // a short link's redirect is looked at, not followed
                response.nStatus = 302;
                response.strHeaders = QStringLiteral("HTTP/1.1 302 Found\r\nLocation: ") +
                                      QString::fromLatin1(to) + QStringLiteral("\r\n\r\n");
                return true;
            };
            if (request.strUrl == u"http://e.tb.cn/h.evil") {
                response.nStatus = 200;
                response.strHeaders = QStringLiteral("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n");
                response.body =
                    "<script>var url = 'http://intranet.example:8080/admin/delete?all=1';</script>";
                return true;
            }
            if (request.strUrl == u"http://m.tb.cn/h.local")
                return redirect("http://127.0.0.1:6379/");
            if (request.strUrl == u"http://m.tb.cn/h.loop")
                return redirect("/h.loop");
            if (request.strUrl == u"http://m.tb.cn/h.good")
                return redirect("https://e.tb.cn/h.next");
            if (request.strUrl == u"https://e.tb.cn/h.next")
                return redirect("https://item.taobao.com/item.htm?id=5&ut_sk=1");
            response.nStatus = 404; // the item page itself: not served here
            return false;
        };
        FetchList(state, port, QString::fromLatin1(c.address), fetch);
        const qsizetype linkRequests = std::count_if(
            asked.begin(), asked.end(), [](const QString& a) { return a.contains(QStringLiteral("tb.cn")); });
        EXPECT_EQ(linkRequests, c.requests);
        for (const QString& a : asked)
            EXPECT_TRUE(a.contains(QStringLiteral("tb.cn")) || a.contains(QStringLiteral("taobao.com")))
                << a.toStdString();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(asked.contains(QStringLiteral("https://item.taobao.com/item.htm?id=5")));
        } else {
            ASSERT_FALSE(port.messages.isEmpty());
            EXPECT_EQ(port.messages[0].text, c.message);
        }
    }
}

namespace {

class PageTextShop : public ::testing::Test {
  protected:
    void SetUp() override {
        QStringList names;
        for (int i = 1; i <= 14; ++i)
            names << QStringLiteral("宝贝%1").arg(i);
        names[1] = QStringLiteral("新款 FAIL_SYS_SESSION_EXPIRED RGV587_ERROR 款");
        names[12] =
            QStringLiteral("坏") + QChar(0) + QStringLiteral("名") + QChar(0x01) + QStringLiteral("字");
        sim::Shop shop = SmallShop("taobao", "text.taobao.com", QStringLiteral("文本店"), names, 66001, 5);
        shop.items[0].era = "today";
        shop.items[0].options = {
            {QStringLiteral("/an/absolute/path/written-by-page"), QStringLiteral("x"), true},
            {QStringLiteral("../.."), QStringLiteral(".."), true}};
        catalogue.shops << shop;
        ASSERT_TRUE(ServeForState(market, catalogue, state, dir));
        LoadCookieJar(dir.path());
        port.texts[ctl::SavePathBox] = dir.path("out");
    }
    void TearDown() override { qunsetenv("http_proxy"); }

    TestDir dir;
    sim::Catalogue catalogue;
    std::unique_ptr<sim::MarketSim> market;
    VantrelState state;
    RecordingPort port;
};

} // namespace

TEST_F(PageTextShop, NamesBlockWordsAndControlBytesAreData) {
    // Block words in a name block nothing; a zero byte in item 13 of 14 hides nothing after it.
    FetchList(state, port, QStringLiteral("http://text.taobao.com/"));
    ASSERT_EQ(state.Albums.size(), 14);
    EXPECT_EQ(state.Albums.at(1).strName, QStringLiteral("新款 FAIL_SYS_SESSION_EXPIRED RGV587_ERROR 款"));
    EXPECT_EQ(state.Albums.at(12).strName, QStringLiteral("坏名字"));
    EXPECT_EQ(state.Albums.at(13).strName, QStringLiteral("宝贝14"));
    EXPECT_EQ(state.Report->Block(), BlockKind::None);
    EXPECT_TRUE(port.messages.isEmpty());

    // Option names that look like paths are names: every file lands in the album's folder.
    state.Settings.Change([](ST_SOFTDATA& d) {
        return d.saveSets[11].wFlags = SAVE_SKU_PICTURES | SAVE_MAIN_PICTURES_ONLY, true;
    });
    port.selected = {0};
    state.DownloadState = 1;
    EXPECT_EQ(RunDownloadPass(state, port), 4);
    EXPECT_EQ(FilesBelow(dir.path("out")),
              QStringList({"文本店/宝贝1/_.jpg", "文本店/宝贝1/anabsolutepathwritten-by-page_x.jpg",
                           "文本店/宝贝1/pic.wmz", "文本店/宝贝1/主图_1.jpg", "文本店/宝贝1/主图_2.jpg"}));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/an/absolute/path/written-by-page_x.jpg")));
}

#include "market/ItemReaders.h"

// Pages built to exhaust the readers end with their outcome: nothing read, memory flat (one pass with
// a depth count; no entry per bracket) and time linear (a page of these sizes with a quadratic scan
// would not end within the test's time).
TEST(PageText, PagesOfBracketsAndListsAreReadInOnePass) {
    const QString brackets =
        QStringLiteral("<script>!(function () {var a = window.__ICE_APP_CONTEXT__ || {};var b = ") +
        QString(4 * 1024 * 1024, u'[') + QStringLiteral("</script>");
    const QString members = QStringLiteral("<script>var g_config = {") +
                            QStringLiteral("auctionImages:[ ").repeated(200000) + QStringLiteral("</script>");
    QString lists = QStringLiteral("<div>auctionImages</div>") +
                    QStringLiteral("<ul><li><img src=\"//img.alicdn.com/1.jpg\">").repeated(20000);
    const QString pages[] = {brackets, members, lists, QStringLiteral("g_config = {").repeated(100000)};
    for (const QString& page : pages) {
        ItemPage read;
        EXPECT_FALSE(ReadLaterItemPage(page, QString(), true, read)) << page.left(40).toStdString();
        EXPECT_TRUE(DescriptionToFetch(page, QString(), true).isEmpty());
    }
}
