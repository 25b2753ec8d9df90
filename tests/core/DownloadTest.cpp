/*
 * Tests the picture download: DownPicFunc's worker coordination, FetchPicture's choice of a second
 * address, the item and offer page readers that collect picture addresses and names, and whole
 * download passes against a local market server reached through http_proxy. The end-to-end fixture
 * serves a five-item shop, fetches its album list, runs RunDownloadPass on picked albums and
 * inspects the folders written. Several tests press the download button mid-pass through the
 * port's onText hook to check that a stop is kept and nothing starts after it.
 */
#include "MarketSim.h"
#include "RecordingPort.h"
#include "TestDir.h"
#include "commands/Download.h"
#include "commands/RunMessages.h"
#include "commands/GetAlbums.h"
#include "download/DownProc.h"
#include "market/ChangeSource.h"
#include "session/ControlIds.h"
#include "session/VantrelState.h"
#include "text/StoredTexts.h"
#include "text/StringCtrl.h"

#include <QDir>
#include <QDirIterator>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <numeric>
#include <thread>

namespace {

// One job of n pictures named 0.jpg to n-1.jpg, each with an empty header, so the three lists keep
// the same length.
ST_DOWNJOB Job(const QString& folder, int pictures) {
    ST_DOWNJOB job;
    job.folder = folder;
    for (int i = 0; i < pictures; ++i) {
        job.addresses << QStringLiteral("http://pic/%1.jpg").arg(i);
        job.names << QStringLiteral("%1.jpg").arg(i);
        job.headers << QString();
    }
    return job;
}

// A stand-in for the network that records the order and the concurrency of picture fetches.
struct RecordingFetch {
    std::mutex lock;
    QStringList started;
    int running = 0;
    int mostAtOnce = 0;
    int delayMs = 30;
    PictureFetcher fetcher() {
        return [this](ST_HTTPREQUEST& request, ST_HTTPRESPONSE& response, int options) {
            {
                const std::lock_guard<std::mutex> g(lock);
                started << request.strUrl;
                // running counts fetches in flight under the lock, and mostAtOnce keeps its peak
                // for the check against the thread count.
                mostAtOnce = std::max(mostAtOnce, ++running);
            }
            // Every fetch must carry the cache flags and two attempts, as DownPicFunc asks for
            // each picture.
            EXPECT_EQ(options, FETCH_CACHEWRITE | FETCH_FROMCACHE);
            EXPECT_EQ(request.byAttempts, 2);
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            response.body = "picture";
            // The count drops under the lock only after the sleep, so overlapping fetches all show
            // in mostAtOnce.
            const std::lock_guard<std::mutex> g(lock);
            --running;
            return true;
        };
    }
};

} // namespace

TEST(Coordinator, StartsInOrderWithinTheThreadCount) {
    for (uint32_t threads : {5u, 3u}) {
        VantrelState state;
        RecordingPort port;
        RecordingFetch fetch;
        const ST_DOWNJOB job = Job("/nowhere/", 12);
        // The DownloadParams fields are min KB, max KB, threads and read timeout in seconds, as
        // the PictureFetch test shows.
        DownPicFunc(job, DownloadParams{0, 0, threads, 30}, state, port, fetch.fetcher());
        // Workers run side by side, so their fetches may begin in any order among those in flight; but
        // no picture begins before its turn: the p-th fetch is one of pictures 0 .. p + threads - 1.
        QList<int> order;
        for (const QString& url : fetch.started)
            order << url.section(u'/', -1).section(u'.', 0, 0).toInt();
        // Example with 3 threads: the first fetch started must be picture 0, 1 or 2.
        for (int p = 0; p < order.size(); ++p)
            EXPECT_LT(order[p], p + int(threads)) << p;
        std::sort(order.begin(), order.end());
        QList<int> all(12);
        std::iota(all.begin(), all.end(), 0);
        // Sorted, the order holds each of the 12 pictures once: none skipped, none repeated.
        EXPECT_EQ(order, all);
        EXPECT_LE(fetch.mostAtOnce, int(threads));
        // None is saved ("/nowhere/"): the album says so, never "已下载12/12".
        EXPECT_EQ(port.texts[ctl::ProgressLine], QStringLiteral("已下载0/12，失败12张"));
        // No worker is still counted once DownPicFunc has returned here.
        EXPECT_EQ(state.WorkersRunning.load(), 0);
    }
    VantrelState state;
    RecordingPort port;
    RecordingFetch fetch;
    DownPicFunc(Job("/nowhere/", 3), DownloadParams{0, 0, 5, 30}, state, port, fetch.fetcher());
    // With 3 pictures and 5 threads all three fetches overlap, and no more run than there are
    // pictures.
    EXPECT_EQ(fetch.mostAtOnce, 3);
    EXPECT_EQ(port.texts[ctl::ProgressLine], QStringLiteral("已下载0/3，失败3张"));
}

TEST(Coordinator, OneThreadPausesBetweenPictures) {
    VantrelState state;
    RecordingPort port;
    RecordingFetch fetch;
    fetch.delayMs = 0;
    const auto start = std::chrono::steady_clock::now();
    // With one thread a pause comes between pictures and none after the last, so 3 pictures give
    // two.
    DownPicFunc(Job("/nowhere/", 3), DownloadParams{0, 0, 1, 30}, state, port, fetch.fetcher());
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4000)); // two pauses of 2 s
    EXPECT_EQ(fetch.mostAtOnce, 1);
}

TEST(Coordinator, StopLeavesLateWorkersToThemselves) {
    VantrelState state;
    RecordingPort port;
    RecordingFetch fetch;
    fetch.delayMs = 100;
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        // Set from another thread after 250 ms, when about three rounds of five 100 ms fetches
        // have begun, well under 30.
        state.WorkerStopFlag = 1;
    });
    // DownPicFunc returns at the stop without waiting for fetches in flight; the sleep after the
    // join lets those end before running is read.
    DownPicFunc(Job("/nowhere/", 100), DownloadParams{0, 0, 5, 30}, state, port, fetch.fetcher());
    stopper.join();
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the late workers end on their own
    const std::lock_guard<std::mutex> g(fetch.lock);
    // Fewer than 30 of 100 started, so new pictures stopped starting after the flag.
    EXPECT_LT(fetch.started.size(), 30);
    EXPECT_EQ(fetch.running, 0);
}

TEST(PictureFetch, AlternativeAddressRule) {
    // An entry holds two addresses split by CRLF. The second is fetched when the first body is
    // empty, or when it is on the img host of rows two and four and the first body is small: 300
    // bytes still asks for it, 600 does not. A single address is fetched once whatever it returns.
    struct Case {
        const char* entry;
        QByteArray firstBody;
        int fetches;
    } cases[] = {
        {"http://a/1.jpg\r\nhttp://b/1.jpg", "", 2},
        {"http://a/1.jpg\r\nhttp://img.alicdn.com/1.jpg", QByteArray(300, 'x'), 2},
        {"http://a/1.jpg\r\nhttp://b/1.jpg", QByteArray(300, 'x'), 1},
        {"http://a/1.jpg\r\nhttp://img.alicdn.com/1.jpg", QByteArray(600, 'x'), 1},
        {"http://a/1.jpg", "", 1},
    };
    for (const Case& c : cases) {
        ST_DOWNJOB job;
        job.folder = QStringLiteral("/folder/");
        job.addresses << c.entry;
        job.names << QStringLiteral("path.jpg");
        job.headers << QStringLiteral("Referer: http://item/");
        QStringList asked;
        FetchPicture(job, 0, DownloadParams{10, 100, 5, 45}, [&](ST_HTTPREQUEST& r, ST_HTTPRESPONSE& response, int) {
            asked << r.strUrl;
            EXPECT_EQ(r.strSavePath, QStringLiteral("/folder/path.jpg")); // names are the folder's, never full paths
            EXPECT_EQ(r.strHeaders, QStringLiteral("Referer: http://item/"));
            // The read timeout is the parameter's 45 s in milliseconds; the 20 s connect timeout
            // does not come from DownloadParams.
            EXPECT_EQ(r.dwReadTimeout, 45000u);
            EXPECT_EQ(r.dwTimeout, 20000u);
            EXPECT_EQ(r.nMinKB, 10u);
            EXPECT_EQ(r.nMaxKB, 100u);
            // Only the first fetch returns the row's body; any second gets a six-byte one.
            response.body = asked.size() == 1 ? c.firstBody : QByteArray("second");
            return true;
        });
        EXPECT_EQ(asked.size(), c.fetches) << c.entry;
    }
}

namespace {

QByteArray Gbk(const QString& text) {
    return UnicodeToGbk(text);
}

// Every address gets the same page with GBK in the headers, so a description address read from the
// item page is answered with the item page again.
PictureFetcher OnePage(const QByteArray& page, QStringList* asked = nullptr) {
    return [page, asked](ST_HTTPREQUEST& request, ST_HTTPRESPONSE& response, int) {
        if (asked)
            *asked << request.strUrl;
        response.strHeaders = QStringLiteral("HTTP/1.1 200 OK\r\ncharset=GBK\r\n\r\n");
        response.body = page;
        return true;
    };
}

struct Collected {
    QStringList addresses, names;
};

// stopAfter sets DownloadState to 2 once that many pictures are collected, which ends the
// collecting; -1 never matches.
Collected Collect(VantrelState& state, RecordingPort& port, const PictureFetcher& fetch, bool offer, int stopAfter = -1) {
    Collected c;
    ListContext context{state, port, fetch};
    const ItemPictureSink sink = [&](const QString& a, const QString& n, const QString&, PictureKind) {
        c.addresses << a;
        c.names << n;
        if (int(c.names.size()) == stopAfter)
            state.DownloadState = 2;
    };
    // An offer reads the kept offer page text; an item fetches its page.
    if (offer)
        GetOfferPictures(context, 0, sink);
    else
        GetItemPictures(context, 0, sink);
    return c;
}

// A price in script, two loadScript calls of which only the second is the description, and three
// thumbnails given by lazyload, by a size-suffixed name with _1, and plainly.
const QString kItemPage = QStringLiteral(
    "<html><script>var g={'defaultItemPrice':'12.50'}; TB.loadScript('//g.alicdn.com/kissy/k.js');"
    "TB.loadScript('//dsc.taobaocdn.com/d/1.js');</script>"
    "<ul id=\"J_UlThumb\"><li><img src=\"//x/s.gif\" lazyload=\"//img.alicdn.com/a.jpg_60x60.jpg\"></li>"
    "<li><img src=\"http://img.alicdn.com/b_1.jpg_60x60.jpg\"></li><li><img src=\"//img.alicdn.com/c.jpg\"></li></ul>");

} // namespace

TEST(ItemPictures, StripPricesAndStops) {
    VantrelState state;
    RecordingPort port;
    // Slot 11 of saveSets and downSets is the one these tests change.
    state.SiteNumber = 11;
    ST_PERLISTRECORD album;
    album.strAddress = QStringLiteral("http://item.taobao.com/item.htm?id=1");
    state.Albums.AddAlbum(album);
    state.DownloadState = 1;
    state.Settings.Change([](ST_SOFTDATA& d) { return d.saveSets[11].wFlags = SAVE_MAIN_PICTURES_ONLY, true; });

    Collected c = Collect(state, port, OnePage(Gbk(kItemPage)), false);
    // The _60x60.jpg size suffix is cut, lazyload beats src, and protocol-relative addresses get
    // http:.
    EXPECT_EQ(c.addresses, QStringList({"http://img.alicdn.com/a.jpg", "http://img.alicdn.com/b_1.jpg",
                                        "http://img.alicdn.com/c.jpg"}));
    EXPECT_EQ(c.names, QStringList({"主图_1", "主图_2", "主图_3"}));

    state.Extension = {true, 0};
    // Extension {true, n}: the page price plus n goes before each name, 12.50 then 17.50.
    EXPECT_EQ(Collect(state, port, OnePage(Gbk(kItemPage)), false).names.value(2), QStringLiteral("价格12.50元_主图_3"));
    state.Extension = {true, 5};
    EXPECT_EQ(Collect(state, port, OnePage(Gbk(kItemPage)), false).names.value(2), QStringLiteral("价格17.50元_主图_3"));
    // For a price range the low end is taken: 10.00 plus 1 gives 11.00; no price, no prefix.
    EXPECT_EQ(PricePrefix(QStringLiteral("10.00 - 20.00"), true, 1), QStringLiteral("价格11.00元_"));
    EXPECT_EQ(PricePrefix(QString(), true, 1), QString());
    state.Extension = {true, 0}; // a price text is data, never a format
    QString oddPrice = kItemPage;
    oddPrice.replace(QStringLiteral("12.50"), QStringLiteral("1%1%2"));
    EXPECT_EQ(Collect(state, port, OnePage(Gbk(oddPrice)), false).names,
              QStringList({"价格1%1%2元_主图_1", "价格1%1%2元_主图_2", "价格1%1%2元_主图_3"}));
    state.Extension = {true, 5};

    EXPECT_EQ(Collect(state, port, OnePage(Gbk(kItemPage)), false, 2).names.size(), 2); // DownloadState 2 ends it
    state.DownloadState = 1;

    state.Settings.Change([](ST_SOFTDATA& d) { return d.saveSets[11].wFlags = SAVE_DESCRIPTION_PICTURES_ONLY, true; });
    QStringList asked;
    c = Collect(state, port, OnePage(Gbk(kItemPage + "<img src=\"http://d/1.jpg\">"), &asked), false);
    // The stand-in answers the description address with the same page: its four pictures.
    EXPECT_EQ(c.names, QStringList({"价格17.50元_描述_1", "价格17.50元_描述_2", "价格17.50元_描述_3", "价格17.50元_描述_4"}));
    EXPECT_EQ(c.addresses.last(), QStringLiteral("http://d/1.jpg"));
    EXPECT_EQ(asked.last(), QStringLiteral("http://dsc.taobaocdn.com/d/1.js")); // not the script before it
    // Descriptions sent as script text escape their quotes.
    c = Collect(state, port, OnePage(Gbk(kItemPage + "<img src=\\\"http://d/2.jpg\\\" />")), false);
    EXPECT_EQ(c.addresses.last(), QStringLiteral("http://d/2.jpg"));
    EXPECT_EQ(c.names.size(), 4);

    state.Settings.Change([](ST_SOFTDATA& d) { return d.saveSets[11].wFlags = 0, true; });
    c = Collect(state, port, OnePage(Gbk(QStringLiteral("<ul id=\"J_UlThumb\"><img src=\"//a/1.jpg\"></ul>"))), false);
    EXPECT_TRUE(c.names.isEmpty()); // no description host: not an item page we know
    ASSERT_EQ(port.messages.size(), 1);
    EXPECT_EQ(port.messages[0].text, QStringLiteral("获取信息出错(2),请将程序目录下的log.err文件发给作者,以便修改") + PersonalDataNote());
}

TEST(ItemPictures, OfferNumbersSkipNonHttpPieces) {
    VantrelState state;
    RecordingPort port;
    state.SiteNumber = 11;
    state.Albums.AddAlbum(ST_PERLISTRECORD());
    state.DownloadState = 1;
    state.Settings.Change([](ST_SOFTDATA& d) { return d.saveSets[11].wFlags = SAVE_MAIN_PICTURES_ONLY, true; });
    // Only http: originals count; //a/2.jpg is skipped, yet numbers follow the original positions,
    // so the names are 主图_1 and 主图_3.
    state.OfferPageText = QStringLiteral("<div data-tfs-url=\"http://desc/1\"></div>{\"original\":\"http://a/1.jpg\"},"
                                         "{\"original\":\"//a/2.jpg\"},{\"original\":\"http://a/3.jpg\"}");
    QStringList asked;
    const Collected c = Collect(state, port, OnePage("", &asked), true);
    EXPECT_EQ(c.names, QStringList({"主图_1", "主图_3"}));
    EXPECT_TRUE(asked.isEmpty()); // the kept page text, no fetch
}

namespace {

// Each test gets its own folder, settings file and market; SetUp points http_proxy at the market
// so every fetch of the pass reaches it, and TearDown unsets it.
class DownloadEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        sim::Shop shop;
        shop.kind = "taobao";
        shop.host = "pics.taobao.com";
        shop.nick = "图片店";
        // Three items a page, so the five items span two list pages.
        shop.pageSize = 3;
        for (int i = 1; i <= 5; ++i) {
            sim::Item item;
            item.id = QString::number(8000 + i);
            item.name = QStringLiteral("宝贝%1").arg(i);
            item.pictures = 3;
            item.descriptionPictures = 1;
            // Item 2 serves PNG under a .jpg name, item 4 sends no length and item 5 fails each
            // picture once, driving the format, length and retry paths.
            item.format = i == 2 ? "png" : "jpg";
            item.wrongExtension = i == 2;
            item.noLength = i == 4;
            item.failOnce = i == 5;
            item.pictureKB = 2;
            shop.items << item;
        }
        catalogue.shops << shop;
        market = std::make_unique<sim::MarketSim>(catalogue);
        ASSERT_TRUE(market->Start());
        qputenv("http_proxy", market->address().toUtf8());
        state.ProgramDir = dir.path();
        state.Settings.SetPath(dir.path("soft.dat"));
        state.Settings.Load(); // first run: slot 11 has 0x0012
        state.Ready = 1;
        // Pictures go below out/, in a shop folder named by nick and an album folder named by
        // album.
        port.texts[ctl::SavePathBox] = dir.path("out");
    }
    void TearDown() override { qunsetenv("http_proxy"); }

    void FetchList() {
        port.texts[ctl::AddressBox] = QStringLiteral("http://pics.taobao.com/");
        state.ListFetchState = 1;
        FetchAlbumList(state, port);
    }
    // port.selected picks albums by list index; the result is the picture count RunDownloadPass
    // returns.
    int Download(QList<int> picked) {
        port.selected = picked;
        state.DownloadState = 1;
        return RunDownloadPass(state, port);
    }
    QStringList Files(const QString& album) {
        return QDir(dir.path("out/图片店/") + album).entryList(QDir::Files, QDir::Name);
    }

    TestDir dir;
    sim::Catalogue catalogue;
    std::unique_ptr<sim::MarketSim> market;
    VantrelState state;
    RecordingPort port;
};

} // namespace

TEST_F(DownloadEndToEnd, AlbumsLandInTheirFolders) {
    FetchList();
    ASSERT_EQ(state.Albums.size(), 5);
    // SAVE_FIX_FORMAT names item 2's PNG pictures .png; SAVE_NAME_FILE writes the album's name
    // file.
    state.Settings.Change([](ST_SOFTDATA& d) { return d.saveSets[11].wFlags |= SAVE_FIX_FORMAT | SAVE_NAME_FILE, true; });
    // Four albums of 3 main and 1 description picture each: 16.
    EXPECT_EQ(Download({0, 1, 3, 4}), 16);
    // pic.wmz is the album's history, which the stop tests look for.
    EXPECT_EQ(Files("宝贝1"), QStringList({"pic.wmz", "主图_1.jpg", "主图_2.jpg", "主图_3.jpg", "宝贝1.txt", "描述_1.jpg"}));
    EXPECT_EQ(Files("宝贝2"), QStringList({"pic.wmz", "主图_1.png", "主图_2.png", "主图_3.png", "宝贝2.txt", "描述_1.png"}));
    EXPECT_EQ(Files("宝贝4").size(), 6); // pictures without a length
    EXPECT_EQ(Files("宝贝5").size(), 6); // each picture failed once, the second attempt kept it
    EXPECT_FALSE(QDir(dir.path("out/图片店/宝贝3")).exists());
    QFile picture(dir.path("out/图片店/宝贝1/主图_2.jpg"));
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    EXPECT_EQ(picture.readAll(), sim::PictureBytes("jpg", 2048 + 2 * 37, 8001 * 31 + 2));
    EXPECT_EQ(port.texts[ctl::StatusLine], QStringLiteral("下载完毕，已保存16张"));
    EXPECT_EQ(port.texts[ctl::DownloadButton], QStringLiteral("下载"));
    EXPECT_EQ(state.DownloadState.load(), 0);
    EXPECT_EQ(state.Albums.PickedCount(), 4);
    // Only the last album's folder is opened, once, at the end of the pass.
    EXPECT_EQ(port.openedFolders, QStringList({dir.path("out/图片店/宝贝5/")})); // first-run SAVE_OPEN_FOLDER
}

// Album names with percent signs name their folders and pictures as they stand.
TEST_F(DownloadEndToEnd, PercentSignsInNames) {
    // Names holding %1 and %2 would change under any arg() substitution; they must come through
    // literally, and the repeated name still gets its (1).
    catalogue.shops[0].items[0].name = QStringLiteral("100%2件装");
    catalogue.shops[0].items[1].name = QStringLiteral("100%2件装");
    catalogue.shops[0].items[2].name = QStringLiteral("末页 %1");
    market = std::make_unique<sim::MarketSim>(catalogue);
    ASSERT_TRUE(market->Start());
    qputenv("http_proxy", market->address().toUtf8());
    FetchList();
    state.Settings.Change([](ST_SOFTDATA& d) {
        // The ?1_ prefix puts the album's name and _ before each picture name.
        SetFieldText(d.saveSets[11].szFilePrefix, QStringLiteral("?1_"));
        return d.saveSets[11].wFlags = SAVE_MAIN_PICTURES_ONLY, true;
    });
    EXPECT_EQ(Download({0, 1, 2}), 9);
    EXPECT_EQ(Files("100%2件装"), QStringList({"100%2件装_主图_1.jpg", "100%2件装_主图_2.jpg", "100%2件装_主图_3.jpg", "pic.wmz"}));
    EXPECT_EQ(Files("100%2件装 (1)").size(), 4);
    EXPECT_TRUE(Files("100%2件装 (1)").contains(QStringLiteral("100%2件装 (1)_主图_2.jpg")));
    EXPECT_EQ(Files("末页 %1").value(0), QStringLiteral("pic.wmz"));
    EXPECT_TRUE(Files("末页 %1").contains(QStringLiteral("末页 %1_主图_3.jpg")));
}

TEST_F(DownloadEndToEnd, SkipDownloadedAndListFiles) {
    FetchList();
    state.Settings.Change([](ST_SOFTDATA& d) { return d.saveSets[11].wFlags = SAVE_SKIP_DOWNLOADED, true; });
    // One album: 3 main pictures and 1 description picture.
    EXPECT_EQ(Download({0}), 4);
    EXPECT_EQ(Download({0}), 0); // the first picture was downloaded before
    // Four pictures and the history.
    EXPECT_EQ(Files("宝贝1").size(), 5);

    state.Settings.Change([](ST_SOFTDATA& d) { return d.saveSets[11].wFlags = SAVE_THUNDER_LIST_ONLY, true; });
    // List only: the four addresses go to a .lst file, CRLF after each, and no picture file is
    // written.
    EXPECT_EQ(Download({2}), 4);
    EXPECT_EQ(Files("宝贝3"), QStringList({"宝贝3.lst"}));
    QFile list(dir.path("out/图片店/宝贝3/宝贝3.lst"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(list.readAll(), QByteArray("http://img.alicdn.com/imgextra/i1/8003/1.jpg\r\nhttp://img.alicdn.com/imgextra/i1/8003/2.jpg\r\n"
                                         "http://img.alicdn.com/imgextra/i1/8003/3.jpg\r\nhttp://img.alicdn.com/imgextra/i1/8003/d1.jpg\r\n"));
}

TEST_F(DownloadEndToEnd, SavePathProblems) {
    FetchList();
    port.texts[ctl::SavePathBox] = QStringLiteral("  ");
    // A path of spaces counts as none: one message, no pass, and the state back to 0.
    EXPECT_EQ(Download({0}), 0);
    ASSERT_EQ(port.messages.size(), 1);
    EXPECT_EQ(port.messages[0].text, QStringLiteral("请先设置保存路径"));
    EXPECT_EQ(state.DownloadState.load(), 0);

    // A save path that cannot be made: the folder and the system's reason, in the user's language;
    // nothing written, status 6.
    dir.write("file", "not a folder");
    const struct {
        QString path;
        int error;
    } cases[] = {{dir.path("file/below"), ENOTDIR}, {dir.path("long/") + QString(100, u'长'), ENAMETOOLONG}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        port.messages.clear();
        port.texts[ctl::SavePathBox] = c.path;
        EXPECT_EQ(Download({0}), 0);
        ASSERT_EQ(port.messages.size(), 2);
        EXPECT_EQ(port.messages[0].text, c.path + u'\n' + QString::fromLocal8Bit(std::strerror(c.error)));
        EXPECT_EQ(port.messages[1].text, QStringLiteral("请检测设置的保存路径是否有误"));
        EXPECT_EQ(ExitStatusOf(*state.Report, false, 0, false), kExitSavePath);
        EXPECT_EQ(state.Tally->Snapshot().saved, 0);
    }
    EXPECT_FALSE(QFileInfo::exists(dir.path("long/") + QString(100, u'长')));
    // Nothing was made under long/, not even part of the path.
    EXPECT_TRUE(QDir(dir.path("long")).isEmpty());

    port.texts[ctl::SavePathBox] = dir.path("out");
    // An empty selection shows the stored no-selection message and still ends with a status line.
    EXPECT_EQ(Download({}), 0);
    EXPECT_EQ(port.messages.last().text, Deciphered(stored::kNoSelectionMessage));
    EXPECT_EQ(port.texts[ctl::StatusLine], QStringLiteral("下载完毕，已保存0张"));
}

// A stop pressed at the moments when the pass sets its states: it is never overwritten, no picture
// starts after it, and no album it cut short gets a history.
TEST_F(DownloadEndToEnd, StopAtTheMomentsThatMatter) {
    // Each row stops the pass when a control shows a text: with five threads after the first album
    // ended, with one thread as the first album's pictures begin.
    struct Case {
        int controlId;
        QString text;      // the stop is pressed right after the window shows this text
        uint16_t threads;
        int firstAlbumFiles; // files in 宝贝1's folder (pictures and history)
    } cases[] = {
        {ctl::StatusLine, QStringLiteral("正在下载第2/3个图集"), 5, 5}, // the first album has ended
        {ctl::ProgressLine, QStringLiteral("已开始下载图片"), 1, 0},    // before the first album's pictures
    };
    FetchList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        state.Settings.Change([&](ST_SOFTDATA& d) {
            d.downSets[11].wThreads = c.threads;
            return d.saveSets[11].wFlags = 0, true;
        });
        QDir(dir.path("out")).removeRecursively();
        bool pressed = false;
        // onText is called as a control's text is set, so the press lands at that step; pressed
        // keeps it to one press.
        port.onText = [&](int id, const QString& text) {
            if (!pressed && id == c.controlId && text == c.text) {
                pressed = true;
                PressDownload(state, port, [] { return true; });
            }
        };
        Download({0, 1, 2});
        port.onText = nullptr;
        EXPECT_TRUE(pressed);
        EXPECT_EQ(Files("宝贝1").size(), c.firstAlbumFiles);
        // An album the stop cut short has no history; one whose pictures all came before it has.
        for (const char* album : {"宝贝2", "宝贝3"}) {
            const bool recorded = QFile::exists(dir.path("out/图片店/") + QString::fromUtf8(album) + QStringLiteral("/pic.wmz"));
            // A complete album has five files, 3 main, 1 description and the history; a history
            // without all five, or five files without one, fails.
            EXPECT_EQ(recorded, Files(QString::fromUtf8(album)).size() == 5) << album;
        }
        if (c.threads == 1) { // the first album still had pictures to start: the second was never begun
            EXPECT_FALSE(QDir(dir.path("out/图片店/宝贝2")).exists());
        }
        EXPECT_EQ(state.DownloadState.load(), 0);
    }
}

// The button pressed again before the download thread has begun: the pass starts nothing.
TEST_F(DownloadEndToEnd, StopBeforeThePassBegins) {
    FetchList();
    port.selected = {0, 1};
    int pictures = -1;
    // The callback runs where the download thread is made: the stop is pressed inside it, before
    // the pass runs, so the pass then starts nothing.
    PressDownload(state, port, [&] {
        PressDownload(state, port, [] { return true; }); // the stop, while the thread is being made
        pictures = RunDownloadPass(state, port);
        return true;
    });
    EXPECT_EQ(pictures, 0);
    EXPECT_FALSE(QDir(dir.path("out/图片店/宝贝1")).exists());
    // A stop before any picture ends with the stopped status, not the finished one.
    EXPECT_EQ(port.texts[ctl::StatusLine], QStringLiteral("下载已终止，已保存0张"));
    EXPECT_EQ(port.texts[ctl::DownloadButton], QStringLiteral("下载"));
    EXPECT_EQ(state.DownloadState.load(), 0);
}

// A picture downloaded before ends its album, but a stop asked meanwhile stays a stop.
TEST_F(DownloadEndToEnd, DownloadedBeforeKeepsAStop) {
    FetchList();
    state.Settings.Change([](ST_SOFTDATA& d) { return d.saveSets[11].wFlags = SAVE_SKIP_DOWNLOADED, true; });
    const QString address = QStringLiteral("http://img.alicdn.com/imgextra/i1/8001/2.jpg");
    DownloadContext context{state, port, nullptr};
    state.DownloadJob.clear();
    state.DownloadJob.folder = dir.path("out/");
    state.DownloadState = 1;
    AddPicture(context, QStringLiteral("http://img.alicdn.com/imgextra/i1/8001/1.jpg"), QStringLiteral("主图_1"),
               QString(), 0); // the album's folder and its history
    {
        const std::lock_guard<std::mutex> lock(state.TextLock);
        // PreviousFirstUrl, set under TextLock, marks this address as the first picture downloaded
        // before, which with SAVE_SKIP_DOWNLOADED ends the album.
        state.PreviousFirstUrl = address;
    }
    for (uint8_t before : {uint8_t(1), uint8_t(3)}) {
        state.DownloadState = before;
        AddPicture(context, address, QStringLiteral("主图_2"), QString(), 0);
        // From 1 the album ends with state 2; a stop already asked, state 3, stays 3.
        EXPECT_EQ(state.DownloadState.load(), before == 3 ? 3 : 2);
    }
    // Back to idle before the fixture ends.
    state.DownloadState = 0;
}

// Stopped while the third album's pictures are still starting: the albums after it are not begun.
TEST_F(DownloadEndToEnd, StopInTheThirdOfFiveAlbums) {
    FetchList();
    // Changed after FetchList, so the list already holds the albums and the restarted market
    // serves the third album's 12 pictures slowly.
    catalogue.shops[0].items[2].pictures = 12;
    catalogue.shops[0].items[2].slowMs = 400;
    catalogue.shops[0].items[2].pictureKB = 64;
    market = std::make_unique<sim::MarketSim>(catalogue); // the same shop, its third album slow
    ASSERT_TRUE(market->Start());
    qputenv("http_proxy", market->address().toUtf8());
    state.Settings.Change([](ST_SOFTDATA& d) { return d.saveSets[11].wFlags = SAVE_FIX_ORDER, true; });
    std::thread stopper([&] {
        // Polls the status line until the third of five albums starts, then waits 100 ms so its
        // pictures are under way.
        while (!port.ControlText(ctl::StatusLine).contains(QStringLiteral("第3/5")))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        PressDownload(state, port, [] { return true; }); // the button again: stop
    });
    Download({0, 1, 2, 3, 4});
    stopper.join();
    // The first album completed: four pictures and its history.
    EXPECT_EQ(Files("宝贝1").size(), 5);
    EXPECT_FALSE(QFile::exists(dir.path("out/图片店/宝贝3/pic.wmz"))); // a stopped album gets no history
    EXPECT_FALSE(QDir(dir.path("out/图片店/宝贝4")).exists());
    EXPECT_EQ(state.DownloadState.load(), 0);
}
