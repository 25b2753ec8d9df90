// The program under faults: error pages, broken servers, a save folder that goes away mid-album, a
// full disk, and damaged files of its own. It keeps working, reports as it always does, and never
// loses or half-writes a file it already had.
#include "MarketSim.h"
#include "RecordingPort.h"
#include "ScriptedServer.h"
#include "TestDir.h"
#include "commands/Download.h"
#include "commands/GetAlbums.h"
#include "http/CookieJar.h"
#include "session/ControlIds.h"
#include "session/VantrelState.h"
#include "text/StoredTexts.h"
#include "text/WholeFile.h"

#include <QDir>
#include <QRandomGenerator>
#include <QSaveFile>

#include <gtest/gtest.h>

#include <future>
#include <sys/mount.h>

using S = ScriptedServer;

namespace {

// Points the state at the test folder and loads its settings file, which is absent at first. It
// then selects site slot 11 with that slot's save-set flags cleared, so every test starts from the
// same settings before Ready is set.
void Prepare(VantrelState& state, const TestDir& dir) {
    state.ProgramDir = dir.path();
    state.Settings.SetPath(dir.path("soft.dat"));
    state.Settings.Load();
    // The lambda assigns and then yields true through a comma expression, the form Change takes.
    state.Settings.Change([](ST_SOFTDATA& d) { return d.saveSets[11].wFlags = 0, true; });
    state.Ready = 1;
    state.SiteNumber = 11;
}

} // namespace

// For a 500 and a 404 alike, every address answers with the same error page. The list fetch must
// end with no albums, its state back to 0 and exactly one message, the no-album text.
TEST(Faults, ErrorPagesGiveNoAlbumsAndTheMessage) {
    for (int status : {500, 404}) {
        S server;
        server.on("*", S::Reply(status, "<html><body>Internal error</body></html>"));
        // http_proxy sends every request to the scripted server, so the host in the address box is
        // never looked up. It is unset before the checks, so a failing ASSERT cannot leave it set
        // for later tests.
        qputenv("http_proxy", server.url("").toUtf8());
        TestDir dir;
        VantrelState state;
        Prepare(state, dir);
        RecordingPort port;
        port.texts[ctl::AddressBox] = QStringLiteral("http://broken.taobao.com/");
        // 1 marks a list fetch as running, as the button does; FetchAlbumList must put it back to
        // 0.
        state.ListFetchState = 1;
        FetchAlbumList(state, port);
        qunsetenv("http_proxy");
        EXPECT_EQ(state.Albums.size(), 0) << status;
        EXPECT_EQ(state.ListFetchState.load(), 0);
        // Asserted rather than expected, so messages[0] is never read from an empty list.
        ASSERT_EQ(port.messages.size(), 1);
        EXPECT_EQ(port.messages[0].text, Deciphered(stored::kNoAlbumMessage));
        EXPECT_TRUE(QFile::exists(dir.path("taobao.tmp"))); // the page went to the diagnostic file
    }
}

// The cookie file holds 3000 tabs, blank lines, a comment mark and the bytes 0x01 and 0xFF.
// Loading it must not stop the program, and saving afterwards must still succeed.
TEST(Faults, DamagedFilesOfItsOwn) {
    TestDir dir;
    dir.write("cookies.txt", QByteArray(3000, '\t') + "\n\n#\x01\xFF garbage\n");
    LoadCookieJar(dir.path());
    EXPECT_TRUE(SaveCookieJar());
    // 25000 bytes from the globally seeded generator, so each run feeds Load different damage; the
    // checks below must hold for any of it.
    QByteArray garbage(25000, '\0');
    for (char& b : garbage)
        b = char(QRandomGenerator::global()->generate());
    dir.write("soft.dat", garbage);
    VantrelState state;
    state.Settings.SetPath(dir.path("soft.dat"));
    EXPECT_TRUE(state.Settings.Load());
    // Whatever the bytes said, every site slot's download settings come out in range: 1 to 15
    // threads and a time-out of at least 10.
    for (int s = 0; s < kSiteSlots; ++s) {
        const ST_DOWNSET down = state.Settings.DownSet(s);
        EXPECT_TRUE(down.wThreads >= 1 && down.wThreads <= 15 && down.wTimeoutSec >= 10);
    }
    // The damaged file does not stay as it was: after Load it no longer holds the 25000 random
    // bytes but has the size of a settings file.
    EXPECT_EQ(dir.read("soft.dat").size(), 19808);
}

namespace {

// Two albums exist but only the first is selected. Pictures are saved under out with one download
// thread for site 11, so album0's pictures are fetched one call after another.
class DownloadFaults : public ::testing::Test {
protected:
    void SetUp() override {
        Prepare(state, dir);
        for (int i = 0; i < 2; ++i) {
            ST_PERLISTRECORD album;
            album.strName = QStringLiteral("album%1").arg(i);
            album.strAddress = QStringLiteral("http://item/%1").arg(i);
            state.Albums.AddAlbum(album);
        }
        port.selected = {0};
        port.texts[ctl::SavePathBox] = dir.path("out");
        state.Settings.Change([](ST_SOFTDATA& d) { return d.downSets[11].wThreads = 1, true; });
    }
    // Four pictures per album, fetched by the given fetch.
    int Run(const PictureFetcher& fetch) {
        // 1 marks a pass as running; the tests expect DownloadPass to leave it at 0.
        state.DownloadState = 1;
        DownloadContext context{state, port, nullptr, fetch};
        context.parser = [&](int albumIndex, const PictureSink& sink) {
            for (int n = 1; n <= 4; ++n)
                sink(QStringLiteral("http://pic/%1/%2.jpg").arg(albumIndex).arg(n), QStringLiteral("p%1").arg(n), QString(), PictureKind::Main);
        };
        // The tests expect 4 here, the pictures tried, even when some were not saved.
        return DownloadPass(context);
    }

    TestDir dir;
    VantrelState state;
    RecordingPort port;
};

// A JPEG start (FF D8 FF) followed by 6000 + n copies of one letter, so each call's picture
// differs and is over 6000 bytes; Picture(1) is 3 + 6001 = 6004 bytes ending in 'b'.
QByteArray Picture(int n) {
    return QByteArray("\xFF\xD8\xFF", 3) + QByteArray(6000 + n, char('a' + n));
}

// A fetch that saves the picture as FetchUrl does (whole file or nothing), with a hook before each.
PictureFetcher SavingFetch(std::function<void(int)> before) {
    // Shared so every copy of the returned lambda counts the same calls, and atomic since fetches
    // may run on worker threads; calls are numbered from 1.
    auto calls = std::make_shared<std::atomic<int>>(0);
    return [=](ST_HTTPREQUEST& request, ST_HTTPRESPONSE& response, int) {
        const int call = ++*calls;
        before(call);
        response.body = Picture(call);
        response.bSaved = WriteWholeFile(request.strSavePath, response.body); // as FetchUrl saves a picture
        return true;
    };
}

} // namespace

// The third save finds the album folder gone and a plain file at its path. So p3 and p4 cannot be
// written, while p1 and p2 are already kept in the moved folder.
TEST_F(DownloadFaults, SaveFolderGoesAwayMidAlbum) {
    const QString album = dir.path("out/album0");
    const int total = Run(SavingFetch([&](int call) {
        if (call == 3) { // the folder is moved away and a file stands in its place
            QDir().rename(album, album + QStringLiteral(".moved"));
            // Opening for writing creates the empty file at the old folder path, and it is closed
            // when the lambda returns; an ASSERT here only leaves the lambda.
            QFile blocker(album);
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        }
    }));
    EXPECT_EQ(total, 4);
    EXPECT_EQ(state.DownloadState.load(), 0);
    // The status line gives the counts of two saved and two failed.
    EXPECT_EQ(port.texts[ctl::StatusLine], QStringLiteral("下载完毕，已保存2张，失败2张")); // not a plain success
    EXPECT_EQ(state.Report->FailedPictures().size(), 2);
    const QDir moved(album + QStringLiteral(".moved"));
    EXPECT_EQ(moved.entryList(QDir::Files), QStringList({"p1.jpg", "p2.jpg"})); // nothing half-written beside them
    QFile first(moved.filePath("p1.jpg"));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), Picture(1));
}

// A 16 KiB tmpfs cannot hold album0's four pictures of about 6 KB each, so some writes fail on a
// full disk; those that are kept must be whole.
TEST_F(DownloadFaults, FullDisk) {
    const QString small = dir.path("small");
    QDir().mkpath(small);
    if (::mount("tmpfs", QFile::encodeName(small).constData(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here (needs CAP_SYS_ADMIN): " << strerror(errno);
    // Unmounts when the test ends, including after an ASSERT has returned early.
    struct Unmount {
        QByteArray path;
        ~Unmount() { ::umount(path.constData()); }
    } unmount{QFile::encodeName(small)};
    port.texts[ctl::SavePathBox] = small;
    const int total = Run(SavingFetch([](int) {}));
    EXPECT_EQ(total, 4);
    EXPECT_EQ(state.DownloadState.load(), 0);
    const QDir album(small + QStringLiteral("/album0"));
    const QStringList pictures = album.entryList({QStringLiteral("*.jpg")}, QDir::Files);
    for (const QString& name : pictures) {
        QFile file(album.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.size() > 6000) << name.toStdString(); // whole pictures only
    }
    EXPECT_LT(pictures.size(), 4); // some did not fit
    EXPECT_GE(pictures.size(), 1);
    EXPECT_FALSE(QFile::exists(album.filePath(QStringLiteral("pic.wmz")))); // an incomplete album is fetched again next time
}

TEST(Faults, ServersThatMisbehave) {
    S server;
    // Three servers fail in different ways. /reset declares 9000 bytes, sends 2000 and resets;
    // /loop redirects to itself; /flood sends 400 KiB with no length, over the 100 KB limit, then
    // closes.
    server.on("/reset", {S::Send("HTTP/1.1 200 OK\r\nContent-Length: 9000\r\n\r\n" + QByteArray(2000, 'r')), S::Reset()});
    server.on("/loop", S::Reply(302, "", "Location: /loop\r\n"));
    server.on("/flood", {S::Send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + QByteArray(400 * 1024, 'f')), S::Close()});
    TestDir dir;
    dir.write("keep.jpg", "EARLIER PICTURE");
    for (const char* path : {"/reset", "/loop", "/flood"}) {
        ST_HTTPREQUEST request(server.url(path), dir.path("keep.jpg"), 20000);
        request.nMaxKB = 100;
        // Two attempts with no pause keep the retries quick while still showing that a second try
        // also leaves the existing file alone.
        request.byAttempts = 2;
        request.byRetryDelay = 0;
        ST_HTTPRESPONSE response;
        EXPECT_FALSE(FetchUrl(request, response, 3)) << path;
        EXPECT_EQ(dir.read("keep.jpg"), "EARLIER PICTURE") << path; // untouched
    }
    // No temporary or partial file is left beside the kept picture.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"keep.jpg"}));
}

namespace {

// One simulated shop of 60 items at 5 per page (12 list pages), each with six 32 KB pictures
// served 5 ms late. This gives both the list fetch and the download enough work to be stopped part
// way.
sim::Catalogue StopCatalogue() {
    sim::Shop shop;
    shop.kind = "taobao";
    shop.host = "stops.taobao.com";
    shop.nick = "stops";
    shop.pageSize = 5;
    for (int i = 1; i <= 60; ++i) {
        sim::Item item;
        item.id = QString::number(9100 + i);
        item.name = QStringLiteral("n%1").arg(i);
        item.pictures = 6;
        item.descriptionPictures = 0;
        item.pictureKB = 32;
        item.slowMs = 5;
        shop.items << item;
    }
    sim::Catalogue catalogue;
    catalogue.shops << shop;
    return catalogue;
}

} // namespace

// Each of fifty rounds stops a list fetch and then a download at a random moment. Every stop must
// end the work within 60 seconds, with the states back to 0 and no worker left running.
TEST(Stops, FiftyStopsAtRandomMomentsNeverHang) {
    sim::MarketSim market(StopCatalogue());
    ASSERT_TRUE(market.Start());
    qputenv("http_proxy", market.address().toUtf8());
    TestDir dir;
    VantrelState state;
    Prepare(state, dir);
    state.Settings.Change([](ST_SOFTDATA& d) { return d.downSets[11].wThreads = 4, true; });
    RecordingPort port;
    port.texts[ctl::AddressBox] = QStringLiteral("http://stops.taobao.com/");
    port.texts[ctl::SavePathBox] = dir.path("out");
    // A fixed seed makes the stop moments repeat from run to run.
    QRandomGenerator random(42);
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        state.Albums.EmptyAlbums();
        state.ListFetchState = 1;
        auto fetch = std::async(std::launch::async, [&] { FetchAlbumList(state, port); });
        // Between 0 and 39 ms, so some stops land mid-fetch and some after the fetch has ended.
        std::this_thread::sleep_for(std::chrono::milliseconds(random.bounded(40)));
        uint8_t running = 1;
        // running is taken by reference: if the fetch has already set the state to 0, the exchange
        // fails and leaves it 0 rather than writing 2.
        state.ListFetchState.compare_exchange_strong(running, 2); // the button, unless the fetch has ended
        ASSERT_EQ(fetch.wait_for(std::chrono::seconds(60)), std::future_status::ready);
        EXPECT_EQ(state.ListFetchState.load(), 0);

        // A stopped list fetch may leave no albums, and then there is nothing to download this
        // round.
        if (state.Albums.isEmpty())
            continue;
        port.selected.clear();
        for (int i = 0; i < state.Albums.size(); ++i)
            port.selected << i;
        state.DownloadState = 1;
        auto download = std::async(std::launch::async, [&] { RunDownloadPass(state, port); });
        std::this_thread::sleep_for(std::chrono::milliseconds(random.bounded(60)));
        // The button while a pass runs: stop requested, workers told.
        for (uint8_t now = state.DownloadState; now != 0 && !state.DownloadState.compare_exchange_weak(now, 3);)
            ;
        // Set once the loop above has moved a running state to 3. compare_exchange_weak reloads
        // now on each failure, so that loop ends at 3 or at 0.
        state.WorkerStopFlag = 1;
        ASSERT_EQ(download.wait_for(std::chrono::seconds(60)), std::future_status::ready);
        EXPECT_EQ(state.DownloadState.load(), 0);
        // WorkersRunning at 0 shows the pass waited for its workers before returning.
        EXPECT_EQ(state.WorkersRunning.load(), 0);
    }
    qunsetenv("http_proxy");
}
