// The download pass as a pipeline: the picture slots shared by the pass's albums, the pages read
// ahead, and a whole shop giving what album-by-album passes give.
#include "MarketSim.h"
#include "RecordingPort.h"
#include "SimShops.h"
#include "TestDir.h"
#include "commands/Download.h"
#include "commands/GetAlbums.h"
#include "download/DownProc.h"
#include "download/PictureSlots.h"
#include "market/PageReadAhead.h"
#include "session/ControlIds.h"
#include "session/VantrelState.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <chrono>
#include <numeric>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

ST_DOWNJOB AlbumJob(int album, int pictures) {
    ST_DOWNJOB job;
    job.folder = QStringLiteral("/nowhere/");
    for (int i = 0; i < pictures; ++i) {
        job.addresses << QStringLiteral("http://pic/%1/%2.jpg").arg(album).arg(i);
        job.names << QStringLiteral("%1.jpg").arg(i);
        job.headers << QString();
        job.kinds << PictureKind::Main;
    }
    return job;
}

// A stand-in for the network: records when each picture began, and how many ran at once.
struct PictureNetwork {
    std::mutex lock;
    QStringList started;
    QList<Clock::time_point> startTimes;
    int running = 0;
    int mostAtOnce = 0;
    int delayMs = 20;
    QString failing; // this address fails
    PictureFetcher fetcher() {
        return [this](ST_HTTPREQUEST& request, ST_HTTPRESPONSE& response, int) {
            {
                const std::lock_guard<std::mutex> g(lock);
                started << request.strUrl;
                startTimes << Clock::now();
                mostAtOnce = std::max(mostAtOnce, ++running);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            response.body = "picture";
            response.bSaved = true;
            const std::lock_guard<std::mutex> g(lock);
            --running;
            return request.strUrl != failing;
        };
    }
    // The place of each started picture in pass order (album, then index).
    QList<int> PassOrder(const QList<int>& sizes) {
        QList<int> order;
        for (const QString& url : started) {
            const int album = url.section(u'/', -2, -2).toInt();
            int place = url.section(u'/', -1).section(u'.', 0, 0).toInt();
            for (int a = 0; a < album; ++a)
                place += sizes[a];
            order << place;
        }
        return order;
    }
};

struct Ended {
    int album;
    int failed;
    bool stopped;
};

// Feeds the albums to the slots as the pass does: each once the one before has no picture left to
// start. Stops feeding at a stop.
void FeedAlbums(PictureSlots& pictureSlots, VantrelState& state, const QList<int>& sizes, std::mutex& endedLock,
                QList<Ended>& ended) {
    for (int a = 0; a < sizes.size() && !state.WorkerStopFlag; ++a) {
        pictureSlots.BeginCollecting(a + 1);
        pictureSlots.Add(AlbumJob(a, sizes[a]), QStringLiteral("album"), a + 1, [&, a](ST_DOWNJOB&, int failed, bool stopped) {
            const std::lock_guard<std::mutex> g(endedLock);
            ended << Ended{a, failed, stopped};
        });
        pictureSlots.WaitForRoom();
    }
}

} // namespace

TEST(PictureSlots, PicturesOfThePassStartInOrderWithinTheThreadCount) {
    const QList<int> sizes = {2, 3, 1, 6, 2, 2, 4, 1, 2, 3};
    const int all = std::accumulate(sizes.begin(), sizes.end(), 0);
    for (uint32_t threads : {5u, 15u}) {
        SCOPED_TRACE(threads);
        VantrelState state;
        RecordingPort port;
        PictureNetwork network;
        network.failing = QStringLiteral("http://pic/3/4.jpg");
        std::mutex endedLock;
        QList<Ended> ended;
        {
            PictureSlots pictureSlots(DownloadParams{0, 0, threads, 30}, state, port, network.fetcher(), int(sizes.size()));
            FeedAlbums(pictureSlots, state, sizes, endedLock, ended);
            EXPECT_EQ(pictureSlots.Finish(), 1);
        }
        // No picture starts before its turn: the p-th start is one of the pictures p .. p + threads - 1.
        const QList<int> order = network.PassOrder(sizes);
        ASSERT_EQ(order.size(), all);
        for (int p = 0; p < order.size(); ++p)
            EXPECT_LT(order[p], p + int(threads)) << p;
        QList<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        for (int p = 0; p < all; ++p)
            EXPECT_EQ(sorted[p], p);
        EXPECT_LE(network.mostAtOnce, int(threads));
        EXPECT_GT(network.mostAtOnce, 2); // more than one album's pictures at once
        // Each album ended once, in order, with its own failures.
        ASSERT_EQ(ended.size(), sizes.size());
        for (int a = 0; a < ended.size(); ++a) {
            EXPECT_EQ(ended[a].album, a);
            EXPECT_EQ(ended[a].failed, a == 3 ? 1 : 0);
            EXPECT_FALSE(ended[a].stopped);
        }
        EXPECT_EQ(port.texts[ctl::StatusLine], QStringLiteral("正在下载第10/10个图集"));
        EXPECT_EQ(port.texts[ctl::ProgressLine], QStringLiteral("已下载3/3......"));
        const DownloadTallySnapshot tally = state.Tally->Snapshot();
        EXPECT_EQ(tally.saved + tally.failed, all);
        EXPECT_EQ(tally.picturesFound, all);
    }
}

// Stops at random moments: the slots end promptly, hardly a picture starts after the stop (only
// those a slot had taken as it came), late pictures count into the pass's tally, and every album
// handed over ends once, stopped or not.
TEST(PictureSlots, StopsAtRandomMoments) {
    const QList<int> sizes = {3, 5, 2, 6, 4, 3, 5, 2};
    QRandomGenerator random(7);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        VantrelState state;
        RecordingPort port;
        PictureNetwork network;
        network.delayMs = 15;
        std::mutex endedLock;
        QList<Ended> ended;
        Clock::time_point stoppedAt;
        std::thread stopper([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(random.bounded(120)));
            stoppedAt = Clock::now();
            state.WorkerStopFlag = 1;
        });
        {
            PictureSlots pictureSlots(DownloadParams{0, 0, 4, 30}, state, port, network.fetcher(), int(sizes.size()));
            FeedAlbums(pictureSlots, state, sizes, endedLock, ended);
            pictureSlots.Finish();
        }
        stopper.join();
        std::this_thread::sleep_for(std::chrono::milliseconds(100)); // late pictures end on their own
        const std::lock_guard<std::mutex> g(network.lock);
        EXPECT_EQ(network.running, 0);
        int late = 0;
        for (const Clock::time_point& start : network.startTimes)
            late += start > stoppedAt ? 1 : 0;
        EXPECT_LE(late, 4);
        const DownloadTallySnapshot tally = state.Tally->Snapshot();
        EXPECT_EQ(tally.saved, network.started.size());
        for (int a = 0; a < ended.size(); ++a)
            EXPECT_EQ(ended[a].album, a);
    }
}

// One thread: a pause of 2 s between two pictures of an album, none before an album's first picture.
TEST(PictureSlots, OneThreadPausesWithinAnAlbumOnly) {
    VantrelState state;
    RecordingPort port;
    PictureNetwork network;
    network.delayMs = 0;
    std::mutex endedLock;
    QList<Ended> ended;
    {
        PictureSlots pictureSlots(DownloadParams{0, 0, 1, 30}, state, port, network.fetcher(), 2);
        FeedAlbums(pictureSlots, state, {2, 2}, endedLock, ended);
        pictureSlots.Finish();
    }
    ASSERT_EQ(network.started, QStringList({"http://pic/0/0.jpg", "http://pic/0/1.jpg", "http://pic/1/0.jpg", "http://pic/1/1.jpg"}));
    const auto& t = network.startTimes;
    EXPECT_GE(t[1] - t[0], std::chrono::seconds(2));
    EXPECT_LT(t[2] - t[1], std::chrono::milliseconds(1500)); // the next album's first picture: no pause
    EXPECT_GE(t[3] - t[2], std::chrono::seconds(2));
    EXPECT_EQ(network.mostAtOnce, 1);
    EXPECT_EQ(ended.size(), 2);
}

namespace {

sim::Catalogue PipelineShop() {
    sim::Shop shop;
    shop.kind = "taobao";
    shop.host = "pipeline.taobao.com";
    shop.nick = "流水线";
    shop.pageSize = 4;
    for (int i = 1; i <= 9; ++i) {
        sim::Item item;
        item.id = QString::number(6100 + i);
        item.name = QStringLiteral("图集%1").arg(i);
        item.pictures = 1 + i % 4;
        item.descriptionPictures = i % 3;
        item.pictureKB = i % 2 ? 2 : 5;
        item.format = i == 4 ? "png" : "jpg";
        item.wrongExtension = i == 4;
        item.html404Pictures = i == 6;
        shop.items << item;
    }
    sim::Catalogue catalogue;
    catalogue.shops << shop;
    return catalogue;
}

// Every file below the folder: its path and a digest of its bytes.
QMap<QString, QByteArray> Tree(const QString& root) {
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            files[path.mid(root.size())] = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
    }
    return files;
}

class Pipeline : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ServeForState(market, PipelineShop(), state, dir));
        port.texts[ctl::AddressBox] = QStringLiteral("http://pipeline.taobao.com/");
        state.ListFetchState = 1;
        FetchAlbumList(state, port);
    }
    void TearDown() override { qunsetenv("http_proxy"); }

    int Download(const QString& out, const QList<int>& picked, const PictureFetcher& fetch = FetchUrl) {
        port.texts[ctl::SavePathBox] = dir.path(out);
        port.selected = picked;
        state.DownloadState = 1;
        return RunDownloadPass(state, port, fetch);
    }

    TestDir dir;
    std::unique_ptr<sim::MarketSim> market;
    VantrelState state;
    RecordingPort port;
};

} // namespace

// The whole shop in one pass gives the files, names, bytes and history files that a pass for each
// album alone gives, whatever the settings.
TEST_F(Pipeline, WholeShopGivesWhatAlbumByAlbumGives) {
    ASSERT_EQ(state.Albums.size(), 9);
    struct Case {
        const char* name;
        uint16_t flags;
        uint16_t minKB;
        int passes; // the second pass of skip-downloaded finds everything downloaded before
    } cases[] = {
        {"name file and format fix", SAVE_NAME_FILE | SAVE_FIX_FORMAT | SAVE_FIX_ORDER, 0, 1},
        {"skip downloaded", SAVE_SKIP_DOWNLOADED, 0, 2},
        {"size limits", 0, 3, 1},
        {"list files", SAVE_THUNDER_LIST_ONLY, 0, 1},
        {"main pictures only, by kind", SAVE_MAIN_PICTURES_ONLY | SAVE_KIND_FOLDERS, 0, 1},
    };
    const QList<int> all = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.Settings.Change([&](ST_SOFTDATA& d) {
            d.downSets[11].wThreads = 15;
            d.downSets[11].wMinSizeKB = c.minKB;
            return d.saveSets[11].wFlags = c.flags, true;
        });
        QDir(dir.path("whole")).removeRecursively();
        QDir(dir.path("single")).removeRecursively();
        int whole = 0, single = 0;
        for (int pass = 0; pass < c.passes; ++pass) {
            whole += Download("whole", all);
            for (int album : all)
                single += Download("single", {album});
        }
        EXPECT_EQ(whole, single);
        const QMap<QString, QByteArray> wholeTree = Tree(dir.path("whole"));
        EXPECT_GE(wholeTree.size(), 9); // a file or more for each album
        EXPECT_EQ(wholeTree, Tree(dir.path("single")));
    }
    // The album whose pictures failed has no history; the others have theirs.
    EXPECT_FALSE(QFile::exists(dir.path("whole/流水线/图集6/pic.wmz")));
    EXPECT_TRUE(QFile::exists(dir.path("whole/流水线/图集5/pic.wmz")));
}

// While an album's pictures download, the next six albums' pages are read; the seventh's waits for
// the next album to begin. Each page is fetched once: the parser takes what was read ahead.
TEST_F(Pipeline, PagesAreReadSixAlbumsAheadAndTaken) {
    state.Settings.Change([](ST_SOFTDATA& d) {
        d.downSets[11].wThreads = 2;
        return d.saveSets[11].wFlags = 0, true;
    });
    std::mutex lock;
    QStringList requests;
    QList<Clock::time_point> times;
    const PictureFetcher recording = [&](ST_HTTPREQUEST& request, ST_HTTPRESPONSE& response, int options) {
        {
            const std::lock_guard<std::mutex> g(lock);
            requests << request.strUrl;
            times << Clock::now();
        }
        // The first album's pictures are slow: its third waits a second for a slot, and the next
        // album cannot begin before.
        if (request.strUrl.contains(QStringLiteral("/6101/")))
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        return FetchUrl(request, response, options);
    };
    EXPECT_GT(Download("out", {0, 1, 2, 3, 4, 5, 6, 7, 8}, recording), 20);
    const auto when = [&](const QString& address) {
        const qsizetype at = requests.indexOf(address);
        EXPECT_GE(at, 0) << address.toStdString();
        return at < 0 ? Clock::time_point::max() : times[at];
    };
    const QString item = QStringLiteral("http://item.taobao.com/item.htm?id=");
    const Clock::time_point firstPicture = when(QStringLiteral("http://img.alicdn.com/imgextra/i1/6101/1.jpg"));
    for (int album = 1; album <= PageReadAhead::kAlbumsReadAhead; ++album)
        EXPECT_LT(when(item + QString::number(6101 + album)) - firstPicture, std::chrono::milliseconds(800)) << album;
    EXPECT_GE(when(item + QString::number(6101 + PageReadAhead::kAlbumsReadAhead + 1)) - firstPicture,
              std::chrono::milliseconds(1000));
    QStringList pages;
    for (const QString& url : requests) {
        if (!url.contains(QStringLiteral("imgextra")))
            pages << url;
    }
    EXPECT_EQ(pages.size(), QSet<QString>(pages.begin(), pages.end()).size()) << pages.join(u'\n').toStdString();
    EXPECT_EQ(pages.filter(QStringLiteral("item.htm")).size(), 9);
}

// With a pause between pages, the pages read ahead keep it too: never two pages closer than half the
// pause (the pause is spread by ±50 %).
TEST_F(Pipeline, PagesReadAheadKeepThePause) {
    state.Settings.Change([](ST_SOFTDATA& d) {
        d.downSets[11].wThreads = 5;
        return d.saveSets[11].wFlags = SAVE_MAIN_PICTURES_ONLY, true;
    });
    state.PagePauseOverride = 1;
    std::mutex lock;
    QList<Clock::time_point> pages;
    const PictureFetcher recording = [&](ST_HTTPREQUEST& request, ST_HTTPRESPONSE& response, int options) {
        if (!request.strUrl.contains(QStringLiteral("imgextra"))) {
            const std::lock_guard<std::mutex> g(lock);
            pages << Clock::now();
        }
        return FetchUrl(request, response, options);
    };
    EXPECT_GT(Download("out", {0, 1, 2, 3}, recording), 0);
    ASSERT_EQ(pages.size(), 4);
    for (qsizetype p = 1; p < pages.size(); ++p)
        EXPECT_GE(pages[p] - pages[p - 1], std::chrono::milliseconds(480)) << p;
}
