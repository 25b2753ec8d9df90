/*
 * Tests how list addresses are rewritten and how album lists are fetched from a simulated market.
 * The ListFetch fixture serves five made-up shops through ServeForState. Its Fetch helper puts an
 * address in the RecordingPort's address box and sets ListFetchState to 1, as the Get Albums
 * button would. It then runs FetchAlbumList and checks the albums in VantrelState and the texts,
 * messages and control states the port recorded. Other tests call ParseShopList or ParseOfferList
 * directly, with a ListContext whose fetcher answers hand-made GBK pages, to reach the paging,
 * cutting and diagnostic rules. The last tests cover the window-state functions and whether UTF-8
 * and GBK shops give the same albums.
 */
#include "MarketSim.h"
#include "RecordingPort.h"
#include "SimShops.h"
#include "TestDir.h"
#include "commands/Download.h"
#include "commands/GetAlbums.h"
#include "session/WindowStates.h"
#include "market/ChangeSource.h"
#include "session/ControlIds.h"
#include "session/VantrelState.h"
#include "text/StoredTexts.h"
#include "text/StringCtrl.h"

#include <QDir>

#include <gtest/gtest.h>

// Each row gives an address, the list template expected from RewriteListAddress and whether the
// address counts as a 1688 offer list. In the templates, the pageNum and viewType values become
// the Wmz1 and Wmz2 markers. A shop home page becomes "?search=y", and a 1688 shop home becomes
// "/page/offerlist.htm?".
TEST(RewriteListAddress, Table) {
    struct Case {
        const char* address;
        const char* listTemplate;
        bool offers;
    } cases[] = {
        {"http://s.taobao.com/search", "http://s.taobao.com/search?", false},
        {"http://s.taobao.com/search?q=a&pageNum=5&viewType=list", "http://s.taobao.com/search?q=a&Wmz1=5&Wmz2=list", false},
        {"http://item.taobao.com/item.htm?id=1", "http://item.taobao.com/item.htm?id=1", false},
        {"http://x.tmall.com/category-123.htm", "http://x.tmall.com/category-123.htm?", false},
        {"http://shop1.taobao.com/", "http://shop1.taobao.com/?search=y", false},
        {"http://shop1.taobao.com/index.htm?spm=1.2", "http://shop1.taobao.com/?search=y", false},
        {"search.taobao.com/", "search.taobao.com/?search=y", false}, // "search" at position 0 does not count
        {"http://detail.1688.com/offer/12.html", "http://detail.1688.com/offer/12.html", true},
        {"http://s.1688.com/page/offerlist.htm?pageNum=2&showType=list", "http://s.1688.com/page/offerlist.htm?Wmz1=2&Wmz2=list", true},
        {"http://s.1688.com/page/offerlist.htm", "http://s.1688.com/page/offerlist.htm?", true},
        {"http://abc.1688.com/", "http://abc.1688.com/page/offerlist.htm?", true},
        {"http://abc.1688.com", "http://abc.1688.com/?search=y", false}, // no "/" after the domain
        {"http://comfy.taobao.com/", "http://comfy.taobao.com/?search=y", false}, // "com" in the shop's name
        {"http://shop.taobao.com/comment.htm", "http://shop.taobao.com/?search=y", false},
        {"comet.1688.com/", "comet.1688.com/page/offerlist.htm?", true},
        {"http://s.taobao.com/search?q=%2C%1A%25", "http://s.taobao.com/search?q=%2C%1A%25", false},
    };
    for (const Case& c : cases) {
        const ListAddress list = RewriteListAddress(c.address);
        EXPECT_EQ(list.listTemplate, c.listTemplate) << c.address;
        EXPECT_EQ(list.offers1688, c.offers) << c.address;
    }
    // TidyFolderName trims spaces, drops "/" and ":", and ends the name with "/". An empty name
    // stays empty, with no lone "/".
    EXPECT_EQ(TidyFolderName(QStringLiteral(" a/b:c ")), QStringLiteral("abc/"));
    EXPECT_EQ(TidyFolderName(QString()), QString());
}

namespace {

// Item ids are host length times 1000 plus the item's number, so "dl.taobao.com" (13 characters)
// gives ids 13001 to 13011. Sales text is the item's number times 10, so the third item shows
// "30人付款".
sim::Shop MakeShop(const QString& kind, const QString& host, int items, int pageSize, const QString& layout,
                   const QString& lastPage) {
    sim::Shop shop;
    shop.kind = kind;
    shop.host = host;
    shop.nick = QStringLiteral("测试店铺");
    shop.company = QStringLiteral("测试公司");
    shop.crumbs = {QStringLiteral("首页"), QStringLiteral("女装")};
    shop.pageSize = pageSize;
    shop.layout = layout;
    shop.lastPage = lastPage;
    for (int i = 1; i <= items; ++i)
        shop.items.append({QString::number(host.size() * 1000 + i), QStringLiteral("宝贝%1").arg(i),
                           QStringLiteral("%1人付款").arg(i * 10), 3});
    return shop;
}

class ListFetch : public ::testing::Test {
protected:
    // The shops differ in layout, page size and how the last page is marked. "dl" has 11 items, 4
    // to a page, with gzip on. "div" has 7 items, 3 to a page. "bare" has 5 items, 2 to a page.
    // The 1688 shop has 6 items, and "same" has 3 items that share one name.
    void SetUp() override {
        sim::Catalogue catalogue;
        catalogue.shops = {MakeShop("taobao", "dl.taobao.com", 11, 4, "dl", "nomore"),
                           MakeShop("tmall", "div.tmall.com", 7, 3, "div", "disabled"),
                           MakeShop("taobao", "bare.taobao.com", 5, 2, "dl", "none"),
                           MakeShop("1688", "firm.1688.com", 6, 4, "dl", "nomore")};
        catalogue.shops[0].gzip = true;
        sim::Shop same = MakeShop("taobao", "same.taobao.com", 3, 10, "dl", "nomore");
        for (sim::Item& item : same.items)
            item.name = QStringLiteral("同名");
        catalogue.shops.append(same);
        ASSERT_TRUE(ServeForState(market, catalogue, state, dir));
    }
    // Clears http_proxy so the process environment does not carry it into the next test.
    void TearDown() override { qunsetenv("http_proxy"); }

    // Unlike the fetch in the later-list tests, this one keeps port.messages, so a test that
    // checks message counts clears them first.
    void Fetch(const QString& address) {
        port.texts[ctl::AddressBox] = address;
        state.Albums.EmptyAlbums();
        state.ListFetchState = 1;
        FetchAlbumList(state, port);
    }
    QStringList Names() const { return AlbumNames(state); }

    TestDir dir;
    std::unique_ptr<sim::MarketSim> market;
    VantrelState state;
    RecordingPort port;
};

} // namespace

TEST_F(ListFetch, ShopListWalksEveryPage) {
    // Leading and trailing spaces and the "#top" fragment must not stop the walk: 11 items at 4 to
    // a page means three pages.
    Fetch(QStringLiteral("  http://dl.taobao.com/#top  "));
    ASSERT_EQ(state.Albums.size(), 11);
    EXPECT_EQ(Names().first(), QStringLiteral("宝贝1"));
    EXPECT_EQ(Names().last(), QStringLiteral("宝贝11"));
    const ST_PERLISTRECORD third = state.Albums.at(2);
    EXPECT_EQ(third.strAddress, QStringLiteral("http://item.taobao.com/item.htm?id=13003"));
    EXPECT_EQ(third.strCoverAddress, QStringLiteral("//img.alicdn.com/bao/uploaded/13003/cover.jpg_180x180.jpg"));
    EXPECT_EQ(third.nSales, 30);
    EXPECT_EQ(third.nPictureCount, -1);
    EXPECT_EQ(state.ListFolderName, QStringLiteral("测试店铺/"));
    // The sub-folder name joins the shop's crumbs "首页" and "女装".
    EXPECT_EQ(state.ListSubFolderName, QStringLiteral("首页女装/"));
    EXPECT_EQ(state.ListFetchState.load(), 0);
    EXPECT_EQ(port.texts[ctl::AlbumFrame], QStringLiteral("相册列表(共11个)"));
    EXPECT_EQ(port.texts[ctl::StatusLine], QStringLiteral("获取相册列表完成，共11个"));
    EXPECT_EQ(port.texts[ctl::GetAlbumsButton], QStringLiteral("获取相册"));
    EXPECT_FALSE(port.disabled.contains(ctl::DownloadButton));
    EXPECT_TRUE(port.hidden.contains(ctl::StartupNotice));
    EXPECT_EQ(port.shownAlbums, QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_TRUE(port.messages.isEmpty());
    EXPECT_EQ(port.downloadsStarted, 0);
    // The address as typed (trimmed) is remembered, once whatever its letter case.
    EXPECT_EQ(RecentEntry(state.Settings.Copy(), RECENT_ADDRESSES, 0), QStringLiteral("http://dl.taobao.com/#top"));
    // The same address in other letter case is fetched again, yet the recent-address list in
    // settings and in the address box keeps a single entry.
    Fetch(QStringLiteral("http://DL.taobao.com/#TOP"));
    EXPECT_EQ(state.Albums.size(), 11); // fetched again, and
    EXPECT_EQ(RecentEntries(state.Settings.Copy(), RECENT_ADDRESSES).size(), 1);
    EXPECT_EQ(port.recent[ctl::AddressBox].size(), 1);
}

TEST_F(ListFetch, PagingEndsOfEachLayout) {
    Fetch(QStringLiteral("http://div.tmall.com/category-9.htm"));
    // 7 items at 3 to a page gives three pages, and the seventh album's sales are 7 × 10 = 70.
    EXPECT_EQ(state.Albums.size(), 7); // "<div class=\"item\">" blocks, a disabled next link at the end
    EXPECT_EQ(state.Albums.at(6).nSales, 70);
    Fetch(QStringLiteral("http://bare.taobao.com/"));
    EXPECT_EQ(state.Albums.size(), 5); // the last page has no next link at all
    Fetch(QStringLiteral("http://same.taobao.com/"));
    // Repeated names get " (1)", " (2)" in the order they are found, so each album keeps its own
    // folder.
    EXPECT_EQ(Names(), QStringList({"同名", "同名 (1)", "同名 (2)"}));
}

TEST_F(ListFetch, NothingFoundAndBadAddresses) {
    Fetch(QStringLiteral("http://s.taobao.com/search?q=nothing"));
    EXPECT_EQ(state.Albums.size(), 0);
    ASSERT_EQ(port.messages.size(), 1);
    EXPECT_EQ(port.messages[0].text, Deciphered(stored::kNoAlbumMessage));
    EXPECT_TRUE(port.disabled.contains(ctl::DownloadButton));
    // An address that yields no album is not added to the recent addresses.
    EXPECT_TRUE(RecentEntries(state.Settings.Copy(), RECENT_ADDRESSES).isEmpty());

    port.messages.clear();
    port.texts.remove(ctl::GetAlbumsButton);
    Fetch(QStringLiteral("   "));
    ASSERT_EQ(port.messages.size(), 1);
    EXPECT_EQ(port.messages[0].text, Deciphered(stored::kEmptyAddressMessage));
    EXPECT_FALSE(port.texts.contains(ctl::GetAlbumsButton)); // never entered the fetching state
    EXPECT_EQ(state.ListFetchState.load(), 0);

    port.messages.clear();
    // Text with no web address in it gets its own message, and the status line still reports a
    // count of zero.
    Fetch(QStringLiteral("淘宝 店铺")); // no address in the text
    ASSERT_EQ(port.messages.size(), 1);
    EXPECT_EQ(port.messages[0].text, Deciphered(stored::kNotWebAddressMessage));
    EXPECT_EQ(port.texts[ctl::StatusLine], QStringLiteral("获取相册列表完成，共0个"));
}

TEST_F(ListFetch, SingleItemStartsTheDownload) {
    // Id 13002 is the second item of the shop whose host is 13 characters long, so its name is
    // "宝贝2".
    Fetch(QStringLiteral("http://item.taobao.com/item.htm?id=13002"));
    ASSERT_EQ(state.Albums.size(), 1);
    EXPECT_EQ(state.Albums.at(0).strName, QStringLiteral("宝贝2"));
    EXPECT_EQ(state.Albums.at(0).strAddress, QStringLiteral("http://item.taobao.com/item.htm?id=13002"));
    EXPECT_EQ(state.ListFolderName, QStringLiteral("测试店铺/"));
    // A list with a single item gets selected and its download starts, with no wait for the user.
    EXPECT_EQ(port.selectAllCount, 1);
    EXPECT_EQ(port.downloadsStarted, 1);
}

TEST_F(ListFetch, OfferListsAndOffers) {
    // "firm.1688.com" is also 13 characters long, so its ids run 13001 to 13006. An offer list
    // sets ListPageKind to 2 and takes its folder name from the company, not the nick.
    Fetch(QStringLiteral("http://firm.1688.com/"));
    ASSERT_EQ(state.Albums.size(), 6);
    EXPECT_EQ(state.ListPageKind.load(), 2);
    EXPECT_EQ(state.ListFolderName, QStringLiteral("测试公司/"));
    EXPECT_EQ(state.Albums.at(5).strAddress, QStringLiteral("http://detail.1688.com/offer/13006.html"));
    EXPECT_EQ(state.Albums.at(5).strCoverAddress, QStringLiteral("https://cbu01.alicdn.com/img/ibank/13006.220x220.jpg"));
    EXPECT_TRUE(state.OfferPageText.isEmpty());
    EXPECT_EQ(port.downloadsStarted, 0);

    Fetch(QStringLiteral("http://detail.1688.com/offer/13004.html"));
    ASSERT_EQ(state.Albums.size(), 1);
    EXPECT_EQ(state.Albums.at(0).strName, QStringLiteral("宝贝4")); // "点击查看大图：" removed
    EXPECT_TRUE(state.OfferPageText.contains(QStringLiteral("box-img")));
    EXPECT_EQ(port.downloadsStarted, 1);
}

namespace {
// A port that asks the fetch to stop once the given number of albums is shown.
class StoppingPort : public RecordingPort {
public:
    StoppingPort(VantrelState& state, int after) : m_state(state), m_after(after) {}
    // The stop request is a ListFetchState of 2, set when the album at index m_after − 1 is shown.
    // With 5, that is the fifth album.
    void ShowAlbum(int index) override {
        RecordingPort::ShowAlbum(index);
        if (index + 1 == m_after)
            m_state.ListFetchState = 2;
    }

private:
    VantrelState& m_state;
    int m_after;
};
} // namespace

// Both shops show 4 albums a page, so the stop lands on the first album of page 2, and the rest of
// that page is not added. The walk then sets ListFetchState back to 0.
TEST_F(ListFetch, StopRequestEndsAfterTheNextAlbum) {
    for (const char* address : {"http://dl.taobao.com/", "http://firm.1688.com/"}) {
        StoppingPort stopping(state, 5);
        stopping.texts[ctl::AddressBox] = address;
        state.Albums.EmptyAlbums();
        state.ListFetchState = 1;
        FetchAlbumList(state, stopping);
        EXPECT_EQ(state.Albums.size(), 5) << address;
        EXPECT_EQ(state.ListFetchState.load(), 0);
        EXPECT_EQ(stopping.texts[ctl::StatusLine], QStringLiteral("获取相册列表已终止，共5个")); // a stop says so
    }
}

TEST_F(ListFetch, NotReadyAddsNothing) {
    state.Ready = 0;
    Fetch(QStringLiteral("http://dl.taobao.com/"));
    EXPECT_EQ(state.Albums.size(), 0);
}

namespace {
// Pages made by hand, answered in place of the network.
PageFetcher Pages(QMap<QString, QByteArray> pages, QStringList* asked = nullptr) {
    // Each request is answered by the first key, in map order, that the URL ends with. Any other
    // URL, such as the home page asked for first, gets an empty page. The header names GBK, so
    // bodies must be GBK bytes.
    return [pages, asked](ST_HTTPREQUEST& request, ST_HTTPRESPONSE& response, int) {
        if (asked)
            asked->append(request.strUrl);
        response.strHeaders = QStringLiteral("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=GBK\r\n\r\n");
        response.bGzip = false;
        for (auto it = pages.begin(); it != pages.end(); ++it) {
            if (request.strUrl.endsWith(it.key())) {
                response.body = it.value();
                return true;
            }
        }
        response.body = "<html></html>";
        return true;
    };
}
QByteArray Gbk(const QString& text) {
    return UnicodeToGbk(text);
}
// %1 fills the id, cover, name and sales count, so kBlock.arg(2) gives name "名2", cover "c2.jpg"
// and sales 2.
const QString kBlock = QStringLiteral("<dl class=\"item\"><a href=\"//item.taobao.com/item.htm?id=%1\"><img src=\"c%1.jpg\"></a>"
                                      "<a class=\"item-name\" href=\"#\">名%1</a><em>%1件</em></dl>");
} // namespace

TEST_F(ListFetch, DiagnosticFilesAndMessages) {
    ListContext context{state, port, Pages({{"pageNum=1", Gbk(QStringLiteral("排序：<p>nothing here</p>"))}})};
    ParseShopList(QStringLiteral("http://x.taobao.com/?search=y"), context);
    QFile file(dir.path("taobao.tmp"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2),
              QStringLiteral("排序：<p>nothing here</p>"));

    const QString badLink = QStringLiteral("<dl class=\"item\"><a href=\"mailto:x\">x</a></dl>");
    ListContext bad{state, port, Pages({{"pageNum=1", Gbk(kBlock.arg(1) + badLink + kBlock.arg(2))}})};
    ParseShopList(QStringLiteral("http://x.taobao.com/?search=y"), bad);
    EXPECT_EQ(state.Albums.size(), 1); // the album before the bad link stays
    ASSERT_EQ(port.messages.size(), 1);
    EXPECT_EQ(port.messages[0].text, QStringLiteral("获取信息出错,请将程序目录下的log.err文件发给作者,以便修改") + PersonalDataNote());
    EXPECT_TRUE(QFile::exists(dir.path("log.err")));
}

TEST_F(ListFetch, NextPageTestsAndCuts) {
    QStringList asked;
    // "没有下一页" within the first 11 characters does not end the walk; page 2 ends it later on.
    const QString first = QStringLiteral("没有下一页") + kBlock.arg(1) + QStringLiteral("<a>>下一页</a>");
    const QString second = kBlock.arg(2) + QStringLiteral("<a href=#>下一页</a> 那么…… 没有下一页") +
                           QStringLiteral("<button type=\"submit\">确定</button>") + kBlock.arg(9);
    ListContext context{state, port,
                        Pages({{"pageNum=1", Gbk(first)}, {"pageNum=2", Gbk(second)}, {"pageNum=3", Gbk(kBlock.arg(3))}}, &asked)};
    ParseShopList(QStringLiteral("http://x.taobao.com/?search=y"), context);
    // The home page is fetched first, and each page address is the template plus
    // "&viewType=grid&pageNum=n".
    EXPECT_EQ(asked, QStringList({"http://www.taobao.com/", "http://x.taobao.com/?search=y&viewType=grid&pageNum=1",
                                  "http://x.taobao.com/?search=y&viewType=grid&pageNum=2"}));
    ASSERT_EQ(state.Albums.size(), 2); // the block behind the submit button was cut away
    EXPECT_EQ(state.Albums.at(1).strName, QStringLiteral("名2"));
    EXPECT_EQ(state.Albums.at(1).nSales, 2);
    EXPECT_EQ(state.Albums.at(1).strCoverAddress, QStringLiteral("c2.jpg"));
    EXPECT_EQ(state.ListFolderName.size(), 14); // no shop name on the page: the time name
}

TEST_F(ListFetch, OfferListWithoutCompanyName) {
    // The page has an image block but no company name, so the read gives a message and keeps no
    // album.
    ListContext context{state, port, Pages({{"pageNum=1", Gbk(QStringLiteral("<div class=\"image\"><a href=\"x\" title=\"t\"></div>"))}})};
    ParseOfferList(QStringLiteral("http://x.1688.com/page/offerlist.htm?"), context);
    EXPECT_EQ(state.Albums.size(), 0);
    ASSERT_EQ(port.messages.size(), 1);
    EXPECT_EQ(port.messages[0].text, Deciphered(stored::kNoCompanyNameMessage));
}

TEST(WindowStates, GetAlbumsButton) {
    VantrelState state;
    RecordingPort port;
    int started = 0;
    const auto start = [&] { return ++started, true; };
    // Pressing the button works as a small state machine. At 0 and ready, it starts the fetch,
    // sets state 1, empties the albums and resets the grid. At 1 it asks for a stop by setting 2.
    // At 2 it does nothing more.
    PressGetAlbums(state, port, start);
    EXPECT_EQ(started, 0); // not ready yet
    state.Ready = 1;
    state.Albums.AddAlbum(ST_PERLISTRECORD());
    PressGetAlbums(state, port, start);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(state.ListFetchState.load(), 1);
    EXPECT_TRUE(state.Albums.isEmpty());
    EXPECT_EQ(port.gridResets, 1);
    PressGetAlbums(state, port, start);
    EXPECT_EQ(state.ListFetchState.load(), 2);
    PressGetAlbums(state, port, start);
    EXPECT_EQ(state.ListFetchState.load(), 2);
    EXPECT_EQ(started, 1);

    state.ListFetchState = 0;
    // When the fetch cannot be started, the state goes back to 0 and the start failure is reported
    // as a message.
    PressGetAlbums(state, port, [] { return false; });
    EXPECT_EQ(state.ListFetchState.load(), 0);
    ASSERT_EQ(port.messages.size(), 1);
    EXPECT_EQ(port.messages[0].text, QStringLiteral("Create thread:GetListFunc failed."));
}

TEST(WindowStates, EnterAndLeave) {
    VantrelState state;
    RecordingPort port;
    // Entering the fetching state disables every control listed below and sets the button and
    // status texts.
    EnterFetchingState(state, port);
    for (int id : {ctl::SiteSelector, ctl::DownloadButton, ctl::AddressBox, ctl::ThumbnailBox, ctl::FindLink,
                   ctl::FilterLink, ctl::ExportLink, ctl::GoodReviewLink})
        EXPECT_TRUE(port.disabled.contains(id)) << id;
    EXPECT_EQ(port.texts[ctl::GetAlbumsButton], QStringLiteral("终止获取"));
    EXPECT_EQ(port.texts[ctl::StatusLine], QStringLiteral("正在获取相册列表，请稍等..."));
    LeaveFetchingState(state, port);
    EXPECT_TRUE(port.disabled.contains(ctl::DownloadButton)); // still no album
    EXPECT_FALSE(port.disabled.contains(ctl::AddressBox));
    EXPECT_TRUE(port.hidden.contains(ctl::StartupNotice));   // stays hidden

    // Entering the downloading state sets DownloadState to 1. The thumbnail box stays enabled
    // while the save path, address, site and fetch controls are disabled.
    EnterDownloadingState(state, port);
    EXPECT_EQ(state.DownloadState.load(), 1);
    EXPECT_EQ(port.texts[ctl::DownloadButton], QStringLiteral("终止下载"));
    for (int id : {ctl::SavePathBox, ctl::AddressBox, ctl::SiteSelector, ctl::GetAlbumsButton, ctl::SetPathButton})
        EXPECT_TRUE(port.disabled.contains(id)) << id;
    EXPECT_FALSE(port.disabled.contains(ctl::ThumbnailBox));
    LeaveDownloadingState(state, port);
    EXPECT_EQ(state.DownloadState.load(), 0);
    EXPECT_NE(port.texts[ctl::StatusLine], QStringLiteral("下载完毕")); // the pass's own end text follows
    EXPECT_FALSE(port.disabled.contains(ctl::GetAlbumsButton));
    EXPECT_FALSE(port.disabled.contains(ctl::SavePathBox));
}

// Percent signs in the address and in album names are the user's text: never a format.
TEST_F(ListFetch, PercentSignsStayAsTheyAre) {
    const auto block = [](int id, const QString& name) {
        return QStringLiteral("<dl class=\"item\"><a href=\"//item.taobao.com/item.htm?id=") + QString::number(id) +
               QStringLiteral("\"><img src=\"c.jpg\"></a><a class=\"item-name\" href=\"#\">") + name +
               QStringLiteral("</a><em>1件</em></dl>");
    };
    // "%2" and "%1" in names would be replaced if a name were used as a format string. Page 2
    // repeats the first name, so it must come back as "100%2件装 (1)".
    const QString first = block(1, QStringLiteral("100%2件装")) + block(2, QStringLiteral("末页 %1")) +
                          QStringLiteral("<a>>下一页</a>");
    const QString second = block(3, QStringLiteral("100%2件装"));
    QStringList asked;
    ListContext context{state, port, Pages({{"pageNum=1", Gbk(first)}, {"pageNum=2", Gbk(second)}}, &asked)};
    // The escapes %2C, %1A and %25 in the search address must reach the page requests unchanged.
    ParseShopList(RewriteListAddress(QStringLiteral("http://s.taobao.com/search?q=%2C%1A%25")).listTemplate, context);
    EXPECT_EQ(asked, QStringList({"http://www.taobao.com/", "http://s.taobao.com/search?q=%2C%1A%25&viewType=grid&pageNum=1",
                                  "http://s.taobao.com/search?q=%2C%1A%25&viewType=grid&pageNum=2"}));
    EXPECT_EQ(Names(), QStringList({"100%2件装", "末页 %1", "100%2件装 (1)"}));
}

// A shop served in UTF-8 (header and <meta>) lists and names its albums as the same shop in GBK does,
// over all its pages; its albums' folders carry the right names.
TEST(CharsetOfShops, Utf8AndGbkGiveTheSameAlbums) {
    QStringList names;
    // 120 names at 20 to a page gives six pages for each shop.
    for (int i = 1; i <= 120; ++i)
        names << QStringLiteral("2026春季新款 衬衫 第%1款 宽松").arg(i);
    sim::Catalogue catalogue;
    for (const char* kind : {"taobao", "1688"}) {
        for (const char* charset : {"UTF-8", "GBK"}) {
            // The host comes from the lower-cased charset without its dash plus the kind, for
            // example "utf8-taobao.taobao.com".
            const QString host = QStringLiteral("%1-%2.%3.com").arg(QString::fromLatin1(charset).toLower().remove(u'-'), kind, kind);
            sim::Shop shop = SmallShop(kind, host, QStringLiteral("大店"), names, kind == QLatin1String("1688") ? 70001 : 60001, 20);
            shop.charset = charset;
            catalogue.shops << shop;
        }
    }
    TestDir dir;
    std::unique_ptr<sim::MarketSim> market;
    VantrelState state;
    RecordingPort port;
    ASSERT_TRUE(ServeForState(market, catalogue, state, dir));
    for (const sim::Shop& shop : catalogue.shops) {
        SCOPED_TRACE(shop.host.toStdString());
        port.texts[ctl::AddressBox] = QStringLiteral("http://") + shop.host + u'/';
        state.Albums.EmptyAlbums();
        state.ListFetchState = 1;
        FetchAlbumList(state, port);
        EXPECT_EQ(AlbumNames(state), names);
        EXPECT_EQ(state.ListFolderName, QStringLiteral("大店/"));
    }
    // The folders of a download from the UTF-8 shop: the first, a middle and the last album.
    port.texts[ctl::AddressBox] = QStringLiteral("http://utf8-taobao.taobao.com/");
    state.Albums.EmptyAlbums();
    state.ListFetchState = 1;
    FetchAlbumList(state, port);
    port.texts[ctl::SavePathBox] = dir.path("out");
    port.selected = {0, 59, 119};
    state.DownloadState = 1;
    EXPECT_EQ(RunDownloadPass(state, port), 6);
    // Folders are compared sorted, because the directory listing order need not match the
    // selection order.
    QStringList folders = QDir(dir.path("out/大店")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    folders.sort();
    QStringList expected = {names[0], names[59], names[119]};
    expected.sort();
    EXPECT_EQ(folders, expected);
    // This test has no fixture TearDown, so it clears http_proxy itself.
    qunsetenv("http_proxy");
}
