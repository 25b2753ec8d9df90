// A hostile server can exhaust neither memory nor time nor files, the user's login stays private and
// no file is written through a link the program did not make. Memory is checked by the outcome (the
// fetch fails with its reason), never by a timing.
#include "MarketSim.h"
#include "ReadyState.h"
#include "RecordingPort.h"
#include "SimShops.h"
#include "ScriptedServer.h"
#include "Compress.h"
#include "TestDir.h"
#include "albums/AlbumList.h"
#include "commands/Download.h"
#include "commands/GetAlbums.h"
#include "commands/RunMessages.h"
#include "download/DownProc.h"
#include "http/CookieJar.h"
#include "market/ListContext.h"
#include "session/ControlIds.h"
#include "session/VantrelState.h"
#include "settings/ProgramIni.h"
#include "text/FileNames.h"
#include "text/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

using S = ScriptedServer;

namespace {

// A body without a length that goes on for this many MiB, one shared piece at a time.
S::Script Flood(int mebibytes, const QByteArray& contentType = "text/html") {
    S::Script script{S::Send("HTTP/1.1 200 OK\r\nContent-Type: " + contentType + "\r\nConnection: close\r\n\r\n")};
    const QByteArray piece(1024 * 1024, 'x');
    for (int i = 0; i < mebibytes; ++i)
        script.push_back(S::Send(piece));
    script.push_back(S::Close());
    return script;
}

ST_HTTPREQUEST Request(const QString& url) {
    ST_HTTPREQUEST request(url, QString(), 20000);
    request.byRetryDelay = 0;
    return request;
}

mode_t Permissions(const QString& path) {
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 0777;
}

} // namespace

TEST(Hardening, BombsAndEndlessBodies) {
    S server;
    // A small gzip page that inflates to 65 MiB.
    server.on("/bomb", S::Reply(200, Deflate(QByteArray(65 * 1024 * 1024, '\0')), "Content-Encoding: gzip\r\nContent-Type: text/html\r\n"));
    server.on("/endless", Flood(65));
    server.on("/declared", {S::Send("HTTP/1.1 200 OK\r\nContent-Length: 999999999\r\n\r\nabc"), S::Close()});
    server.on("/picture", Flood(257, "image/jpeg"));

    ST_HTTPRESPONSE response;
    ST_HTTPREQUEST bomb = Request(server.url("/bomb"));
    ASSERT_TRUE(FetchUrl(bomb, response, 0));
    EXPECT_LT(response.body.size(), 1024 * 1024); // as sent: small
    QString text = QStringLiteral("left over");
    EXPECT_FALSE(DecodeBody(response, text, DECODE_GUNZIP)); // inflated: past the cap
    EXPECT_TRUE(text.isEmpty());

    for (const char* page : {"/endless", "/declared"}) {
        ST_HTTPREQUEST endless = Request(server.url(QString::fromLatin1(page)));
        EXPECT_FALSE(FetchUrl(endless, response, 0)) << page;
        EXPECT_TRUE(response.bTooLarge) << page;
        EXPECT_FALSE(response.bNetworkFailure) << page;
        EXPECT_LE(response.body.size(), kMostPageBytes) << page;
    }

    // A picture without a maximum stops at its ceiling; only its head was ever held.
    TestDir dir;
    ST_HTTPREQUEST picture = Request(server.url("/picture"));
    picture.strSavePath = dir.path("endless.jpg");
    picture.byAttempts = 2;
    EXPECT_FALSE(FetchUrl(picture, response, 0));
    EXPECT_TRUE(response.bOutsideLimits);
    EXPECT_LE(response.body.size(), 1024);
    EXPECT_GT(response.nBodyBytes, kMostPictureBytes);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    int pictureRequests = 0;
    for (const S::Request& request : server.requests())
        pictureRequests += request.path == "/picture";
    EXPECT_EQ(pictureRequests, 1); // a size refusal is final: no second try
}

TEST(Hardening, BombInAListSaysSo) {
    S server;
    server.on("*", S::Reply(200, Deflate(QByteArray(65 * 1024 * 1024, ' ')), "Content-Encoding: gzip\r\nContent-Type: text/html\r\n"));
    qputenv("http_proxy", server.url("").toUtf8());
    TestDir dir;
    VantrelState state;
    ReadyState(state, dir);
    RecordingPort port;
    port.texts[ctl::AddressBox] = QStringLiteral("http://bomb.taobao.com/");
    state.ListFetchState = 1;
    FetchAlbumList(state, port);
    qunsetenv("http_proxy");
    EXPECT_EQ(state.Albums.size(), 0);
    ASSERT_EQ(port.messages.size(), 1);
    EXPECT_EQ(port.messages[0].text, TooLargePageMessage(QStringLiteral("http://bomb.taobao.com/?search=y&viewType=grid&pageNum=1")));
}

TEST(Hardening, OnlyHttpAndHttpsAlsoAfterARedirect) {
    S server;
    server.on("/to-ftp", S::Reply(302, "", "Location: ftp://127.0.0.1:1/secret\r\n"));
    server.on("/to-file", S::Reply(302, "", "Location: file:///etc/passwd\r\n"));
    ST_HTTPRESPONSE response;
    for (const char* path : {"/to-ftp", "/to-file"}) {
        ST_HTTPREQUEST request = Request(server.url(QString::fromLatin1(path)));
        EXPECT_FALSE(FetchUrl(request, response, 0)) << path;
        EXPECT_FALSE(response.body.contains("root:")) << path;
    }
    ST_HTTPREQUEST direct = Request(QStringLiteral("ftp://127.0.0.1:1/x"));
    EXPECT_FALSE(FetchUrl(direct, response, 0));
}

TEST(Hardening, NamesTable) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"a\u0001b\x1F" "c\td", "abc_d"},
        {"esc\x1B[31mred", "esc[31mred"},
        {"del\x7F!", "del!"},
    };
    for (const Case& c : cases) {
        QString name = QString::fromUtf8(c.in);
        CleanFileName(name, 0, false);
        EXPECT_EQ(name, QString::fromUtf8(c.out)) << c.in;
    }
    QString withNul = QStringLiteral("前") + QChar(0) + QStringLiteral("后");
    CleanFileName(withNul, 0, false);
    EXPECT_EQ(withNul, QStringLiteral("前后")); // a NUL would cut the path

    // A long shop name or breadcrumb is still one folder of at most 255 bytes.
    const QString folder = TidyFolderName(QString(200, u'店'));
    EXPECT_TRUE(folder.endsWith(u'/'));
    EXPECT_LE(folder.chopped(1).toUtf8().size(), kComponentBytes);

    // Thousands of equal names are made unique as before, each once.
    AlbumList albums;
    ST_PERLISTRECORD album;
    album.strName = QStringLiteral("同名");
    for (int i = 0; i < 6000; ++i)
        albums.AddAlbum(album);
    album.strName = QStringLiteral("同名 (6000)");
    albums.AddAlbum(album);
    album.strName = QStringLiteral("同名");
    albums.AddAlbum(album);
    EXPECT_EQ(albums.at(5999).strName, QStringLiteral("同名 (5999)"));
    EXPECT_EQ(albums.at(6000).strName, QStringLiteral("同名 (6000)"));
    EXPECT_EQ(albums.at(6001).strName, QStringLiteral("同名 (6001)"));
}

TEST(Hardening, NoWritesThroughLinksAndPrivateFiles) {
    TestDir dir;
    QDir().mkpath(dir.path("album"));
    dir.write("victim.txt", "precious");
    const QString victim = dir.path("victim.txt");
    ST_DOWNJOB job;
    job.folder = dir.path("album/");
    job.addresses << QStringLiteral("http://img.alicdn.com/1.jpg");
    job.names << QStringLiteral("1.jpg");
    job.headers << QString();
    for (const char* name : {"pic.wmz", "相册.lst", "相册.txt"})
        ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(job.folder + QString::fromUtf8(name)).constData()), 0);
    WriteHistory(job);
    WriteAlbumListFile(job, QStringLiteral("相册"));
    AppendNameLine(job.folder, QStringLiteral("相册"), QStringLiteral("主图_1"), 1);
    AppendNameLine(job.folder, QStringLiteral("相册"), QStringLiteral("主图_2"), 2);
    EXPECT_EQ(dir.read("victim.txt"), "precious");
    for (const char* name : {"pic.wmz", "相册.lst", "相册.txt"}) {
        const QFileInfo written(job.folder + QString::fromUtf8(name));
        EXPECT_FALSE(written.isSymLink()) << name;
        EXPECT_GT(written.size(), 0) << name;
    }
    EXPECT_EQ(ReadHistory(job.folder), QStringLiteral("http://img.alicdn.com/1.jpg"));

    // vantrel.ini too: a link at its name is replaced, its target left alone; the keys kept.
    ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(dir.path("vantrel.ini")).constData()), 0);
    EXPECT_TRUE(WritePagePause(dir.path(), 7));
    WriteWindowGeometry(dir.path(), QByteArray("\x01geometry"));
    EXPECT_EQ(dir.read("victim.txt"), "precious");
    EXPECT_FALSE(QFileInfo(dir.path("vantrel.ini")).isSymLink());
    EXPECT_EQ(ReadPagePause(dir.path()), 7);
    EXPECT_EQ(ReadWindowGeometry(dir.path()), QByteArray("\x01geometry"));
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("vantrel.ini.*")}, QDir::Files), QStringList()); // no copy left

    // The settings, the login and the diagnostic file likewise: links at their names are replaced.
    for (const char* name : {"soft.dat", "cookies.txt", "log.err"})
        ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(dir.path(name)).constData()), 0);
    {
        SettingsStore settings;
        settings.SetPath(dir.path("soft.dat"));
        settings.Load();
        EXPECT_TRUE(settings.Change([](ST_SOFTDATA& d) { return d.downSets[11].wThreads = 3, true; }));
    }
    // The login and the diagnostic files are this user's alone, whatever the umask.
    const mode_t umaskBefore = ::umask(0);
    LoadCookieJar(dir.path());
    AddCookieLine(QStringLiteral(".taobao.com\tTRUE\t/\tFALSE\t2147483647\tcookie2\tsecret"));
    EXPECT_TRUE(SaveCookieJar());
    VantrelState state;
    state.ProgramDir = dir.path();
    RecordingPort port;
    const ListContext context{state, port};
    WriteDiagnosticFile(context, QStringLiteral("log.err"), QString(3 * 1024 * 1024, u'页'));
    ::umask(umaskBefore);
    EXPECT_EQ(Permissions(dir.path("cookies.txt")), mode_t(0600));
    EXPECT_EQ(Permissions(dir.path("log.err")), mode_t(0600));
    EXPECT_EQ(Permissions(dir.path("soft.dat")), mode_t(0600));
    for (const char* name : {"soft.dat", "cookies.txt", "log.err"})
        EXPECT_FALSE(QFileInfo(dir.path(name)).isSymLink()) << name;
    EXPECT_EQ(dir.read("victim.txt"), "precious");
    EXPECT_LE(QFileInfo(dir.path("log.err")).size(), kMostDiagnosticBytes + 2); // at most 1 MiB of the page
}

// Links the program did not make, met by a download: a dangling link at the name the format fix
// would give a picture, and an album folder that is a link. Nothing is written through either; the
// album behind the folder link is named and not recorded.
TEST(Hardening, NoDownloadWritesThroughALinkItDidNotMake) {
    TestDir dir;
    sim::Catalogue catalogue;
    sim::Shop shop = SmallShop(QStringLiteral("taobao"), QStringLiteral("links.taobao.com"), QStringLiteral("链接店"),
                               {QStringLiteral("格式"), QStringLiteral("链夹"), QStringLiteral("正常")}, 96001, 10);
    shop.items[0].format = QStringLiteral("png");
    shop.items[0].wrongExtension = true; // served as ".jpg": the format fix renames it to ".png"
    catalogue.shops << shop;
    std::unique_ptr<sim::MarketSim> market;
    VantrelState state;
    RecordingPort port;
    ASSERT_TRUE(ServeForState(market, catalogue, state, dir));
    port.texts[ctl::SavePathBox] = dir.path("out");
    port.texts[ctl::AddressBox] = QStringLiteral("http://links.taobao.com/");
    state.ListFetchState = 1;
    FetchAlbumList(state, port);
    ASSERT_EQ(state.Albums.size(), 3);
    state.Settings.Change([](ST_SOFTDATA& d) { return d.saveSets[11].wFlags = SAVE_FIX_FORMAT | SAVE_MAIN_PICTURES_ONLY, true; });

    const QString shopFolder = dir.path("out/链接店/");
    QDir().mkpath(shopFolder + QStringLiteral("格式"));
    QDir().mkpath(dir.path("elsewhere"));
    const auto link = [](const QString& target, const QString& at) {
        return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()) == 0;
    };
    ASSERT_TRUE(link(dir.path("outside.png"), shopFolder + QStringLiteral("格式/主图_1.png"))); // dangling
    ASSERT_TRUE(link(dir.path("elsewhere"), shopFolder + QStringLiteral("链夹")));
    port.selected = {0, 1, 2};
    state.DownloadState = 1;
    RunDownloadPass(state, port);

    EXPECT_FALSE(PathTaken(dir.path("outside.png")));
    EXPECT_TRUE(QFile::exists(shopFolder + QStringLiteral("格式/主图_1.jpg"))); // kept under its own name
    EXPECT_TRUE(QFileInfo(shopFolder + QStringLiteral("格式/主图_1.png")).isSymLink());
    EXPECT_TRUE(QFile::exists(shopFolder + QStringLiteral("格式/主图_2.png")));   // the fix goes on for the rest
    EXPECT_EQ(QDir(dir.path("elsewhere")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    EXPECT_EQ(state.Report->AlbumsWithFailures(), QStringList({QStringLiteral("链夹")}));
    ASSERT_FALSE(port.messages.isEmpty());
    EXPECT_TRUE(port.messages.last().text.contains(QStringLiteral("链接"))) << port.messages.last().text.toStdString();
    EXPECT_TRUE(QFile::exists(shopFolder + QStringLiteral("正常/pic.wmz")));
    EXPECT_EQ(Permissions(dir.path("soft.dat")), mode_t(0600));

    // The save path the user chose may be a link: with no album folders, the pictures go through it.
    ASSERT_TRUE(link(dir.path("elsewhere"), dir.path("chosen")));
    port.texts[ctl::SavePathBox] = dir.path("chosen");
    state.Settings.Change([](ST_SOFTDATA& d) { return d.saveSets[11].byFolderSource = FOLDER_NONE, true; });
    port.selected = {2};
    state.DownloadState = 1;
    RunDownloadPass(state, port);
    EXPECT_EQ(QDir(dir.path("elsewhere/链接店")).entryList({QStringLiteral("*.jpg")}, QDir::Files).size(), 2);
    qunsetenv("http_proxy");
}

TEST(Hardening, OneThreadStopStartsNoFurtherPicture) {
    VantrelState state;
    RecordingPort port;
    std::atomic<int> fetches{0};
    std::thread stopper;
    const PictureFetcher fetch = [&](ST_HTTPREQUEST&, ST_HTTPRESPONSE& response, int) {
        if (++fetches == 1) { // the stop comes in the pause after the first picture
            stopper = std::thread([&state] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                state.WorkerStopFlag = 1;
            });
        }
        response.body = "picture";
        return true;
    };
    ST_DOWNJOB job;
    job.folder = QStringLiteral("/nowhere/");
    for (int i = 0; i < 3; ++i) {
        job.addresses << QStringLiteral("http://pic/%1.jpg").arg(i);
        job.names << QStringLiteral("%1.jpg").arg(i);
        job.headers << QString();
    }
    DownPicFunc(job, DownloadParams{0, 0, 1, 30}, state, port, fetch);
    stopper.join();
    EXPECT_EQ(fetches.load(), 1);
}

TEST(Hardening, DescriptionsAreFetchedPlainFirst) {
    // Everything read through the engine; the engine shows a description (script text) as text.
    sim::Shop shop;
    shop.kind = QStringLiteral("taobao");
    shop.host = QStringLiteral("desc.taobao.com");
    shop.nick = QStringLiteral("描述店");
    sim::Item item;
    item.id = QStringLiteral("77001");
    item.name = QStringLiteral("有描述");
    item.pictures = 1;
    item.descriptionPictures = 2;
    item.pictureKB = 1;
    shop.items << item;
    sim::Catalogue catalogue;
    catalogue.shops << shop;
    sim::MarketSim market(catalogue);
    ASSERT_TRUE(market.Start());
    qputenv("http_proxy", market.address().toUtf8());
    TestDir dir;
    VantrelState state;
    state.ProgramDir = dir.path();
    state.Settings.SetPath(dir.path("soft.dat"));
    state.Settings.Load();
    state.Settings.Change([](ST_SOFTDATA& data) { return data.saveSets[11].wFlags = SAVE_RENDER_PAGES, true; });
    state.Ready = 1;
    RecordingPort port;
    port.render = [](const QString& address, QString& html) {
        ST_HTTPREQUEST request(address, QString(), 20000);
        ST_HTTPRESPONSE response;
        if (!FetchUrl(request, response, 0))
            return false;
        DecodeBody(response, html, DECODE_GUNZIP);
        if (address.contains(QStringLiteral("desc")))
            html = QStringLiteral("<html><body><pre>") + html.toHtmlEscaped() + QStringLiteral("</pre></body></html>");
        return true;
    };
    port.texts[ctl::AddressBox] = QStringLiteral("http://item.taobao.com/item.htm?id=77001");
    port.texts[ctl::SavePathBox] = dir.path("out");
    state.ListFetchState = 1;
    FetchAlbumList(state, port);
    ASSERT_EQ(state.Albums.size(), 1);
    port.selected = {0};
    state.DownloadState = 1;
    RunDownloadPass(state, port);
    qunsetenv("http_proxy");
    const QStringList files = QDir(dir.path("out/描述店/有描述")).entryList(QDir::Files);
    EXPECT_TRUE(files.contains(QStringLiteral("描述_1.jpg"))) << files.join(u' ').toStdString();
    EXPECT_TRUE(files.contains(QStringLiteral("描述_2.jpg")));
}

TEST(Hardening, SettingsSavedByAnotherProgramAreNotUndone) {
    TestDir dir;
    SettingsStore window, commandLine;
    window.SetPath(dir.path("soft.dat"));
    commandLine.SetPath(dir.path("soft.dat"));
    window.Load();
    EXPECT_FALSE(window.ReloadIfChanged()); // its own save is no change
    commandLine.Load();
    // vantrel-cli settings threads=4 while the window runs…
    ASSERT_TRUE(commandLine.Change([](ST_SOFTDATA& data) { return data.downSets[11].wThreads = 4, true; }));
    // …then the window saves a change of its own: both are kept.
    ASSERT_TRUE(window.Change([](ST_SOFTDATA& data) { return data.saveSets[11].wFlags |= SAVE_FIX_ORDER, true; }));
    SettingsStore reread;
    reread.SetPath(dir.path("soft.dat"));
    reread.Load();
    EXPECT_EQ(reread.DownSet(11).wThreads, 4);
    EXPECT_TRUE(reread.SaveSet(11).wFlags & SAVE_FIX_ORDER);
    // And before a fetch or a download the window takes up what changed on disk.
    ASSERT_TRUE(commandLine.Change([](ST_SOFTDATA& data) { return data.downSets[11].wThreads = 7, true; }));
    EXPECT_TRUE(window.ReloadIfChanged());
    EXPECT_EQ(window.DownSet(11).wThreads, 7);
}
