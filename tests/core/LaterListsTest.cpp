// Get Albums on the list pages of 2018 to now, served by market-sim: each layout page after page,
// the ends of its paging, the address forms, several addresses in one list and their download.
#include "LaterListPages.h"
#include "MarketSim.h"
#include "RecordingPort.h"
#include "SimShops.h"
#include "TestDir.h"
#include "commands/Download.h"
#include "commands/GetAlbums.h"
#include "commands/RunMessages.h"
#include "text/PageJson.h"
#include "session/ControlIds.h"
#include "session/VantrelState.h"
#include "text/StoredTexts.h"

#include <QDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

sim::Shop Shop(const QString& kind, const QString& host, const QString& nick, const QStringList& names, int firstId) {
    return SmallShop(kind, host, nick, names, firstId, 3);
}

class LaterLists : public ::testing::Test {
protected:
    void SetUp() override {
        sim::Catalogue catalogue;
        catalogue.searchEra = QStringLiteral("2018");
        catalogue.searchPageSize = 3;
        catalogue.shops << Shop("taobao", "coats.taobao.com", "大衣店", {"羊毛大衣", "短大衣", "围巾", "长大衣", "风衣大衣"}, 81001)
                        << Shop("tmall", "coats.tmall.com", "大衣旗舰店", {"天猫大衣", "天猫大衣 新", "帽子", "大衣 三"}, 82001)
                        << Shop("1688", "coats.1688.com", "大衣厂", {"批发大衣", "批发 大衣 二", "批发 T恤", "批发大衣 四"}, 83001);
        sim::Shop script = Shop("taobao", "today.taobao.com", "今日店", {"今一", "今二", "今三", "今四", "今五"}, 84001);
        script.era = QStringLiteral("2023");
        script.pageSize = 2;
        catalogue.shops << script;
        ASSERT_TRUE(ServeForState(market, catalogue, state, dir));
    }
    void TearDown() override { qunsetenv("http_proxy"); }

    void Fetch(const QString& address, const PageFetcher& fetch = FetchUrl) {
        port.texts[ctl::AddressBox] = address;
        port.messages.clear();
        state.Albums.EmptyAlbums();
        state.ListFetchState = 1;
        state.ListPageKind = -1;
        FetchAlbumList(state, port, fetch);
    }
    QStringList Names() const { return AlbumNames(state); }

    TestDir dir;
    std::unique_ptr<sim::MarketSim> market;
    VantrelState state;
    RecordingPort port;
};

} // namespace

TEST_F(LaterLists, TaobaoSearchAndCategoryDataPageAfterPage) {
    for (const QString& address : {QStringLiteral("http://s.taobao.com/search?q=大衣"), QStringLiteral("http://s.taobao.com/list?q=%E5%A4%A7%E8%A1%A3&cat=16")}) {
        Fetch(address);
        // Three a page over three pages; the walk ends at the page's stated last page.
        EXPECT_EQ(Names(), QStringList({"羊毛大衣", "短大衣", "长大衣", "风衣大衣", "天猫大衣", "天猫大衣 新", "大衣 三"})) << address.toStdString();
        const ST_PERLISTRECORD tmall = state.Albums.at(4);
        EXPECT_EQ(tmall.strAddress, QStringLiteral("http://detail.tmall.com/item.htm?id=82001&ns=1#detail"));
        EXPECT_EQ(tmall.strCoverAddress, QStringLiteral("http://g-search3.alicdn.com/img/bao/uploaded/i4/82001/cover.jpg"));
        EXPECT_EQ(tmall.nSales, 10);
        EXPECT_EQ(state.ListFolderName, QStringLiteral("大衣/")) << "named by the search words";
        EXPECT_NE(state.ListPageKind.load(), 2);
        EXPECT_TRUE(port.messages.isEmpty());
        EXPECT_FALSE(QFile::exists(dir.path("taobao.tmp")));
    }
}

TEST_F(LaterLists, TmallAndOfferSearches) {
    Fetch(QStringLiteral("http://list.tmall.com/search_product.htm?q=%B4%F3%D2%C2")); // GBK, as Tmall escapes it
    EXPECT_EQ(Names(), QStringList({"天猫大衣", "天猫大衣 新", "大衣 三"}));
    EXPECT_EQ(state.Albums.at(2).strAddress, QStringLiteral("http://detail.tmall.com/item.htm?id=82004&skuId=3&user_id=9"));
    EXPECT_EQ(state.Albums.at(2).strCoverAddress, QStringLiteral("http://img.alicdn.com/bao/uploaded/i1/82004/cover.jpg"));
    EXPECT_EQ(state.ListFolderName, QStringLiteral("大衣/"));

    for (const QString& address : {QStringLiteral("http://p4psearch.1688.com/page.html?keywords=%E5%A4%A7%E8%A1%A3"),
                                   QStringLiteral("http://s.1688.com/selloffer/offer_search.htm?keywords=%B4%F3%D2%C2")}) {
        Fetch(address);
        EXPECT_EQ(Names(), QStringList({"批发大衣", "批发 大衣 二", "批发大衣 四"})) << address.toStdString();
        EXPECT_EQ(state.Albums.at(0).strAddress, QStringLiteral("http://detail.1688.com/offer/83001.html"));
        EXPECT_EQ(state.Albums.at(0).strCoverAddress, QStringLiteral("https://cbu01.alicdn.com/img/ibank/83001/cover.jpg"));
        EXPECT_EQ(state.ListPageKind.load(), 2);
        EXPECT_EQ(state.ListFolderName, QStringLiteral("大衣/"));
    }
}

TEST_F(LaterLists, AListThatRepeatsItsPageEnds) {
    // Every page answers with the first page and states 50 pages: the second adds nothing new.
    int fetches = 0;
    sim::Shop shop;
    sim::Item item;
    item.id = QStringLiteral("5");
    item.name = QStringLiteral("重复");
    QList<sim::Found> found;
    for (int i = 0; i < 50; ++i)
        found << sim::Found{shop, item};
    const QByteArray repeated = sim::TaobaoSearchDataPage(found, QStringLiteral("a"), 0, 1).toUtf8();
    Fetch(QStringLiteral("http://s.taobao.com/search?q=a"), [&](ST_HTTPREQUEST&, ST_HTTPRESPONSE& response, int) {
        ++fetches;
        response = ST_HTTPRESPONSE();
        response.strHeaders = QStringLiteral("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=UTF-8\r\n");
        response.body = repeated;
        return true;
    });
    EXPECT_EQ(Names(), QStringList({"重复"}));
    EXPECT_EQ(fetches, 3); // the home page, page 1, and page 2 that brought nothing new
}

TEST_F(LaterLists, ScriptBuiltShopReadRenderedWithItsData) {
    // The browser engine's stand-in: the skeleton as the engine leaves it, with the data the page's
    // script context holds for the page asked for.
    port.render = [&](const QString& address, QString& html) {
        const QString pageNo = QUrlQuery(QUrl(address)).queryItemValue(QStringLiteral("pageNo"));
        sim::Shop shop = Shop("taobao", "today.taobao.com", "今日店", {"今一", "今二", "今三", "今四", "今五"}, 84001);
        shop.pageSize = 2;
        html = QStringLiteral("<html><head><script>var g_config={nickName:'%E4%BB%8A%E6%97%A5%E5%BA%97',userId:'1'};</script></head>"
                              "<body><div id=\"root\"></div>") + page_json::kScriptContextMark +
               QStringLiteral("[{\"name\":\"__shopItems\",\"value\":") + sim::ShopItemsAnswer(shop, std::max(1, pageNo.toInt())) +
               QStringLiteral("}]</script></body></html>");
        return true;
    };
    Fetch(QStringLiteral("http://today.taobao.com/category.htm?search=y"));
    EXPECT_EQ(Names(), QStringList({"今一", "今二", "今三", "今四", "今五"}));
    EXPECT_EQ(state.Albums.at(4).strAddress, QStringLiteral("http://item.taobao.com/item.htm?id=84005"));
    EXPECT_EQ(state.ListFolderName, QStringLiteral("今日店/"));
    EXPECT_FALSE(QFile::exists(dir.path("taobao.tmp"))); // the rendered try read it: no layout to report
    // The plain page first, then rendered: its first page, then pages 2 and 3 by their key.
    ASSERT_EQ(port.renderedAddresses.size(), 3);
    EXPECT_TRUE(port.renderedAddresses[1].endsWith(QStringLiteral("category.htm?search=y&pageNo=2")));
    EXPECT_TRUE(port.renderedAddresses[2].endsWith(QStringLiteral("pageNo=3")));

    // From the shop's home address: every page too, the later ones from the shop's category list.
    port.renderedAddresses.clear();
    Fetch(QStringLiteral("http://today.taobao.com/"));
    EXPECT_EQ(Names(), QStringList({"今一", "今二", "今三", "今四", "今五"}));
    ASSERT_FALSE(port.renderedAddresses.isEmpty());
    EXPECT_EQ(port.renderedAddresses.last(), QStringLiteral("http://today.taobao.com/category.htm?search=y&pageNo=3"));
}

TEST_F(LaterLists, AddressFormsAndSeveralAddressesDownloadIntoTheirOwnFolders) {
    // A share text with a short link (redirect), a page-named short link, a phone address, a shop
    // without a scheme is https (not served here: no album, no message for it alone), a 1688 shop.
    Fetch(QStringLiteral("【淘宝】限时特惠 http://m.tb.cn/h.81002?tk=Qw1e 「短大衣」 点击链接直接打开\n"
                         "http://e.tb.cn/h.82001  http://detail.m.tmall.com/item.htm?id=82002\n"
                         "coats.taobao.com\thttp://coats.1688.com/"));
    EXPECT_EQ(Names(), QStringList({"短大衣", "天猫大衣", "天猫大衣 新", "批发大衣", "批发 大衣 二", "批发 T恤", "批发大衣 四"}));
    EXPECT_EQ(state.Albums.at(0).strAddress, QStringLiteral("http://item.taobao.com/item.htm?id=81002"));
    EXPECT_EQ(state.Albums.at(1).strAddress, QStringLiteral("http://detail.tmall.com/item.htm?id=82001"));
    EXPECT_TRUE(port.messages.isEmpty());
    EXPECT_EQ(port.downloadsStarted, 0); // a list of several albums waits for the user
    const ST_PERLISTRECORD item = state.Albums.at(0), offer = state.Albums.at(3);
    EXPECT_TRUE(item.bOwnListValues);
    EXPECT_EQ(item.strListFolder, QStringLiteral("大衣店/"));
    EXPECT_NE(item.nPageKind, 2);
    EXPECT_EQ(offer.strListFolder, QStringLiteral("大衣厂/"));
    EXPECT_EQ(offer.nPageKind, 2);
    EXPECT_TRUE(state.ListFolderName.isEmpty());

    port.texts[ctl::SavePathBox] = dir.path("out");
    port.selected = {0, 3};
    state.DownloadState = 1;
    EXPECT_EQ(RunDownloadPass(state, port), 4);
    EXPECT_EQ(QDir(dir.path("out/大衣店/短大衣")).entryList(QDir::Files).filter(QStringLiteral("主图")).size(), 2);
    EXPECT_EQ(QDir(dir.path("out/大衣厂/批发大衣")).entryList(QDir::Files).filter(QStringLiteral("主图")).size(), 2);
}

// A later page in a shape no reader knows ends the walk with the layout outcome, the albums found so
// far kept: a page failed.
TEST_F(LaterLists, LaterPageOfAnotherShapeIsTheLayoutOutcome) {
    sim::Shop shop;
    shop.kind = "taobao";
    shop.nick = QStringLiteral("店");
    QList<sim::Found> found;
    for (int i = 1; i <= 4; ++i) {
        sim::Item item;
        item.id = QString::number(67000 + i);
        item.name = QStringLiteral("形状%1").arg(i);
        found << sim::Found{shop, item};
    }
    const QByteArray first = sim::TaobaoSearchDataPage(found, QStringLiteral("a"), 0, 2).toUtf8();
    Fetch(QStringLiteral("http://s.taobao.com/search?q=a"), [&](ST_HTTPREQUEST& request, ST_HTTPRESPONSE& response, int) {
        response = ST_HTTPRESPONSE();
        response.strHeaders = QStringLiteral("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=UTF-8\r\n");
        const bool later = QUrlQuery(QUrl(request.strUrl)).queryItemValue(QStringLiteral("s")).toInt() > 0; // page 2 on
        response.body = later ? QByteArray("<html><body><div class=\"new-grid\">新的页面</div></body></html>") : first;
        return true;
    });
    EXPECT_EQ(Names(), QStringList({"形状1", "形状2"}));
    EXPECT_TRUE(state.Report->HadUnknownLayout());
    ASSERT_EQ(port.messages.size(), 1);
    EXPECT_TRUE(port.messages[0].text.startsWith(QStringLiteral("获取信息出错")));
    EXPECT_TRUE(QFile::exists(dir.path("log.err")));
    EXPECT_EQ(ExitStatusOf(*state.Report, true, 0, false), kExitPicturesFailed);
}
