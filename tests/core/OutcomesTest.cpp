// What the sites answer in place of a page, read as such, and what a run then says: a sign-in or a
// robot check (and carrying on after the user signed in), an item that is gone, no network, pictures
// that are error pages, and the history of an album with failures.
#include "MarketSim.h"
#include "RecordingPort.h"
#include "SimShops.h"
#include "TestDir.h"
#include "commands/Download.h"
#include "commands/GetAlbums.h"
#include "commands/RunMessages.h"
#include "http/CookieJar.h"
#include "market/PageAnswers.h"
#include "session/ControlIds.h"
#include "session/VantrelState.h"
#include "settings/ProgramIni.h"

#include <QDir>

#include <gtest/gtest.h>

// Each row feeds ReadAnswer a requested address, the final address after redirects (empty when
// none), a status, the body and the fourth flag, and names the expected answer and address. In the
// login-form row the form's own redirectURL is http, yet the expected address carries the
// requested https address, percent-encoded, after login.taobao.com. So that address is rebuilt
// from the request, not copied from the page. TokenEmpty and Gone rows expect an empty address.
TEST(PageAnswers, Table) {
    struct Case {
        const char* requested;
        const char* finalAddress;
        int status;
        const char* text;
        bool pageMarks;
        PageAnswer answer;
        // The address the answer points at: a sign-in or check page, the requested page itself
        // when a data answer names a check page off the sites' https hosts, or empty.
        const char* where;
    } cases[] = {
        {"https://s.taobao.com/search?q=a", "https://login.taobao.com/member/login.jhtml?redirectURL=x", 200, "<html>登录</html>", false,
         PageAnswer::SignIn, "https://login.taobao.com/member/login.jhtml?redirectURL=x"},
        {"https://detail.1688.com/offer/1.html", "https://login.1688.com/member/signin.htm", 200, "", false, PageAnswer::SignIn,
         "https://login.1688.com/member/signin.htm"},
        {"https://s.taobao.com/search?q=python", "", 200,
         R"(<form action="/member/login.jhtml?redirectURL=http%3A%2F%2Fs.taobao.com%2Fsearch%3Fq%3Dpython" method="post" id="J_Form"><input name="TPL_username"><input name="TPL_password">)",
         false, PageAnswer::SignIn, "https://login.taobao.com/member/login.jhtml?redirectURL=https%3A%2F%2Fs.taobao.com%2Fsearch%3Fq%3Dpython"},
        {"https://h5api.m.taobao.com/h5/x/", "", 200, R"({"ret":["FAIL_SYS_SESSION_EXPIRED::Session过期"]})", false, PageAnswer::SignIn,
         "https://login.taobao.com/member/login.jhtml?redirectURL=https%3A%2F%2Fh5api.m.taobao.com%2Fh5%2Fx%2F"},
        {"https://item.taobao.com/item.htm?id=1", "", 200,
         R"(5({"ret":["FAIL_SYS_USER_VALIDATE","RGV587_ERROR::SM::哎哟喂,被挤爆啦,请稍后重试"],"data":{"url":"https://h5api.m.taobao.com:443//h5/a/_____tmd_____/punish?x5secdata=xd&x5step=2"}}))",
         false, PageAnswer::RobotCheck, "https://h5api.m.taobao.com:443//h5/a/_____tmd_____/punish?x5secdata=xd&x5step=2"},
        {"https://item.taobao.com/item.htm?id=1", "https://item.taobao.com/_____tmd_____/punish?x5secdata=1", 200, "", false,
         PageAnswer::RobotCheck, "https://item.taobao.com/_____tmd_____/punish?x5secdata=1"},
        // Slider scripts on a good page count only after a redirect or when the readers found nothing.
        {"https://item.taobao.com/item.htm?id=1", "", 200, R"(<script src="//g.alicdn.com/sd/nch5/index.js"></script>)", false,
         PageAnswer::Page, ""},
        {"https://item.taobao.com/item.htm?id=1", "", 200, R"(<span id="nc_1_n1z"></span>)", true, PageAnswer::RobotCheck,
         "https://item.taobao.com/item.htm?id=1"},
        {"https://s.taobao.com/search?q=a", "https://s.taobao.com/x", 200, "Sorry, we have detected unusual traffic from your network.",
         false, PageAnswer::RobotCheck, "https://s.taobao.com/x"},
        {"https://h5api.m.taobao.com/h5/x/", "", 200, R"(mtopjsonp1({"ret":["FAIL_SYS_TOKEN_EMPTY::令牌为空"]}))", false,
         PageAnswer::TokenEmpty, ""},
        {"https://item.taobao.com/item.htm?id=1", "", 404, "<html>404</html>", false, PageAnswer::Gone, ""},
        {"https://item.taobao.com/item.htm?id=1", "https://err.taobao.com/error1.html?noitem=1", 200, "", false, PageAnswer::Gone, ""},
        {"https://detail.tmall.com/item.htm?id=1", "", 200, "很抱歉，您查看的宝贝不存在", false, PageAnswer::Gone, ""},
        {"https://item.taobao.com/item.htm?id=1", "", 200, "此宝贝已下架", false, PageAnswer::Gone, ""},
        {"https://shop1.taobao.com/?search=y", "", 200, "<html>宝贝列表</html>", true, PageAnswer::Page, ""},
        // Block words in what a page shows are data: an item named with them blocks nothing.
        {"https://shop1.taobao.com/?search=y", "", 200, "<html><a>FAIL_SYS_SESSION_EXPIRED 款</a><a>RGV587_ERROR 新款</a></html>", true,
         PageAnswer::Page, ""},
        {"https://h5api.m.taobao.com/h5/x/", "", 200, R"({"ret":["SUCCESS::调用成功"],"data":{"title":"FAIL_SYS_TOKEN_EMPTY FAIL_SYS_USER_VALIDATE"}})",
         false, PageAnswer::Page, ""},
        // The check page a data answer names is opened only when https on the sites' hosts.
        {"https://item.taobao.com/item.htm?id=2", "", 200,
         R"(mtopjsonp2({"ret":["FAIL_SYS_USER_VALIDATE"],"data":{"url":"http://intranet.example:8080/admin/delete?all=1"}}))", false,
         PageAnswer::RobotCheck, "https://item.taobao.com/item.htm?id=2"},
        {"https://item.taobao.com/item.htm?id=2", "", 200, R"({"ret":["RGV587_ERROR"],"data":{"url":"http://item.taobao.com/_____tmd_____/punish"}})",
         false, PageAnswer::RobotCheck, "https://item.taobao.com/item.htm?id=2"},
        // A rendered list whose own data call was refused: its answer, among those the page received.
        {"https://shop1.taobao.com/category.htm", "", 200,
         R"(<html></html><script type="application/json" data-vantrel-context>[{"name":"x","value":{"api":"mtop.taobao.shop.simple.item.fetch","ret":["FAIL_SYS_SESSION_EXPIRED::过期"]}}]</script>)",
         true, PageAnswer::SignIn, "https://login.taobao.com/member/login.jhtml?redirectURL=https%3A%2F%2Fshop1.taobao.com%2Fcategory.htm"},
    };
    for (const Case& c : cases) {
        // Only the final address and status are set and the rest keeps its defaults, so the body
        // reaches ReadAnswer solely as its third argument.
        ST_HTTPRESPONSE response;
        response.strFinalUrl = QString::fromUtf8(c.finalAddress);
        response.nStatus = c.status;
        const AnswerReading reading = ReadAnswer(QString::fromUtf8(c.requested), response, QString::fromUtf8(c.text), c.pageMarks);
        // Both enums go through int so that a mismatch prints as numbers beside the requested
        // address and body.
        EXPECT_EQ(int(reading.answer), int(c.answer)) << c.requested << " " << c.text;
        EXPECT_EQ(reading.where, QString::fromUtf8(c.where)) << c.text;
    }
    // The host decides: taobao.com in the path of another host does not make a marketplace
    // address, while the short-link host m.tb.cn does.
    EXPECT_TRUE(IsMarketplaceAddress(QStringLiteral("https://shop1.taobao.com/")));
    EXPECT_TRUE(IsMarketplaceAddress(QStringLiteral("https://m.tb.cn/h.x")));
    EXPECT_FALSE(IsMarketplaceAddress(QStringLiteral("https://www.example.org/taobao.com")));
}

// IsFileAnswer takes a status, raw header text and a body. Statuses 200 and 206 pass when the body
// starts like a picture, even with no headers at all, while a 404 fails even with JPEG bytes. An
// HTML or JSON content type fails in any letter case. A body that opens with markup after
// whitespace, or with a JSON object, fails even under an image/jpeg header.
TEST(PageAnswers, PictureAnswers) {
    const QString jpeg = QStringLiteral("HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\n");
    EXPECT_TRUE(IsFileAnswer(200, jpeg, QByteArray("\xFF\xD8\xFF\xE0", 4)));
    EXPECT_TRUE(IsFileAnswer(206, QString(), "GIF89a"));
    EXPECT_FALSE(IsFileAnswer(404, jpeg, QByteArray("\xFF\xD8\xFF", 3)));
    EXPECT_FALSE(IsFileAnswer(200, QStringLiteral("HTTP/1.1 200 OK\r\ncontent-type: text/html; charset=GBK\r\n"), "x"));
    EXPECT_FALSE(IsFileAnswer(200, QStringLiteral("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"), "x"));
    EXPECT_FALSE(IsFileAnswer(200, jpeg, " \r\n<html>sign in</html>"));
    EXPECT_FALSE(IsFileAnswer(200, jpeg, "{\"ret\":[]}"));
}

// Causes are added one at a time to trace the order. With 3 failed pictures, stopping outranks the
// picture failure, and a network failure with nothing reached outranks stopping. A block outranks
// that, and a save-path failure outranks everything. On an empty report the second argument alone
// picks Done or Nothing.
TEST(RunMessages, ExitStatusPrecedence) {
    RunReport report;
    EXPECT_EQ(ExitStatusOf(report, true, 0, false), kExitDone);
    EXPECT_EQ(ExitStatusOf(report, false, 0, false), kExitNothing);
    EXPECT_EQ(ExitStatusOf(report, true, 3, false), kExitPicturesFailed);
    EXPECT_EQ(ExitStatusOf(report, true, 3, true), kExitStopped);
    report.NetworkFailure(QStringLiteral("http://a/"));
    EXPECT_EQ(ExitStatusOf(report, true, 3, true), kExitNoNetwork); // nothing of the run was reached
    report.Blocked(BlockKind::RobotCheck, QStringLiteral("http://check/"));
    EXPECT_EQ(ExitStatusOf(report, true, 3, true), kExitBlocked);
    report.SavePathFailed();
    EXPECT_EQ(ExitStatusOf(report, true, 3, true), kExitSavePath);
}

TEST(RunMessages, PageFailuresBesideAnsweredPages) {
    // One page unreachable among others that answered: a failure named at the end, not "no network".
    RunReport report;
    // Reached comes before the failure, so with some page answered the unreachable one counts as a
    // failed run rather than as no network; stopping still outranks it.
    report.Reached();
    report.NetworkFailure(QStringLiteral("http://down.example/"));
    EXPECT_EQ(ExitStatusOf(report, true, 0, false), kExitPicturesFailed);
    EXPECT_EQ(ExitStatusOf(report, true, 0, true), kExitStopped);
    // EndNotes returns lines, and the unreachable address must appear among them so the user
    // learns which page failed.
    EXPECT_TRUE(EndNotes(report).join(u'\n').contains(QStringLiteral("http://down.example/")));
    // An album that missed a page fails the run too.
    RunReport album;
    // No picture failed and the second argument is true, yet one incomplete album alone makes the
    // run a failure.
    album.AlbumIncomplete(QStringLiteral("A"));
    EXPECT_EQ(ExitStatusOf(album, true, 0, false), kExitPicturesFailed);
    // A download's list run counts for the whole command.
    RunReport list, pass, combined;
    list.Reached();
    list.Blocked(BlockKind::RobotCheck, QStringLiteral("http://check/"));
    pass.Reached();
    // Include merges each report into combined, so the list run's block outranks the clean pass
    // and the whole command exits as blocked.
    combined.Include(list);
    combined.Include(pass);
    EXPECT_EQ(ExitStatusOf(combined, true, 0, false), kExitBlocked);
}

// Begin(2, false) sets a 2 s base, and each pause is drawn with ±50 % spread, so every draw lies
// in 1 to 3 s. Each BlockMet widens the range: 1.5 to 4.5 s after the first, 3 to 9 s after the
// second. Begin(0, false) turns pausing off, so PauseAfterPage returns 0.
TEST(RunPacer, PagePauseSpreadAndBackOff) {
    RunPacer pacer;
    pacer.Begin(2, false);
    EXPECT_TRUE(pacer.PagesPaused());
    // Twenty draws, since one random pause could fall inside the range by chance.
    for (int i = 0; i < 20; ++i) {
        const double pause = pacer.PauseAfterPage();
        EXPECT_GE(pause, 1.0);
        EXPECT_LE(pause, 3.0);
    }
    pacer.BlockMet();
    double pause = pacer.PauseAfterPage();
    EXPECT_GE(pause, 1.5); // at least 3 s (±50 %) after a block
    EXPECT_LE(pause, 4.5);
    pacer.BlockMet();
    pause = pacer.PauseAfterPage();
    EXPECT_GE(pause, 3.0); // doubled after a further block
    EXPECT_LE(pause, 9.0);
    pacer.Begin(0, false);
    EXPECT_FALSE(pacer.PagesPaused());
    EXPECT_EQ(pacer.PauseAfterPage(), 0);
}

namespace {

// Builds a taobao shop on the given host whose items are named the nick followed by 1 up to items,
// with ids from firstId. For example, nick 拦截店 gives 拦截店1 onward, the folder names the download
// checks look for under out/拦截店.
sim::Shop Shop(const QString& host, const QString& nick, int items, int firstId) {
    QStringList names;
    for (int i = 1; i <= items; ++i)
        names << nick + QString::number(i);
    return SmallShop(QStringLiteral("taobao"), host, nick, names, firstId, 2);
}

class Outcomes : public ::testing::Test {
protected:
    // Four shops each answer differently. blocked asks for sign-in, checked puts up the robot
    // check, and refused cannot be reached. items answers per item: gone, a robot check in its
    // data, the token answer, and 404 pages for pictures. ServeForState must succeed, as a failed
    // ASSERT in SetUp stops the test before its body runs.
    void SetUp() override {
        sim::Catalogue catalogue;
        sim::Shop blocked = Shop("blocked.taobao.com", "拦截店", 5, 71001);
        blocked.block = QStringLiteral("signin");
        sim::Shop checked = Shop("checked.taobao.com", "验证店", 5, 72001);
        checked.block = QStringLiteral("robot");
        sim::Shop items = Shop("items.taobao.com", "宝贝店", 4, 73001);
        items.items[0].answer = QStringLiteral("gone");
        items.items[1].answer = QStringLiteral("robot-data");
        items.items[2].answer = QStringLiteral("token-empty");
        items.items[3].html404Pictures = true;
        sim::Shop refused = Shop("refused.taobao.com", "断线店", 1, 74001);
        refused.block = QStringLiteral("refuse");
        catalogue.shops << blocked << checked << items << refused;
        ASSERT_TRUE(ServeForState(market, catalogue, state, dir));
        // Downloads are saved under out in the test's own folder, where the path checks below
        // look.
        port.texts[ctl::SavePathBox] = dir.path("out");
        LoadCookieJar(dir.path()); // a jar of this test's own: no sign-in yet
    }
    // Clears http_proxy after each test so no proxy setting outlives the fixture.
    void TearDown() override { qunsetenv("http_proxy"); }

    // Clears the messages and the album list and sets ListFetchState to 1 before fetching, so each
    // call's album count and messages belong to that address alone.
    void Fetch(const QString& address) {
        port.texts[ctl::AddressBox] = address;
        port.messages.clear();
        state.Albums.EmptyAlbums();
        state.ListFetchState = 1;
        FetchAlbumList(state, port);
    }
    // Returns RunDownloadPass's count, which in these tests equals saved plus failed pictures: 2
    // saved and 2 failed give 4.
    int Download(const QList<int>& picked) {
        port.selected = picked;
        state.DownloadState = 1;
        return RunDownloadPass(state, port);
    }

    // Declared first, the folder is destroyed last, after the market, state and port that use it.
    TestDir dir;
    std::unique_ptr<sim::MarketSim> market;
    VantrelState state;
    RecordingPort port;
};

} // namespace

// The callback stands in for the login browser: it fetches the address the site sent, which signs
// in on the simulated site, and returns whether that fetch succeeded. Five albums mean the walk
// resumed at the blocked page 2, and one opened address means the question came once. Like the
// requested shop address, the login address is http.
TEST_F(Outcomes, SignInAskedOnceAndTheWalkGoesOn) {
    // The user accepts: the login browser's stand-in opens the page the site sent, which signs in.
    QStringList opened;
    port.signIn = [&](const QString& message, const QString& address) {
        opened << address;
        EXPECT_TRUE(message.contains(QStringLiteral("登录")));
        ST_HTTPREQUEST request(address);
        ST_HTTPRESPONSE response;
        return FetchUrl(request, response, 0);
    };
    Fetch(QStringLiteral("http://blocked.taobao.com/"));
    EXPECT_EQ(state.Albums.size(), 5); // page 2 was blocked, then fetched again
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].startsWith(QStringLiteral("http://login.taobao.com/member/login.jhtml?redirectURL=")));
    EXPECT_EQ(port.texts[ctl::StatusLine], QStringLiteral("获取相册列表完成，共5个"));
    EXPECT_TRUE(port.messages.isEmpty());
}

TEST_F(Outcomes, DeclinedBlockEndsWithWhatWasFound) {
    // Declining stops the walk after page 1, whose two albums are kept. The report holds the block
    // kind and check address, and the status line says the fetch was cut short. No further box
    // appears, no log.err is written, and the exit status is blocked.
    port.signIn = [](const QString&, const QString&) { return false; };
    Fetch(QStringLiteral("http://checked.taobao.com/"));
    EXPECT_EQ(state.Albums.size(), 2); // page 1 only
    EXPECT_EQ(state.Report->Block(), BlockKind::RobotCheck);
    EXPECT_TRUE(state.Report->BlockAddress().contains(QStringLiteral("_____tmd_____/punish")));
    EXPECT_EQ(port.texts[ctl::StatusLine], QStringLiteral("获取相册列表已中断(网站要求登录或安全验证)，共2个"));
    EXPECT_TRUE(port.messages.isEmpty()); // the question was the one box
    EXPECT_FALSE(QFile::exists(dir.path("log.err")));
    EXPECT_EQ(ExitStatusOf(*state.Report, true, 0, false), kExitBlocked);
}

TEST_F(Outcomes, ItemsThatAreGoneBlockedOrErrorPages) {
    // Each Fetch clears the messages, so each address below is judged by exactly one message of
    // its own.
    Fetch(QStringLiteral("http://item.taobao.com/item.htm?id=73001")); // gone
    EXPECT_EQ(state.Albums.size(), 0);
    ASSERT_EQ(port.messages.size(), 1);
    EXPECT_EQ(port.messages[0].text, GoneItemsMessage({QStringLiteral("http://item.taobao.com/item.htm?id=73001")}));

    Fetch(QStringLiteral("http://refused.taobao.com/"));
    ASSERT_EQ(port.messages.size(), 1);
    EXPECT_TRUE(port.messages[0].text.startsWith(QStringLiteral("无法连接到网站")));
    // With nothing reached, the refused shop gives a no-network exit.
    EXPECT_EQ(ExitStatusOf(*state.Report, false, 0, false), kExitNoNetwork);

    Fetch(QStringLiteral("http://www.example.org/shop"));
    ASSERT_EQ(port.messages.size(), 1);
    EXPECT_EQ(port.messages[0].text, NotMarketplaceMessage());

    // The shop's items: gone, a robot check's data answer (declined), the token answer first, and
    // pictures that are 404 pages.
    port.signIn = [](const QString&, const QString&) { return false; };
    // Sign-in is declined beforehand, so the robot check in album 1's data ends that later pass
    // instead of waiting on a user.
    Fetch(QStringLiteral("http://items.taobao.com/"));
    ASSERT_EQ(state.Albums.size(), 4);
    // Albums 2 and 3 are the token-answer item and the one whose pictures come as 404 pages; four
    // pictures were tried and two saved.
    EXPECT_EQ(Download({2, 3}), 4);
    // Despite the token answer, album 3 still ends with both main pictures.
    EXPECT_EQ(QDir(dir.path("out/宝贝店/宝贝店3")).entryList({QStringLiteral("主图_*")}, QDir::Files).size(), 2);
    // A picture answered with an HTML 404 page is not saved as a .jpg.
    EXPECT_FALSE(QDir(dir.path("out/宝贝店/宝贝店4")).entryList(QDir::Files).contains(QStringLiteral("主图_1.jpg")));
    EXPECT_FALSE(QFile::exists(dir.path("out/宝贝店/宝贝店4/pic.wmz"))); // fetched again next time
    // pic.wmz is written only for an album whose pictures all arrived.
    EXPECT_TRUE(QFile::exists(dir.path("out/宝贝店/宝贝店3/pic.wmz")));
    EXPECT_EQ(port.texts[ctl::StatusLine], QStringLiteral("下载完毕，已保存2张，失败2张"));
    // The progress line names the album with failed pictures.
    EXPECT_EQ(port.texts[ctl::ProgressLine], QStringLiteral("有图片下载失败的图集：宝贝店4"));
    EXPECT_EQ(state.Report->FailedPictures().size(), 2);

    // Albums 0 and 1 give nothing: one is gone and the other meets the declined robot check, which
    // ends the pass as blocked. The gone item is listed under item.taobao.com with id 73001, not
    // under the shop's host.
    EXPECT_EQ(Download({0, 1}), 0);
    EXPECT_EQ(state.Report->GoneItems(), QStringList({QStringLiteral("http://item.taobao.com/item.htm?id=73001")}));
    EXPECT_EQ(state.Report->Block(), BlockKind::RobotCheck);
    EXPECT_TRUE(state.Report->EndedByBlock());
    EXPECT_EQ(port.texts[ctl::StatusLine], QStringLiteral("下载已中断(网站要求登录或安全验证)，已保存0张"));
    // A declined block writes no error log.
    EXPECT_FALSE(QFile::exists(dir.path("log.err")));
}

TEST_F(Outcomes, PagePauseFromTheProgramIni) {
    // With no stored value yet, the pause reads 0.
    EXPECT_EQ(ReadPagePause(dir.path()), 0);
    EXPECT_TRUE(WritePagePause(dir.path(), 7));
    // 61 is refused and leaves the stored 7 in place, as the next read shows.
    EXPECT_FALSE(WritePagePause(dir.path(), 61));
    EXPECT_EQ(ReadPagePause(dir.path()), 7);
    // With no override set, PagePauseFor uses the stored value.
    EXPECT_EQ(PagePauseFor(state), 7);
    state.PagePauseOverride = 0; // vantrel-cli --wait 0
    EXPECT_EQ(PagePauseFor(state), 0);
    EXPECT_EQ(QFileInfo(dir.path("soft.dat")).size(), 19808); // soft.dat keeps its layout
}

TEST_F(Outcomes, AnAlbumWithFailuresIsFetchedAgainNextTime) {
    // Sets SAVE_SKIP_DOWNLOADED in saveSets[11] alongside its other flags; the lambda returns
    // true.
    state.Settings.Change([](ST_SOFTDATA& data) {
        data.saveSets[11].wFlags |= SAVE_SKIP_DOWNLOADED;
        return true;
    });
    Fetch(QStringLiteral("http://blocked.taobao.com/"));
    ASSERT_GE(state.Albums.size(), 2);
    // The first run: the album's second picture is reset on every try.
    int resets = 0;
    // Fails each request whose address ends in /2.jpg as a network failure with a blank response,
    // and passes every other one to FetchUrl; resets counts the refusals.
    const PageFetcher resetting = [&](ST_HTTPREQUEST& request, ST_HTTPRESPONSE& response, int options) {
        if (request.strUrl.endsWith(QStringLiteral("/2.jpg"))) {
            ++resets;
            response = ST_HTTPRESPONSE();
            response.bNetworkFailure = true;
            return false;
        }
        return FetchUrl(request, response, options);
    };
    port.selected = {0};
    state.DownloadState = 1;
    // RunDownloadPass takes the fetcher as a third argument. 2 means one picture saved and one
    // failed, and resets == 1 shows the failed picture was asked for only once in the pass.
    EXPECT_EQ(RunDownloadPass(state, port, resetting), 2);
    EXPECT_EQ(resets, 1);
    const QString album = dir.path("out/拦截店/拦截店1/");
    EXPECT_TRUE(QFile::exists(album + QStringLiteral("主图_1.jpg")));
    EXPECT_FALSE(QFile::exists(album + QStringLiteral("主图_2.jpg")));
    // With one picture missing, no pic.wmz is written, so the album is not recorded.
    EXPECT_FALSE(QFile::exists(album + QStringLiteral("pic.wmz")));
    EXPECT_EQ(port.texts[ctl::StatusLine], QStringLiteral("下载完毕，已保存1张，失败1张"));

    // The next run fetches the album again, the missed picture too, and then records it.
    EXPECT_EQ(Download({0}), 2);
    // With the default fetcher the next pass fetches the album again, and the missing picture
    // arrives; only then is pic.wmz written.
    EXPECT_TRUE(QFile::exists(album + QStringLiteral("主图_2.jpg")));
    EXPECT_TRUE(QFile::exists(album + QStringLiteral("pic.wmz")));
    EXPECT_EQ(port.texts[ctl::StatusLine], QStringLiteral("下载完毕，已保存2张"));
    // And once recorded, a further run skips it.
    EXPECT_EQ(Download({0}), 0);
    // With the skip flag set, the recorded album is skipped: the third pass returns 0 and the
    // history counts one album.
    EXPECT_EQ(state.Tally->Snapshot().historyAlbums, 1);
}

TEST_F(Outcomes, AlbumFolderThatCannotBeMadeIsSaid) {
    Fetch(QStringLiteral("http://blocked.taobao.com/"));
    ASSERT_GE(state.Albums.size(), 1);
    QDir().mkpath(dir.path("out/拦截店"));
    QFile blocker(dir.path("out/拦截店/拦截店1")); // a file where the album's folder goes
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Messages from the fetch are cleared so only the download's message is counted.
    port.messages.clear();
    // Both pictures count as failed when the folder cannot be made, and one message names the
    // folder path with its trailing slash.
    EXPECT_EQ(Download({0}), 2);
    ASSERT_EQ(port.messages.size(), 1);
    EXPECT_EQ(port.messages[0].text, QStringLiteral("无法创建图集文件夹：") + dir.path("out/拦截店/拦截店1/"));
    EXPECT_EQ(port.texts[ctl::StatusLine], QStringLiteral("下载完毕，已保存0张，失败2张"));
}

namespace {

// A shop whose pictures the site answers with its blocks: a sign-in, the slider check, its page.
class PictureBlocks : public ::testing::Test {
protected:
    // One shop of four items whose pictures answer with a sign-in, the slider check, the slider
    // page and a good picture. The album list is fetched here. The save set is then replaced by
    // SAVE_MAIN_PICTURES_ONLY alone: the assignment drops any other flag, and the comma expression
    // returns true to Change.
    void SetUp() override {
        sim::Catalogue catalogue;
        sim::Shop shop = SmallShop(QStringLiteral("taobao"), QStringLiteral("pics.taobao.com"), QStringLiteral("图店"),
                                   {QStringLiteral("登录图"), QStringLiteral("滑块图"), QStringLiteral("滑块页图"), QStringLiteral("好图")}, 75001, 10);
        shop.items[0].pictureAnswer = QStringLiteral("signin");
        shop.items[1].pictureAnswer = QStringLiteral("slider");
        shop.items[2].pictureAnswer = QStringLiteral("slider-page");
        catalogue.shops << shop;
        ASSERT_TRUE(ServeForState(market, catalogue, state, dir));
        port.texts[ctl::SavePathBox] = dir.path("out");
        LoadCookieJar(dir.path());
        port.texts[ctl::AddressBox] = QStringLiteral("http://pics.taobao.com/");
        state.ListFetchState = 1;
        FetchAlbumList(state, port);
        ASSERT_EQ(state.Albums.size(), 4);
        state.Settings.Change([](ST_SOFTDATA& d) { return d.saveSets[11].wFlags = SAVE_MAIN_PICTURES_ONLY, true; });
    }
    void TearDown() override { qunsetenv("http_proxy"); }
    int Download(const QList<int>& picked) {
        port.selected = picked;
        state.DownloadState = 1;
        return RunDownloadPass(state, port);
    }
    // An album counts as recorded when pic.wmz exists in its folder under out/图店.
    bool Recorded(const QString& album) { return QFile::exists(dir.path("out/图店/") + album + QStringLiteral("/pic.wmz")); }

    TestDir dir;
    std::unique_ptr<sim::MarketSim> market;
    VantrelState state;
    RecordingPort port;
};

} // namespace

// Each case downloads one blocked album together with the good album 3. asked == 1 means one
// question per pass. The exit status is judged with the tally's failed count, and the block still
// wins.
TEST_F(PictureBlocks, EachBlockEndsTheRunAsBlockedWhenDeclined) {
    // Declined (as on the command line): the run ends as blocked, the blocked album is not recorded.
    const struct {
        int album;
        BlockKind kind;
    } cases[] = {{0, BlockKind::SignIn}, {1, BlockKind::RobotCheck}, {2, BlockKind::RobotCheck}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.album);
        int asked = 0;
        // asked restarts at 0 for each case; the callback counts each question and declines it.
        port.signIn = [&](const QString&, const QString&) { return ++asked, false; };
        Download({c.album, 3});
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(state.Report->Block(), c.kind);
        EXPECT_TRUE(state.Report->EndedByBlock());
        EXPECT_FALSE(state.Report->BlockAddress().isEmpty());
        EXPECT_EQ(ExitStatusOf(*state.Report, true, state.Tally->Snapshot().failed, false), kExitBlocked);
        EXPECT_FALSE(Recorded(state.Albums.at(c.album).strName));
        EXPECT_TRUE(port.texts[ctl::StatusLine].startsWith(QStringLiteral("下载已中断(网站要求登录或安全验证)")));
    }
}

TEST_F(PictureBlocks, SignedInTheBlockedPicturesAreFetchedAgain) {
    // The first block asks once; the login browser's stand-in signs in; the blocked pictures come.
    int asked = 0;
    port.signIn = [&](const QString&, const QString& address) {
        ++asked;
        ST_HTTPREQUEST request(address + QStringLiteral("&signed=1")); // the form the user sends
        ST_HTTPRESPONSE response;
        return FetchUrl(request, response, 0);
    };
    // One sign-in clears all three blocked albums: eight pictures, two per album, are saved, and
    // asked stays 1 although three albums met a block.
    EXPECT_EQ(Download({0, 1, 2, 3}), 8);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(state.Report->EndedByBlock());
    EXPECT_EQ(state.Tally->Snapshot().saved, 8);
    // Every album, the three that met a block included, ends with pic.wmz.
    for (const char* album : {"登录图", "滑块图", "滑块页图", "好图"})
        EXPECT_TRUE(Recorded(QString::fromUtf8(album))) << album;
}
