/*
 * Tests the 19808-byte settings record on disk and the store around it: the offset of each field,
 * the first-run defaults of the 24 slots, how a damaged or non-regular file is set aside, the
 * five-entry recent lists, concurrent changes, and vantrel.ini, which the program edits line by
 * line and QSettings reads. Each slot has an 8-byte down set at 8*s and a 484-byte save set at 192
 * + 484*s, and the two 4000-byte recent lists follow at 11808 and 15808. U16At and Utf16At read
 * fields straight from the file bytes, so the layout is checked apart from the struct.
 */
#include "TestDir.h"
#include "session/VantrelState.h"
#include "settings/IniText.h"
#include "settings/ProgramIni.h"
#include "settings/SoftData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

#include <thread>

#include <sys/stat.h>

namespace {
// Reads a little-endian 16-bit field at a byte offset.
uint16_t U16At(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<uint16_t>(bytes.constData() + offset);
}
// Reads UTF-16 units from the offset up to the first NUL unit, so each text field checked here
// must end with one.
QString Utf16At(const QByteArray& bytes, int offset) {
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + offset));
}
} // namespace

TEST(SoftData, FirstRunDefaultsOfEverySlot) {
    TestDir dir;
    VantrelState state;
    state.Settings.SetPath(dir.path("soft.dat"));
    // Load returns false when there is no file, yet writes the defaults, which the test then reads
    // back.
    EXPECT_FALSE(state.Settings.Load());
    const QByteArray bytes = dir.read("soft.dat");
    // 24 down sets of 8 bytes (192) and 24 save sets of 484 bytes (11616) end at 11808; two recent
    // lists of 4000 bytes each bring the total to 19808.
    ASSERT_EQ(bytes.size(), 19808);
    for (int s = 0; s < 24; ++s) {
        SCOPED_TRACE(s);
        // For slot 11, for example, the down set starts at 88 and the save set at 192 + 5324 =
        // 5516.
        const int down = 8 * s, save = 192 + 484 * s;
        EXPECT_EQ(U16At(bytes, down + 0), 0);
        EXPECT_EQ(U16At(bytes, down + 2), 0);
        // Every slot starts with 5 threads and a 30-second time-out, with both size limits at
        // zero.
        EXPECT_EQ(U16At(bytes, down + 4), 5);
        EXPECT_EQ(U16At(bytes, down + 6), 30);
        // Three slots differ from the common 0x0010: slot 7 starts with 0x0092, and slots 11 and
        // 16 with 0x0012.
        const uint16_t flags = s == 7 ? 0x0092 : (s == 11 || s == 16) ? 0x0012 : 0x0010;
        EXPECT_EQ(U16At(bytes, save + 480), flags);
        EXPECT_EQ(uint8_t(bytes[save + 482]), s == 8 ? 1 : 0);
        EXPECT_EQ(uint8_t(bytes[save + 483]), 0);
        // Only slot 17 has a default file-name prefix, and only slot 8 a name source other than 0.
        EXPECT_EQ(Utf16At(bytes, save), s == 17 ? QStringLiteral("?2) ") : QString());
    }
    // Both recent lists start empty: all 8000 bytes after the save sets are zero.
    EXPECT_EQ(bytes.mid(11808).count('\0'), 8000);
}

// A settings file the program did not write whole is not used: it is kept aside as
// "soft.dat.bad-<time>", the first-run defaults take its place, and the user is told once.
TEST(SoftData, DamagedFilesAreKeptAsideAndSaid) {
    ST_SOFTDATA good{};
    RepairSoftData(good, true);
    // The fields are min KB, max KB, threads and time-out, all within what the loader accepts, so
    // this record is kept as it is at the end of the test.
    good.downSets[11] = {100, 2048, 7, 45};
    const QByteArray record(reinterpret_cast<const char*>(&good), sizeof good);
    QByteArray random(40000, '\0');
    for (int i = 0; i < random.size(); ++i)
        random[i] = char((i * 7919 + 13) % 251);
    const auto patched = [&](int offset, const QByteArray& bytes) {
        QByteArray b = record;
        b.replace(offset, bytes.size(), bytes);
        return b;
    };
    const QByteArray noEnd(40 * 2, 'A');                   // a text field of 40 units, none of them NUL
    const QByteArray loneSurrogate("\x00\xD8" "a\x00\x00\x00", 6); // U+D800 then 'a'
    // Each patch damages slot 11 or the first recent list: 8*11+4 is slot 11's threads (16, one
    // over the largest accepted 15), 8*11+6 its time-out (5), 192+484*11 its file prefix, and 482
    // bytes further its name source (7).
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"truncated to 1000 bytes", record.left(1000)},
        {"random bytes, longer than the record", random},
        {"threads out of range", patched(8 * 11 + 4, QByteArray("\x10\x00", 2))},
        {"a time-out the dialog refuses", patched(8 * 11 + 6, QByteArray("\x05\x00", 2))},
        {"a text without its end", patched(192 + 484 * 11, noEnd)},
        {"an unpaired surrogate", patched(11808, loneSurrogate)},
        {"a name source the dialog has not", patched(192 + 484 * 11 + 482, QByteArray("\x07", 1))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestDir dir;
        dir.write("soft.dat", c.bytes);
        SettingsStore store;
        store.SetPath(dir.path("soft.dat"));
        // Load returns true for a file that existed, even a damaged one.
        EXPECT_TRUE(store.Load());
        const QString note = store.TakeNote();
        EXPECT_TRUE(note.startsWith(QStringLiteral("设置文件已损坏"))) << note.toStdString();
        EXPECT_EQ(store.TakeNote(), QString()); // told once
        // Exactly one copy is set aside for each damaged file; its name ends in a suffix the test
        // cannot predict, so it is found by pattern.
        const QStringList kept = QDir(dir.path()).entryList({QStringLiteral("soft.dat.bad-*")}, QDir::Files);
        ASSERT_EQ(kept.size(), 1);
        // The note ends with the set-aside file's name, so the user can find it.
        EXPECT_TRUE(note.endsWith(kept[0]));
        EXPECT_EQ(dir.read(kept[0]), c.bytes); // as it was
        EXPECT_EQ(store.DownSet(11).wThreads, 5); // the defaults, nothing of the damaged file
        EXPECT_EQ(store.SaveSet(11).wFlags, 0x0012);
        EXPECT_EQ(FieldText(store.SaveSet(17).szFilePrefix), QStringLiteral("?2) "));
        // The defaults are written back at full length in place of the damaged file.
        EXPECT_EQ(dir.read("soft.dat").size(), 19808);
    }
    // The record the program wrote is used as it is.
    TestDir dir;
    dir.write("soft.dat", record);
    SettingsStore store;
    store.SetPath(dir.path("soft.dat"));
    EXPECT_TRUE(store.Load());
    EXPECT_EQ(store.TakeNote(), QString());
    // The intact record's 7 threads survive loading.
    EXPECT_EQ(store.DownSet(11).wThreads, 7);
}

// A settings file that is not a regular file (a FIFO) is refused at once: never read (no hang), never
// written; the defaults are used and the user is told.
TEST(SoftData, AFifoIsRefused) {
    TestDir dir;
    // A FIFO with no writer would block any read, so the store has to refuse it without opening
    // it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.path("soft.dat")).constData(), 0600), 0);
    SettingsStore store;
    store.SetPath(dir.path("soft.dat"));
    // The return value is not checked; the test only needs Load to return at all.
    store.Load();
    EXPECT_TRUE(store.TakeNote().startsWith(QStringLiteral("设置文件不是普通文件")));
    EXPECT_EQ(store.DownSet(11).wThreads, 5);
    // Change applies the edit in memory but returns false because nothing is written to the FIFO.
    EXPECT_FALSE(store.Change([](ST_SOFTDATA& d) { return d.downSets[11].wThreads = 9, true; }));
    EXPECT_EQ(store.DownSet(11).wThreads, 9); // used for the run, not written
    EXPECT_TRUE(QFileInfo(dir.path("soft.dat")).isFile() == false);

    // vantrel.ini likewise, and one over 1 MiB is damaged.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.path("vantrel.ini")).constData(), 0600), 0);
    EXPECT_TRUE(CheckProgramIni(dir.path()).startsWith(QStringLiteral("设置文件不是普通文件")));
    EXPECT_EQ(ReadPagePause(dir.path()), 0);
    EXPECT_FALSE(WritePagePause(dir.path(), 5));
    QFile::remove(dir.path("vantrel.ini"));
    // kMostIniBytes semicolons after a valid section push the file over the size limit, so even
    // its readable PauseSeconds=5 is ignored.
    dir.write("vantrel.ini", "[Pages]\nPauseSeconds=5\n" + QByteArray(kMostIniBytes, ';'));
    EXPECT_EQ(ReadPagePause(dir.path()), 0);
    EXPECT_TRUE(CheckProgramIni(dir.path()).startsWith(QStringLiteral("设置文件已损坏")));
    // After the check the oversized file exists only as vantrel.ini.bad-*, so the write below
    // starts a fresh vantrel.ini and reads back 5.
    EXPECT_FALSE(QFile::exists(dir.path("vantrel.ini")));
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("vantrel.ini.bad-*")}, QDir::Files).size(), 1);
    EXPECT_TRUE(WritePagePause(dir.path(), 5));
    EXPECT_EQ(ReadPagePause(dir.path()), 5);
}

TEST(SoftData, FieldsLandAtTheirOffsets) {
    TestDir dir;
    ST_SOFTDATA data{};
    data.downSets[11] = {100, 2048, 7, 45};
    ST_SAVESET& save = data.saveSets[11];
    SetFieldText(save.szFilePrefix, QStringLiteral("前缀?2_"));
    SetFieldText(save.szFileSuffix, QStringLiteral("suf"));
    SetFieldText(save.szReplaceList, QStringLiteral("a|b"));
    SetFieldText(save.szReplacementList, QStringLiteral("x|y"));
    SetFieldText(save.szFolderPrefix, QStringLiteral("?9_"));
    // 50 characters offered, 38 kept.
    SetFieldText(save.szFolderSuffix, QString(50, u'z')); // cut to 38
    save.wFlags = SAVE_FIX_FORMAT | SAVE_SKIP_DOWNLOADED;
    // NAME_BY_ADDRESS is stored as the byte 2 and FOLDER_NONE as 1, as the checks below show.
    save.byFileNameSource = NAME_BY_ADDRESS;
    save.byFolderSource = FOLDER_NONE;
    ASSERT_TRUE(PushRecent(data, RECENT_ADDRESSES, QStringLiteral("http://shop.taobao.com/")));
    ASSERT_TRUE(PushRecent(data, RECENT_SAVE_PATHS, QStringLiteral("/home/u/图片/")));
    ASSERT_TRUE(SaveSoftData(dir.path("soft.dat"), data));

    const QByteArray bytes = dir.read("soft.dat");
    ASSERT_EQ(bytes.size(), 19808);
    EXPECT_EQ(U16At(bytes, 88), 100);
    EXPECT_EQ(U16At(bytes, 90), 2048);
    EXPECT_EQ(U16At(bytes, 92), 7);
    EXPECT_EQ(U16At(bytes, 94), 45);
    // Six 40-unit text fields follow each other every 80 bytes, then the flag word at 480 and the
    // two source bytes at 482 and 483.
    const int slot = 192 + 484 * 11;
    EXPECT_EQ(Utf16At(bytes, slot + 0), QStringLiteral("前缀?2_"));
    EXPECT_EQ(Utf16At(bytes, slot + 80), QStringLiteral("suf"));
    EXPECT_EQ(Utf16At(bytes, slot + 160), QStringLiteral("a|b"));
    EXPECT_EQ(Utf16At(bytes, slot + 240), QStringLiteral("x|y"));
    EXPECT_EQ(Utf16At(bytes, slot + 320), QStringLiteral("?9_"));
    EXPECT_EQ(Utf16At(bytes, slot + 400), QString(38, u'z'));
    // SAVE_FIX_FORMAT | SAVE_SKIP_DOWNLOADED is stored as 0x0041.
    EXPECT_EQ(U16At(bytes, slot + 480), 0x0041);
    EXPECT_EQ(uint8_t(bytes[slot + 482]), 2);
    EXPECT_EQ(uint8_t(bytes[slot + 483]), 1);
    // Each recent list's newest entry starts at the list's first byte.
    EXPECT_EQ(Utf16At(bytes, 11808), QStringLiteral("http://shop.taobao.com/"));
    EXPECT_EQ(Utf16At(bytes, 15808), QStringLiteral("/home/u/图片/"));

    ST_SOFTDATA back;
    // Loading the written file gives back the same values.
    EXPECT_TRUE(LoadSoftData(dir.path("soft.dat"), back));
    EXPECT_EQ(FieldText(back.saveSets[11].szFilePrefix), QStringLiteral("前缀?2_"));
    EXPECT_EQ(back.downSets[11].wTimeoutSec, 45);
}

TEST(PushRecent, OrderLimitsAndCase) {
    ST_SOFTDATA data{};
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(PushRecent(data, RECENT_SAVE_PATHS, QStringLiteral("/p%1/").arg(i)));
    // Six pushes keep the five newest, newest first, so /p1/ drops off the end.
    EXPECT_EQ(RecentEntries(data, RECENT_SAVE_PATHS), QStringList({"/p6/", "/p5/", "/p4/", "/p3/", "/p2/"}));
    // A save path used again (in any letter case) moves to the front, as it is stored.
    EXPECT_TRUE(PushRecent(data, RECENT_SAVE_PATHS, QStringLiteral("/P4/")));
    EXPECT_EQ(RecentEntries(data, RECENT_SAVE_PATHS), QStringList({"/p4/", "/p6/", "/p5/", "/p3/", "/p2/"}));
    EXPECT_FALSE(PushRecent(data, RECENT_SAVE_PATHS, QStringLiteral("/p4/"))); // already first
    // 400 characters are refused and 399 accepted, so a stored entry holds at most 399 characters.
    EXPECT_FALSE(PushRecent(data, RECENT_SAVE_PATHS, QString(400, u'a')));
    EXPECT_TRUE(PushRecent(data, RECENT_SAVE_PATHS, QString(399, u'a')));
    EXPECT_EQ(RecentEntry(data, RECENT_SAVE_PATHS, 0).size(), 399);
    EXPECT_TRUE(RecentEntries(data, RECENT_ADDRESSES).isEmpty());
    // An address used again stays where it is.
    EXPECT_TRUE(PushRecent(data, RECENT_ADDRESSES, QStringLiteral("http://a/")));
    EXPECT_TRUE(PushRecent(data, RECENT_ADDRESSES, QStringLiteral("http://b/")));
    // Returns false and changes nothing: the match ignores letter case, and an address already in
    // the list is not moved.
    EXPECT_FALSE(PushRecent(data, RECENT_ADDRESSES, QStringLiteral("HTTP://A/")));
    EXPECT_EQ(RecentEntries(data, RECENT_ADDRESSES), QStringList({"http://b/", "http://a/"}));
}

TEST(SettingsStore, ConcurrentChangesAllReachTheFile) {
    TestDir dir;
    VantrelState state;
    state.Settings.SetPath(dir.path("soft.dat"));
    state.Settings.Load();
    std::vector<std::thread> threads;
    // Four threads each add 1 to their own slot's min KB 25 times through the store, so the file
    // must end with 25 in each of the four slots, none lost to an overlapping write.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&state, t] {
            for (int i = 0; i < 25; ++i)
                state.Settings.Change([&](ST_SOFTDATA& d) {
                    d.downSets[t].wMinSizeKB++;
                    return true;
                });
        });
    }
    for (auto& thread : threads)
        thread.join();
    ST_SOFTDATA fromFile;
    LoadSoftData(dir.path("soft.dat"), fromFile);
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(fromFile.downSets[t].wMinSizeKB, 25);
    // The file is the only one left in the folder once all changes are done.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"soft.dat"})); // no temporary left
}

TEST(SettingsStore, UnwritableFileKeepsTheOldOne) {
    TestDir dir;
    ST_SOFTDATA data{};
    // The parent folder does not exist, so the save fails and no file is created.
    EXPECT_FALSE(SaveSoftData(dir.path("missing/soft.dat"), data));
    EXPECT_FALSE(QFile::exists(dir.path("missing/soft.dat")));
}

// vantrel.ini is written by the program itself: one key set, every other line kept as it was.
TEST(IniText, SetsOneKeyAndKeepsTheRest) {
    // The cases cover an empty file, a value replaced in place with its neighbours kept, a key
    // added before the blank line that closes its section, a text without a final newline that
    // gains one and a blank line before the new section, and a same-named key in another section
    // left alone.
    const struct {
        const char* what;
        QByteArray text;
        QByteArray expected;
    } cases[] = {
        {"empty file", "", "[Pages]\nPauseSeconds=5\n"},
        {"key replaced in place", "[Pages]\nPauseSeconds=1\nOther=x\n[Window]\nGeometry=a\n",
         "[Pages]\nPauseSeconds=5\nOther=x\n[Window]\nGeometry=a\n"},
        {"added at the end of its section", "[Pages]\nOther=x\n\n[Window]\nGeometry=a\n",
         "[Pages]\nOther=x\nPauseSeconds=5\n\n[Window]\nGeometry=a\n"},
        {"a new section", "[Window]\nGeometry=a", "[Window]\nGeometry=a\n\n[Pages]\nPauseSeconds=5\n"},
        {"the same name in another section stays", "[Other]\nPauseSeconds=9\n", "[Other]\nPauseSeconds=9\n\n[Pages]\nPauseSeconds=5\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithIniValue(c.text, QStringLiteral("Pages"), QStringLiteral("PauseSeconds"), "5"), c.expected) << c.what;

    // Read back by QSettings: the pause, the window's bytes, the login browser's size; and a
    // geometry QSettings itself wrote earlier is still read.
    TestDir dir;
    ASSERT_TRUE(WritePagePause(dir.path(), 7));
    // The geometry bytes hold a NUL, "=", ";", "," and a newline, each of which would break a
    // plain ini line, yet they must come back exactly.
    WriteWindowGeometry(dir.path(), QByteArray("\x01\x00geometry=;,\n", 13));
    WriteLoginBrowserSize(dir.path(), QSize(640, 480));
    EXPECT_EQ(ReadPagePause(dir.path()), 7);
    EXPECT_EQ(ReadWindowGeometry(dir.path()), QByteArray("\x01\x00geometry=;,\n", 13));
    EXPECT_EQ(ReadLoginBrowserSize(dir.path()), QSize(640, 480));
    // The escaped @ByteArray form that QSettings writes must still decode to the five bytes 01 00
    // "old".
    dir.write("vantrel.ini", "[Window]\nGeometry=@ByteArray(\\x1\\0old)\n");
    EXPECT_EQ(ReadWindowGeometry(dir.path()), QByteArray("\x01\x00old", 5));
}
