// Runs that say and record exactly what they did: the pacer's order and limits, a stop that is prompt
// and keeps every complete album, a failed page that fails its album, each run counting its own.

#include "MarketSim.h"
#include "RecordingPort.h"
#include "SimShops.h"
#include "TestDir.h"
#include "commands/Download.h"
#include "commands/GetAlbums.h"
#include "commands/RunMessages.h"
#include "session/ControlIds.h"
#include "session/VantrelState.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(RunPacer, TheAlbumCollectedGoesFirstWithinTheLimits) {
    RunPacer pacer;
    std::mutex lock;
    QList<int> order;
    std::atomic<int> active{0}, most{0};
    // A page that holds its turn for `hold`, logging the order the turns came in.
    const auto page = [&](int rank, std::chrono::milliseconds hold) {
        return std::thread([&, rank, hold] {
            RunPacer::Turn turn(pacer, rank);
            ASSERT_TRUE(turn.Granted());
            const int now = ++active;
            for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
            }
            {
                const std::lock_guard<std::mutex> guard(lock);
                order << rank;
            }
            std::this_thread::sleep_for(hold);
            --active;
        });
    };
    const auto joinAll = [](std::vector<std::thread>& threads) {
        for (std::thread& t : threads)
            t.join();
        threads.clear();
    };
    std::vector<std::thread> pages;

    // Without a pause, the pacer's number of pages go at once, and no more.
    pacer.Begin(0, false);
    for (int rank = 0; rank < RunPacer::kPagesAtOnce + 2; ++rank)
        pages.push_back(page(rank, 300ms));
    joinAll(pages);
    EXPECT_EQ(most.load(), RunPacer::kPagesAtOnce);

    // Pages read ahead hold every turn; then pages of albums 7 and 3 wait, and last the album being
    // collected asks: it is the next to go, then the read-ahead in album order.
    pacer.Begin(0, false);
    order.clear();
    for (int held = 0; held < RunPacer::kPagesAtOnce; ++held)
        ASSERT_TRUE(pacer.TakeTurn(10 + held));
    pages.push_back(page(7, 20ms));
    std::this_thread::sleep_for(100ms);
    pages.push_back(page(3, 20ms));
    std::this_thread::sleep_for(100ms);
    pages.push_back(page(RunPacer::kCurrentAlbum, 20ms));
    std::this_thread::sleep_for(100ms);
    {
        const std::lock_guard<std::mutex> guard(lock);
        EXPECT_TRUE(order.isEmpty()); // every turn is held
    }
    pacer.EndTurn(); // one turn free: the album collected takes it
    std::this_thread::sleep_for(300ms);
    pacer.EndTurn();
    joinAll(pages);
    EXPECT_EQ(order, QList<int>({RunPacer::kCurrentAlbum, 3, 7}));
    for (int held = 2; held < RunPacer::kPagesAtOnce; ++held)
        pacer.EndTurn();

    // With a pause, one page at a time.
    pacer.Begin(0.02, false);
    most = 0;
    for (int rank = 0; rank < 4; ++rank)
        pages.push_back(page(rank, 20ms));
    joinAll(pages);
    EXPECT_EQ(most.load(), 1);
}

TEST(RunPacer, AStopEndsEveryWaitAndNothingStartsAfterIt) {
    RunPacer pacer;
    pacer.Begin(60, false);
    ASSERT_TRUE(pacer.TakeTurn(RunPacer::kCurrentAlbum)); // the run's first page: no pause
    pacer.EndTurn();
    const auto start = Clock::now();
    std::thread stopper([&] {
        std::this_thread::sleep_for(300ms);
        pacer.Stop();
    });
    EXPECT_FALSE(pacer.TakeTurn(RunPacer::kCurrentAlbum)); // its pause of 30–90 s ends at the stop
    stopper.join();
    EXPECT_LT(Clock::now() - start, 10s);
    EXPECT_FALSE(pacer.TakeTurn(1));
    EXPECT_TRUE(pacer.Stopped());
    pacer.Begin(0, false); // only the next run clears it
    EXPECT_FALSE(pacer.Stopped());
}

namespace {

// A shop of albums with two 1 KiB pictures, served by market-sim; every fetch of the pass logged with
// its start time.
class ExactRuns : public ::testing::Test {
protected:
    void Serve(const sim::Shop& shop) {
        sim::Catalogue catalogue;
        catalogue.shops << shop;
        ASSERT_TRUE(ServeForState(market, catalogue, state, dir));
        port.texts[ctl::SavePathBox] = dir.path("out");
        port.texts[ctl::AddressBox] = QStringLiteral("http://") + shop.host + u'/';
        state.ListFetchState = 1;
        FetchAlbumList(state, port);
        ASSERT_EQ(state.Albums.size(), shop.items.size());
        SetFlags(0);
    }
    void TearDown() override { qunsetenv("http_proxy"); }

    void SetFlags(uint16_t flags, uint16_t threads = 5) {
        state.Settings.Change([&](ST_SOFTDATA& d) {
            d.downSets[11].wThreads = threads;
            return d.saveSets[11].wFlags = flags, true;
        });
    }

    struct Fetch {
        QString address;
        Clock::time_point start;
    };

    // The pass over the albums; stopAfter: the download button pressed again once this returns true
    // (looked at every 20 ms). Returns the pictures collected.
    int Download(const QList<int>& picked, const std::function<bool()>& stopWhen = nullptr) {
        {
            const std::lock_guard<std::mutex> guard(logLock);
            fetches.clear();
        }
        port.selected = picked;
        statusTexts.clear();
        port.onText = [this](int id, const QString& text) {
            const std::lock_guard<std::mutex> guard(logLock);
            if (id == ctl::StatusLine)
                statusTexts << text;
        };
        state.DownloadState = 1;
        std::atomic<bool> over{false};
        std::thread stopper;
        if (stopWhen) {
            stopper = std::thread([&] {
                while (!over && !stopWhen())
                    std::this_thread::sleep_for(20ms);
                if (!over) {
                    stopAt = Clock::now();
                    PressDownload(state, port, [] { return true; });
                }
            });
        }
        const int pictures = RunDownloadPass(state, port, [this](ST_HTTPREQUEST& request, ST_HTTPRESPONSE& response, int options) {
            {
                const std::lock_guard<std::mutex> guard(logLock);
                fetches.push_back({request.strUrl, Clock::now()});
            }
            return FetchUrl(request, response, options);
        });
        endAt = Clock::now();
        port.onText = nullptr;
        over = true;
        if (stopper.joinable())
            stopper.join();
        return pictures;
    }

    QStringList FetchedAfterStop() {
        const std::lock_guard<std::mutex> guard(logLock);
        QStringList late;
        for (const Fetch& f : fetches) {
            if (f.start > stopAt)
                late << f.address;
        }
        return late;
    }
    QStringList Fetched(const QString& part) {
        const std::lock_guard<std::mutex> guard(logLock);
        QStringList found;
        for (const Fetch& f : fetches) {
            if (f.address.contains(part))
                found << f.address;
        }
        return found;
    }
    QString Folder(const QString& shop, const QString& album) { return dir.path("out/") + shop + u'/' + album + u'/'; }
    bool Recorded(const QString& shop, const QString& album) { return QFile::exists(Folder(shop, album) + "pic.wmz"); }
    QStringList PartFiles() {
        QStringList parts;
        for (QDirIterator it(dir.path("out"), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
            const QString file = it.next();
            if (!file.endsWith(QStringLiteral(".jpg")) && !file.endsWith(QStringLiteral(".wmz")) &&
                !file.endsWith(QStringLiteral(".mp4")))
                parts << file;
        }
        return parts;
    }

    TestDir dir;
    std::unique_ptr<sim::MarketSim> market;
    VantrelState state;
    RecordingPort port;
    std::mutex logLock;
    std::vector<Fetch> fetches;
    QStringList statusTexts;
    Clock::time_point stopAt = Clock::time_point::max();
    Clock::time_point endAt;
};

sim::Shop Shop(const QString& host, const QString& nick, const QStringList& names, int firstId) {
    return SmallShop(QStringLiteral("taobao"), host, nick, names, firstId, 20);
}

QStringList Names(const QString& stem, int count) {
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << stem + QString::number(i);
    return names;
}

} // namespace

// With a pause between pages, the album being collected does not wait behind the pages read ahead:
// between its item page and its description page, at most the one page whose turn had begun.
TEST_F(ExactRuns, TheAlbumCollectedIsNotStarvedByTheReadAhead) {
    sim::Shop shop = Shop(QStringLiteral("paced.taobao.com"), QStringLiteral("慢店"), Names(QStringLiteral("慢"), 4), 91001);
    for (sim::Item& item : shop.items)
        item.descriptionPictures = 1;
    Serve(shop);
    state.PagePauseOverride = 1;
    Download({0, 1, 2, 3}, [&] { return !Fetched(QStringLiteral("/91001/")).isEmpty(); });
    QStringList pages;
    {
        const std::lock_guard<std::mutex> guard(logLock);
        for (const Fetch& f : fetches) {
            if (!f.address.contains(QStringLiteral("alicdn.com")))
                pages << f.address;
        }
    }
    const qsizetype item = pages.indexOf(QRegularExpression(QStringLiteral(".*item.htm\\?id=91001.*")));
    const qsizetype description = pages.indexOf(QRegularExpression(QStringLiteral(".*dsc\\..*/91001/.*")));
    ASSERT_GE(item, 0) << pages.join(u' ').toStdString();
    ASSERT_GT(description, item) << pages.join(u' ').toStdString();
    EXPECT_LE(description - item, 2) << pages.join(u' ').toStdString();
}

// A stop under a page pause of a minute, and during a slow picture, ends the pass at once: no page or
// picture starts after it, the aborted picture leaves no part file, and the run ends as stopped.
TEST_F(ExactRuns, AStopIsPromptUnderAPauseAndDuringATransfer) {
    sim::Shop shop = Shop(QStringLiteral("stops.taobao.com"), QStringLiteral("停店"), Names(QStringLiteral("停"), 3), 92001);
    shop.items[0].slowMs = 300;
    shop.items[0].pictureKB = 1000; // about 20 s
    Serve(shop);
    SetFlags(SAVE_MAIN_PICTURES_ONLY); // the item page, then its pictures at once
    struct Case {
        const char* name;
        int pause;
        std::function<bool()> stopWhen;
    } cases[] = {
        {"under a pause of 60 s", 60, [&] { return !Fetched(QStringLiteral("alicdn.com")).isEmpty(); }},
        {"during a slow picture", 0, [&] { return !Fetched(QStringLiteral("alicdn.com")).isEmpty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dir.path("out")).removeRecursively();
        state.PagePauseOverride = c.pause;
        stopAt = Clock::time_point::max();
        Download({0, 1, 2}, [&] {
            std::this_thread::sleep_for(500ms); // the slow picture is on its way
            return c.stopWhen();
        });
        ASSERT_NE(stopAt, Clock::time_point::max());
        EXPECT_LT(endAt - stopAt, 10s);
        EXPECT_EQ(FetchedAfterStop(), QStringList());
        EXPECT_EQ(PartFiles(), QStringList());
        EXPECT_EQ(ExitStatusOf(*state.Report, true, state.Tally->Snapshot().failed, true), kExitStopped);
        EXPECT_FALSE(state.Report->HadNetworkFailure());
        EXPECT_FALSE(Recorded(QStringLiteral("停店"), QStringLiteral("停1")));
        EXPECT_TRUE(port.texts[ctl::StatusLine].startsWith(QStringLiteral("下载已终止，已保存"))) << port.texts[ctl::StatusLine].toStdString();
        EXPECT_EQ(statusTexts.filter(QStringLiteral("下载完毕")), QStringList()); // never before the stop's own end
    }
}

// A slow first album and four fast ones, stopped once the fast ones are saved: the fast albums are
// complete (history, counted), the slow one is stopped; the next run with skip-downloaded fetches the
// slow album's pictures alone.
TEST_F(ExactRuns, AStopKeepsEveryCompleteAlbum) {
    sim::Shop shop = Shop(QStringLiteral("mixed.taobao.com"), QStringLiteral("快慢店"), Names(QStringLiteral("图集"), 5), 93001);
    shop.items[0].slowMs = 300;
    shop.items[0].pictureKB = 1000;
    Serve(shop);
    Download({0, 1, 2, 3, 4}, [&] { return state.Tally->Snapshot().saved >= 8; });
    const DownloadTallySnapshot tally = state.Tally->Snapshot();
    EXPECT_EQ(tally.albumsDone, 4);
    EXPECT_EQ(tally.albumsStopped, 1);
    EXPECT_EQ(tally.saved, 8);
    const struct {
        const char* album;
        bool complete;
    } table[] = {{"图集1", false}, {"图集2", true}, {"图集3", true}, {"图集4", true}, {"图集5", true}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.album);
        const QString album = QString::fromUtf8(row.album);
        EXPECT_EQ(Recorded(QStringLiteral("快慢店"), album), row.complete);
        const QStringList pictures = QDir(Folder(QStringLiteral("快慢店"), album)).entryList({"*.jpg"}, QDir::Files);
        EXPECT_EQ(pictures.size(), row.complete ? 2 : 0);
    }
    EXPECT_FALSE(QDir(Folder(QStringLiteral("快慢店"), QStringLiteral("图集1"))).exists()); // it saved nothing

    SetFlags(SAVE_SKIP_DOWNLOADED);
    // Stopped once the four complete albums were met in their history (the slow one is on its way).
    Download({0, 1, 2, 3, 4}, [&] { return state.Tally->Snapshot().historyAlbums >= 4; });
    EXPECT_EQ(Fetched(QStringLiteral("alicdn.com")).filter(QStringLiteral("/9300")).size(),
              Fetched(QStringLiteral("alicdn.com")).filter(QStringLiteral("/93001/")).size());
    EXPECT_EQ(state.Tally->Snapshot().historyAlbums, 4);
}

// A description page that answers 503: its album failed (named, no history) and the run's status is
// 4; the next run fetches it again.
TEST_F(ExactRuns, AFailedDescriptionPageFailsItsAlbum) {
    sim::Shop shop = Shop(QStringLiteral("desc.taobao.com"), QStringLiteral("描述店"), Names(QStringLiteral("描述"), 2), 94001);
    for (sim::Item& item : shop.items)
        item.descriptionPictures = 1;
    shop.items[1].descriptionStatus = 503;
    Serve(shop);
    SetFlags(SAVE_SKIP_DOWNLOADED);
    Download({0, 1});
    EXPECT_TRUE(Recorded(QStringLiteral("描述店"), QStringLiteral("描述1")));
    EXPECT_FALSE(Recorded(QStringLiteral("描述店"), QStringLiteral("描述2")));
    EXPECT_EQ(state.Report->AlbumsWithFailures(), QStringList({QStringLiteral("描述2")}));
    ASSERT_EQ(state.Report->FailedPages().size(), 1);
    EXPECT_TRUE(state.Report->FailedPages()[0].contains(QStringLiteral("94002")));
    const DownloadTallySnapshot tally = state.Tally->Snapshot();
    EXPECT_EQ(ExitStatusOf(*state.Report, true, tally.failed, false), kExitPicturesFailed);
    EXPECT_EQ(tally.albumsDone, 1);
    EXPECT_EQ(tally.albumsFailed, 1);
    EXPECT_TRUE(port.texts[ctl::ProgressLine].contains(QStringLiteral("描述2")));

    Download({0, 1});
    EXPECT_TRUE(Fetched(QStringLiteral("94001/")).filter(QStringLiteral("alicdn")).isEmpty()); // downloaded before
    EXPECT_EQ(Fetched(QStringLiteral("94002/")).filter(QStringLiteral("alicdn")).size(), 2); // fetched again
}

// Two passes in one process, the first stopped during a big transfer: the second counts its own.
TEST_F(ExactRuns, EachPassCountsItsOwn) {
    sim::Shop shop = Shop(QStringLiteral("twice.taobao.com"), QStringLiteral("两次店"), Names(QStringLiteral("次"), 3), 95001);
    shop.items[0].slowMs = 300;
    shop.items[0].pictureKB = 1000;
    Serve(shop);
    Download({0}, [&] { return !Fetched(QStringLiteral("alicdn.com")).isEmpty(); });
    const std::shared_ptr<DownloadTally> first = state.Tally.Get();
    Download({1, 2});
    EXPECT_NE(state.Tally.Get(), first);
    const DownloadTallySnapshot second = state.Tally->Snapshot();
    EXPECT_EQ(second.saved, 4);
    EXPECT_EQ(second.failed, 0);
    EXPECT_EQ(second.albumsDone, 2);
    EXPECT_EQ(second.albumsStopped, 0);
    EXPECT_EQ(state.Report->FailedPictures(), QStringList());
    std::this_thread::sleep_for(500ms); // anything late of the first pass would land now
    EXPECT_EQ(state.Tally->Snapshot().saved, 4);
}

// market-sim's time at the site: every page waits before its first byte, a picture does not.
TEST(MarketSim, PageDelayHoldsPagesNotPictures) {
    sim::Catalogue catalogue;
    catalogue.shops << SmallShop(QStringLiteral("taobao"), QStringLiteral("delay.taobao.com"), QStringLiteral("慢站"),
                                 {QStringLiteral("一")}, 97001, 10);
    catalogue.pageDelayMs = 1500;
    sim::MarketSim market(catalogue);
    ASSERT_TRUE(market.Start());
    const auto timed = [&](const QString& address) {
        ST_HTTPREQUEST request(QString(), QString(), 20000);
        request.strHeaders = QStringLiteral("Host: ") + QUrl(address).host();
        request.strUrl = market.address() + QUrl(address).path() + (QUrl(address).hasQuery() ? u'?' + QUrl(address).query() : QString());
        ST_HTTPRESPONSE response;
        const auto start = Clock::now();
        EXPECT_TRUE(FetchUrl(request, response, 0)) << address.toStdString();
        return Clock::now() - start;
    };
    EXPECT_GE(timed(QStringLiteral("http://item.taobao.com/item.htm?id=97001")), 1450ms);
    EXPECT_LT(timed(QStringLiteral("http://img.alicdn.com/imgextra/i1/97001/1.jpg")), 1450ms); // far below, however busy
}
