/*
 * Unit tests for the startup and option logic that runs without a window: clipboard address
 * trimming, temporary-folder detection, save-path and program-folder choice, the version check,
 * the startup thread, address classification, history filtering, option flag toggling and login
 * pages. Functions that drive controls are given a RecordingPort. It records the texts, combo
 * items and selections, hidden controls, messages, opened addresses and exit code a window would
 * receive, so assertions read those records afterwards. TestDir supplies a scratch folder so save
 * paths and soft.dat writes land inside the test's own directory. No test reuses another test's
 * VantrelState or port.
 */
#include "RecordingPort.h"
#include "TestDir.h"
#include "commands/SiteSelection.h"
#include "commands/StartupThread.h"
#include "session/ControlIds.h"
#include "session/ProgramDirectory.h"
#include "session/StartupRules.h"
#include "session/VantrelState.h"
#include "text/StoredTexts.h"

#include <QDir>

#include <gtest/gtest.h>

// ClipboardAddress trims the surrounding whitespace before it measures the length. Spaces plus 199
// characters plus CRLF still give the 199 characters back, while 200 characters give an empty
// result. Whitespace-only text also gives an empty result.
TEST(StartupRules, ClipboardLengths) {
    EXPECT_EQ(ClipboardAddress(QString(199, u'x')), QString(199, u'x'));
    EXPECT_EQ(ClipboardAddress(QStringLiteral("  ") + QString(199, u'x') + QStringLiteral("\r\n")), QString(199, u'x'));
    EXPECT_EQ(ClipboardAddress(QString(200, u'x')), QString());
    EXPECT_EQ(ClipboardAddress(QStringLiteral(" \t \n ")), QString());
    EXPECT_EQ(ClipboardAddress(QStringLiteral("a")), QStringLiteral("a"));
}

// Matching ignores case and goes by whole path component. Temp and TMP count as temporary, but
// temperature does not. localsettings counts while .localsettings does not, so extra letters or a
// leading dot break the match.
TEST(StartupRules, TemporaryPlaces) {
    struct Case {
        const char* dir;
        bool temporary;
    } cases[] = {
        {"/home/u/Temp/x/", true},  {"/TMP/a/", true},          {"/home/u/.localsettings/", false},
        {"/home/u/localsettings/", true}, {"/home/u/temperature/", false}, {"/home/u/vantrel/", false},
        {"/tmp/", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsTemporaryPlace(c.dir), c.temporary) << c.dir;
}

// When a recent save path exists, it wins over everything else. Without one, an ordinary program
// folder is returned as it is. A folder with a temporary component, or one passed with the
// per-user flag as the fourth argument, falls back to a Kestrava folder under the documents
// folder, and that folder is created, not only named.
TEST(StartupRules, SavePathChoice) {
    TestDir docs;
    ST_SOFTDATA settings{};
    const QString tempProgram = QStringLiteral("/x/Temp/vantrel/");
    EXPECT_EQ(InitialSavePath("/opt/vantrel/", docs.path(), settings), "/opt/vantrel/");
    const QString kestrava = InitialSavePath(tempProgram, docs.path(), settings);
    EXPECT_EQ(kestrava, docs.path("Kestrava/"));
    EXPECT_TRUE(QDir(kestrava).exists());
    // An installed program keeps its files in a hidden folder: pictures go to the documents folder.
    EXPECT_EQ(InitialSavePath("/home/u/.local/share/Vantrel/", docs.path(), settings, true), kestrava);
    // Once a recent save path is pushed, it is returned for temporary, per-user and ordinary
    // program folders alike.
    PushRecent(settings, RECENT_SAVE_PATHS, "/data/pics/");
    EXPECT_EQ(InitialSavePath(tempProgram, docs.path(), settings), "/data/pics/");
    EXPECT_EQ(InitialSavePath("/home/u/.local/share/Vantrel/", docs.path(), settings, true), "/data/pics/");
    EXPECT_EQ(InitialSavePath("/opt/vantrel/", docs.path(), settings), "/data/pics/");
}

// Portable runs, executables in the build tree (also when reached through a symbolic link) and
// executables with soft.dat beside them all get the working directory with perUser false.
// Everything else gets the per-user folder with perUser true. build-other only shares a name
// prefix with build, so it counts as installed, which shows the build-tree test compares whole
// components.
TEST(ProgramDirectory, InstalledBuildTreePortableOrSoftDatBesideTheExecutable) {
    TestDir root;
    const QString build = root.path("build"), installed = root.path("usr/bin"), unpacked = root.path("unpacked");
    for (const QString& dir : {build + "/src/cli", installed, unpacked})
        ASSERT_TRUE(QDir().mkpath(dir));
    // Only the presence of soft.dat beside the unpacked executable decides that case; its contents
    // play no part in this test.
    root.write("unpacked/soft.dat", QByteArray(19808, '\0'));
    // A link into the build tree is still the build tree.
    ASSERT_TRUE(QFile::link(build + "/src/cli", root.path("linked")));
    const QString working = root.path("work/"), perUser = root.path("home/.local/share/Vantrel/");
    struct Case {
        const char* what;
        QString executableDir;
        bool portable;
        QString programDir;
        bool perUser;
    } cases[] = {
        {"installed", installed, false, perUser, true},
        {"installed with --portable", installed, true, working, false},
        {"build tree", build + "/src/cli", false, working, false},
        {"link into the build tree", root.path("linked"), false, working, false},
        {"build tree with --portable", build + "/src/cli", true, working, false},
        {"soft.dat beside the executable", unpacked, false, working, false},
        {"a folder beside the build tree", root.path("build-other"), false, perUser, true},
    };
    for (const Case& c : cases) {
        // The fields are, in order: working directory, executable folder, build root, per-user
        // folder and portable flag.
        const ProgramDirectoryFacts facts{working, c.executableDir, build, perUser, c.portable};
        const ProgramDirectory chosen = ChooseProgramDir(facts);
        EXPECT_EQ(chosen.path, c.programDir) << c.what;
        EXPECT_EQ(chosen.perUser, c.perUser) << c.what;
    }
    // No per-user folder known (no home): the working directory.
    EXPECT_EQ(ChooseProgramDir({working, installed, build, QString(), false}).path, working);
}

TEST(VersionCheck, ComparesTexts) {
    struct Case {
        const char* newest;
        bool announced;
    } cases[] = {
        {"15.07.28.02", true}, {"15.07.28.01", false}, {"15.07.28.00", false},
        {"15.07.28.01#beta", false}, {"15.7.28.01", true}, {"", false}, {"15.07.28.01.1", true},
    };
    for (const Case& c : cases) {
        RecordingPort port;
        int slept = 0;
        // The sleep callback is injected so the wait is added up instead of slept. An announcement
        // waits 3000 ms in total, opens the given address and sets exit code 0. Without one, the
        // notice line is written and the exit code stays -1.
        const bool announced = CheckVersion(port, NoticeData{{}, c.newest, "https://up.example/"},
                                            [&](int ms) { slept += ms; });
        EXPECT_EQ(announced, c.announced) << c.newest;
        if (c.announced) {
            EXPECT_FALSE(port.hidden.contains(ctl::UpdateLink));
            ASSERT_EQ(port.messages.size(), 1);
            EXPECT_EQ(port.messages[0].caption, QStringLiteral("提示"));
            EXPECT_EQ(port.messages[0].text, Deciphered(stored::kUpdateMessage));
            EXPECT_EQ(port.openedAddresses, QStringList({"https://up.example/"}));
            EXPECT_EQ(slept, 3000);
            EXPECT_EQ(port.exitCode, 0);
        } else {
            EXPECT_TRUE(port.messages.isEmpty());
            EXPECT_EQ(port.texts.value(ctl::NoticeLine), Deciphered(stored::kNoticeLineText));
            EXPECT_EQ(port.exitCode, -1);
        }
    }
}

// The injected sleep does nothing, so the thread runs straight through. It fills the selector with
// 24 site names and classifies the address already in the box. It calls the startup-done hook
// exactly once and leaves Ready at 1. UpdateLink starts hidden and stays hidden because no newer
// version is announced.
TEST(StartupThread, FillsSitesClassifiesAndGetsReady) {
    VantrelState state;
    RecordingPort port;
    port.hidden.insert(ctl::UpdateLink);
    port.texts[ctl::AddressBox] = QStringLiteral("http://t.qq.com/someone");
    RunStartupThread(state, port, FetchNoticeData, [](int) {});
    EXPECT_EQ(port.startupDoneCount, 1);
    EXPECT_EQ(port.comboItems[ctl::SiteSelector].size(), 24);
    EXPECT_EQ(port.comboSelection[ctl::SiteSelector], 0);  // the QQ address picked site 0
    EXPECT_EQ(port.comboSelection[ctl::SubSiteBox], 0);     // the last ApplySiteSelection reset it
    EXPECT_FALSE(port.hidden.contains(ctl::SubSiteBox));
    EXPECT_EQ(state.Ready.load(), 1);
    EXPECT_EQ(state.SiteNumber.load(), 11);
    EXPECT_TRUE(port.hidden.contains(ctl::UpdateLink)); // no newer version in this edition
    EXPECT_FALSE(port.texts.value(ctl::NoticeLine).isEmpty());
}

// With empty NoticeData there are no site names, so the selector has no selection and the sub-site
// box stays hidden. SiteNumber still ends at 11 and Ready at 1, so the thread finishes even when
// the notice data is empty.
TEST(StartupThread, NoSiteNamesStillEndsReady) {
    VantrelState state;
    RecordingPort port;
    RunStartupThread(state, port, [] { return NoticeData{}; }, [](int) {});
    EXPECT_EQ(port.comboSelection[ctl::SiteSelector], -1);
    EXPECT_TRUE(port.hidden.contains(ctl::SubSiteBox));
    EXPECT_EQ(state.SiteNumber.load(), 11);
    EXPECT_EQ(state.Ready.load(), 1);
}

TEST(SiteSelection, ClassifiesTheAddressBox) {
    struct Case {
        const char* address;
        int before;
        int site;
        int subSite; // -1: box 1035 hidden
    } cases[] = {
        {"taobao.com/shop", 5, 5, -1},                      // no http://
        {"https://shop1.taobao.com/", 5, 5, -1},            // https only: not classified
        {"http://shop1.taobao.com/", 5, 11, -1},
        {"http://list.tmall.com", 5, 5, -1},                // no slash after the Tmall domain
        {"http://s.taobao.com/search?q=http://weibo.sina.com", 5, 4, -1},
        {"http://t.qq.com/u", 11, 0, 2},
        {"http://qun.qq.com/g", 11, 0, 1},
        {"http://user.qzone.qq.com/123", 11, 0, 0},
        {"http://detail.1688.com/offer/1.html", 0, 11, -1},
        {"http://x.topit.me/", 0, 20, -1},
    };
    for (const Case& c : cases) {
        VantrelState state;
        RecordingPort port;
        // The real site names are loaded so the selector indices match the order used at startup.
        port.comboItems[ctl::SiteSelector] = FetchNoticeData().siteNames;
        port.comboSelection[ctl::SiteSelector] = c.before;
        port.hidden.insert(ctl::SubSiteBox);
        port.texts[ctl::AddressBox] = c.address;
        ClassifyAddress(state, port);
        EXPECT_EQ(port.comboSelection[ctl::SiteSelector], c.site) << c.address;
        if (c.subSite < 0)
            EXPECT_TRUE(port.hidden.contains(ctl::SubSiteBox)) << c.address;
        else
            EXPECT_EQ(port.comboSelection[ctl::SubSiteBox], c.subSite) << c.address;
    }
}

#include "session/HistoryFilter.h"

TEST(HistoryFilter, TypedTextListsMatchesInLowerCase) {
    const QString mark = QStringLiteral("wmz?!oxff");
    const QStringList entries = {QStringLiteral("http://AbCd.com/"), QStringLiteral("x.htmwmz?!oxffABC more"),
                                 QStringLiteral("http://other.com/"), QStringLiteral("abc")};
    EXPECT_EQ(FilterHistoryEntries(entries, QStringLiteral("ABC"), mark),
              QStringList({"http://abcd.com/", "x.htm", "abc"}));
    EXPECT_TRUE(FilterHistoryEntries(entries, QStringLiteral("zzz"), mark).isEmpty());
}

#include "commands/OptionFlags.h"

TEST(OptionFlags, TogglesWithExclusionsAndSaves) {
    TestDir dir;
    VantrelState state;
    state.Settings.SetPath(dir.path("soft.dat"));
    state.Settings.Load();
    state.SiteNumber = 11;
    const uint16_t before = state.Settings.SaveSet(11).wFlags; // first run: 0x0012
    ASSERT_TRUE(ToggleOptionFlag(state, cmd::DescriptionPicturesOnly));
    EXPECT_EQ(state.Settings.SaveSet(11).wFlags, before | SAVE_DESCRIPTION_PICTURES_ONLY);
    ASSERT_TRUE(ToggleOptionFlag(state, cmd::MainPicturesOnly)); // on: clears 0x0100
    EXPECT_EQ(state.Settings.SaveSet(11).wFlags, before | SAVE_MAIN_PICTURES_ONLY);
    ASSERT_TRUE(ToggleOptionFlag(state, cmd::MainPicturesOnly)); // off: 0x0100 stays off
    EXPECT_EQ(state.Settings.SaveSet(11).wFlags, before);
    EXPECT_FALSE(ToggleOptionFlag(state, cmd::About));

    // Reading soft.dat into a fresh ST_SOFTDATA shows the change reached the file, and that slot
    // 10 on disk still equals slot 10 in memory.
    ST_SOFTDATA onDisk;
    ToggleOptionFlag(state, cmd::FixFormat);
    LoadSoftData(dir.path("soft.dat"), onDisk);
    EXPECT_EQ(onDisk.saveSets[11].wFlags, before | SAVE_FIX_FORMAT);
    EXPECT_EQ(onDisk.saveSets[10].wFlags, state.Settings.SaveSet(10).wFlags); // other slots untouched

    // In this flag state LargePictures is disabled. MainPicturesOnly is enabled and unchecked, and
    // FixFormat is both checked and enabled.
    const OptionMenuItem large = OptionMenuItemState(state, cmd::LargePictures);
    const OptionMenuItem mainOnly = OptionMenuItemState(state, cmd::MainPicturesOnly);
    const OptionMenuItem fixFormat = OptionMenuItemState(state, cmd::FixFormat);
    EXPECT_FALSE(large.enabled);
    EXPECT_TRUE(mainOnly.enabled);
    EXPECT_FALSE(mainOnly.checked);
    EXPECT_TRUE(fixFormat.checked);
    EXPECT_TRUE(fixFormat.enabled);

    // 转为JPG is checked in every existing soft.dat (its stored bit, keep the originals, is clear);
    // unchecking it sets the bit.
    EXPECT_TRUE(OptionMenuItemState(state, cmd::JpegPictures).checked);
    ASSERT_TRUE(ToggleOptionFlag(state, cmd::JpegPictures));
    EXPECT_FALSE(OptionMenuItemState(state, cmd::JpegPictures).checked);
    LoadSoftData(dir.path("soft.dat"), onDisk);
    EXPECT_EQ(onDisk.saveSets[11].wFlags, before | SAVE_FIX_FORMAT | SAVE_KEEP_HEIF_ORIGINALS);
}

#include "sites/SiteTable.h"

// With a third argument of 0, the trimmed number is appended only when it is all digits. A number
// with a letter in it, an empty number or a third argument of 1 gives the bare page. A command
// without a login page gives an empty address.
TEST(SiteTable, LoginPages) {
    EXPECT_EQ(LoginPageAddress(cmd::LoginQq, QStringLiteral(" 12345 "), 0), QStringLiteral("http://user.qzone.qq.com/12345"));
    EXPECT_EQ(LoginPageAddress(cmd::LoginQq, QStringLiteral("12345"), 1), QStringLiteral("http://user.qzone.qq.com/"));
    EXPECT_EQ(LoginPageAddress(cmd::LoginQq, QStringLiteral("12a45"), 0), QStringLiteral("http://user.qzone.qq.com/"));
    EXPECT_EQ(LoginPageAddress(cmd::LoginQq, QString(), 0), QStringLiteral("http://user.qzone.qq.com/"));
    EXPECT_EQ(LoginPageAddress(cmd::LoginTaobao), QStringLiteral("https://login.taobao.com/member/login.jhtml"));
    EXPECT_EQ(LoginPageAddress(cmd::LoginMoko), QStringLiteral("http://www.moko.cc/jsps/common/login.jsp?tourl=http%3A//www.moko.cc/"));
    EXPECT_TRUE(LoginPageAddress(cmd::ExportThunderList).isEmpty());
    EXPECT_TRUE(IsModelessLogin(cmd::LoginQq) && IsModelessLogin(cmd::LoginRenren));
    EXPECT_FALSE(IsModelessLogin(cmd::LoginTaobao));
}
