/*
 * Checks how pictures added to a download job are named and put in folders. The fixture fills a
 * state with seven albums and a settings file in a temporary folder. Configure writes the naming
 * rules into save set 11, which must match SiteNumber, and NewAlbum clears the job and points it
 * at a base folder before any picture is added. AddPicture then appends each address with its
 * derived name to state.DownloadJob, sets the job's folder and writes a progress line to the
 * recording port. Further tests cover length limits, the history that stops a repeated collection,
 * the name and list files, and the format fixes made after download.
 */
#include "RecordingPort.h"
#include "TestDir.h"
#include "commands/SettingsDialogs.h"
#include "download/DownProc.h"
#include "session/ControlIds.h"
#include "session/VantrelState.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Holds the save-set inputs in the order ApplySaveSetInput takes them, while flags are written to
// wFlags separately. An empty Naming means names from the description under a folder named for the
// album.
struct Naming {
    QString prefix, suffix, replace, replacement, folderPrefix, folderSuffix;
    uint8_t source = NAME_BY_DESCRIPTION;
    uint8_t folderSource = FOLDER_BY_ALBUM_NAME;
    uint16_t flags = 0;
};

class NamingFixture : public ::testing::Test {
protected:
    // Seven albums, 相册1 to 相册7. Album index 6, the default of Add, is 相册7, with 46 good reviews
    // and 106 sales. The picked count 3 and the list folder name 店铺/ also feed the name codes.
    void SetUp() override {
        state.ProgramDir = dir.path();
        state.Settings.SetPath(dir.path("soft.dat"));
        state.Settings.Load();
        // 11 matches the save set slot that Configure writes.
        state.SiteNumber = 11;
        for (int i = 0; i < 7; ++i) {
            ST_PERLISTRECORD album;
            album.strName = QStringLiteral("相册%1").arg(i + 1);
            album.nGoodReviews = 40 + i;
            album.nSales = 100 + i;
            state.Albums.AddAlbum(album);
        }
        state.Albums.SetPickedCount(3);
        state.ListFolderName = QStringLiteral("店铺/");
    }
    void Configure(const Naming& n) {
        state.Settings.Change([&](ST_SOFTDATA& data) {
            ST_SAVESET& s = data.saveSets[11];
            ApplySaveSetInput(s, {n.prefix, n.suffix, n.replace, n.replacement, n.folderPrefix, n.folderSuffix,
                                  n.source, n.folderSource});
            s.wFlags = n.flags;
            return true;
        });
    }
    // Starts a fresh album in the base folder.
    void NewAlbum(const QString& base) {
        QDir().mkpath(base);
        state.DownloadJob.clear();
        state.DownloadJob.folder = base;
        // The history test reads a change of DownloadState from this 1 to 2 as the stop of a
        // collection.
        state.DownloadState = 1;
    }
    void Add(const QString& address, const QString& nameText, int album = 6) {
        AddPicture(context, address, nameText, QString(), album);
    }

    TestDir dir;
    VantrelState state;
    RecordingPort port;
    DownloadContext context{state, port, nullptr, FetchUrl};
};

} // namespace

TEST_F(NamingFixture, SourcesCodesAndReplacement) {
    // In "every code", the prefix for 相册7 expands into the album name, 7, 46, 106, the picked
    // count 3, 7, the list folder name without its slash, and 0007. Address names keep ".PNG", so
    // "abc.png" then clashes with it case-blind and becomes "abc.png(1).png". In the third address
    // name, the "?" is dropped and .jpg is added.
    struct Case {
        const char* what;
        Naming naming;
        QStringList addresses;
        QStringList texts;
        QStringList names;
        QString folder; // below the base
    } cases[] = {
        {"number with the first-run prefix of slot 17", {"?2) ", "", "", "", "", "", NAME_BY_NUMBER},
         {"http://p/a.jpg", "http://p/b.jpg", "http://p/c.jpg"}, {"x", "y", "z"}, {"1) 1.jpg", "2) 2.jpg", "3) 3.jpg"}, "相册7/"},
        {"address keeps the extension's case; case-blind uniqueness", {"", "", "", "", "", "", NAME_BY_ADDRESS},
         {"http://h/img/abc.PNG", "http://h/other/abc.png", "http://h/p.jpg?x=1"}, {"", "", ""},
         {"abc.PNG", "abc.png(1).png", "p.jpgx=1.jpg"}, "相册7/"},
        {"every code", {"?1-?3-?4-?5-?6-?7-?8-?9_", "", "", "", "", ""}, {"http://p/1.jpg"}, {"主图_1"},
         {"相册7-7-46-106-3-7-店铺-0007_主图_1.jpg"}, "相册7/"},
        {"description: dots, blanks, fallback to the album name", {}, {"http://p/1", "http://p/2", "http://p/3"},
         {"...", "   ", "主图/1"}, {"。。。.jpg", "相册7.jpg", "主图1.jpg"}, "相册7/"},
        {"paired replacement", {"", "", "a|b", "x|", "", ""}, {"http://p/1"}, {"abcab"}, {"xcx.jpg"}, "相册7/"},
        {"unequal lists replace nothing", {"", "", "a|b", "x", "", ""}, {"http://p/1"}, {"abcab"}, {"abcab.jpg"}, "相册7/"},
        {"folder prefix and codes", {"", "", "", "", "?9_", "_?5"}, {"http://p/1"}, {"n"}, {"n.jpg"}, "0007_相册7_5/"},
        {"no album folder", {"", "", "", "", "", "", NAME_BY_DESCRIPTION, FOLDER_NONE}, {"http://p/1"}, {"n"}, {"n.jpg"}, ""},
        {"same names made unique", {}, {"http://p/1", "http://p/2", "http://p/3"}, {"图", "图", "图.JPG"},
         {"图.jpg", "图(1).jpg", "图.JPG(1).JPG"}, "相册7/"},
    };
    // Descriptions turn dots into "。", a blank text falls back to the album name, and "/" is
    // removed. The paired lists "a|b" and "x|" map a to x and b to nothing, so "abcab" gives
    // "xcx". Lists of 2 and 1 entries change nothing. With FOLDER_NONE the job's folder is the
    // base itself. A clash adds "(n)" after the whole name and repeats its extension, as in
    // "图.JPG(1).JPG".
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Configure(c.naming);
        // Each case gets its own base folder, so names from an earlier case do not clash with its
        // own.
        const QString base = dir.path(QStringLiteral("base%1/").arg(++round));
        NewAlbum(base);
        for (int i = 0; i < c.addresses.size(); ++i)
            Add(c.addresses[i], c.texts[i]);
        EXPECT_EQ(state.DownloadJob.names, c.names);
        EXPECT_EQ(state.DownloadJob.folder, base + c.folder);
        EXPECT_TRUE(QDir(state.DownloadJob.folder).exists());
        EXPECT_EQ(state.DownloadJob.addresses, c.addresses);
        // The progress line reports the count of pictures collected, one per address.
        EXPECT_EQ(port.texts[ctl::ProgressLine], QStringLiteral("已获取到%1张图片信息").arg(c.addresses.size()));
    }
}

TEST_F(NamingFixture, LengthLimits) {
    Configure({"", "", "", "", "", "", NAME_BY_DESCRIPTION, FOLDER_NONE});
    const QString top = dir.path("L/");
    // The base folder is padded to 240 characters, all ASCII, so it is also 240 bytes.
    NewAlbum(top + QString(240 - top.size() - 1, u'f') + u'/');
    ASSERT_EQ(state.DownloadJob.folder.size(), 240);
    Add("http://p/1", "abcdefghijkl.jpg");
    EXPECT_EQ(state.DownloadJob.names.value(0), "abcdefghijkl.jpg"); // no room of 250 for folder and name here

    // Near the 4096 bytes a whole path may take: the name is cut to the room left, on a character
    // boundary, and keeps its extension and its number.
    QString deep = dir.path("D/");
    // Segments of 200 characters are added until the path reaches 3800 bytes. The filler's length
    // subtracts the current size, so the path always ends at 4095 − 16 − 11 = 4068 bytes.
    while (deep.toUtf8().size() < 3800)
        deep += QString(200, u'd') + u'/';
    deep += QString(4095 - 16 - 11 - int(deep.toUtf8().size()) - 1, u'e') + u'/'; // 11 bytes of room
    NewAlbum(deep);
    ASSERT_TRUE(QDir(deep).exists());
    Add("http://p/1b", QStringLiteral("abcdefghi\U0001F600xyz")); // the cut falls inside a surrogate pair
    // The stem may take 11 bytes. 9 letters and the 4-byte emoji would need 13, and the emoji
    // cannot be split, so the stem stops at 9 and .jpg is added outside that room.
    EXPECT_EQ(state.DownloadJob.names.value(0), "abcdefghi.jpg");
    Add("http://p/1c", QStringLiteral("abcdefghi\U0001F600uvw"));
    // "(1)" takes 3 of the 11 bytes, so the stem shrinks to 8 letters.
    EXPECT_EQ(state.DownloadJob.names.value(1), "abcdefgh(1).jpg"); // the number kept whole

    // A long Chinese name still fits the 255 bytes a Linux file name may take.
    Configure({});
    NewAlbum(dir.path("M/"));
    // 200 × 图 is 600 bytes in UTF-8, far over the limit.
    Add("http://p/2", QString(200, u'图'));
    const QString name = state.DownloadJob.names.value(0);
    EXPECT_LE(name.toUtf8().size(), 255);
    EXPECT_TRUE(name.endsWith(".jpg"));
    Add("http://p/3", QString(200, u'图'));
    EXPECT_LE(state.DownloadJob.names.value(1).toUtf8().size(), 255);
    // The second name gets "(1)" before its extension and still fits in 255 bytes.
    EXPECT_TRUE(state.DownloadJob.names.value(1).endsWith("(1).jpg"));
}

// The list file and the name file of an album with a long name are made, their names cut to 255 bytes.
TEST_F(NamingFixture, LongAlbumNameKeepsItsListAndNameFiles) {
    ST_PERLISTRECORD album;
    album.strName = QString(100, u'图'); // 300 bytes
    // The value AddAlbum returns, less one, is used as the new album's index, here the eighth
    // album after the fixture's seven.
    const int index = state.Albums.AddAlbum(album) - 1;
    // With FOLDER_NONE, both the name file and the list file land directly in long/.
    Configure({"", "", "", "", "", "", NAME_BY_DESCRIPTION, FOLDER_NONE, SAVE_NAME_FILE});
    NewAlbum(dir.path("long/"));
    Add("http://p/1", "主图_1", index);
    WriteAlbumListFile(state.DownloadJob, state.Albums.at(index).strName);
    const QStringList files = QDir(dir.path("long")).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2);
    for (const QString& file : files) {
        EXPECT_LE(file.toUtf8().size(), 255) << file.toStdString();
        // 80 characters are 240 bytes, so both names keep at least that much of the album name.
        EXPECT_TRUE(file.startsWith(QString(80, u'图')));
    }
    // Sorted by name, the .lst file comes before the .txt file with the same stem.
    EXPECT_TRUE(files[0].endsWith(".lst") && files[1].endsWith(".txt"));
}

TEST_F(NamingFixture, HistoryAndNameFile) {
    Configure({"", "", "", "", "", "", NAME_BY_DESCRIPTION, FOLDER_BY_ALBUM_NAME, SAVE_NAME_FILE | SAVE_SKIP_DOWNLOADED});
    const QString base = dir.path("H/");
    NewAlbum(base);
    for (const char* text : {"主图_1", "主图_2", "主图_3"})
        Add(QStringLiteral("http://p/%1").arg(text), text);
    const QString folder = state.DownloadJob.folder;
    const QByteArray nameFile = dir.read("H/相册7/相册7.txt");
    const QString lines = QStringLiteral("主图_1\r\n主图_2\r\n主图_3\r\n");
    // The name file is two marker bytes followed by each description and CRLF in QString's 16-bit
    // units. The texts are stored as given, without .jpg.
    EXPECT_EQ(nameFile, QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(lines.utf16()), lines.size() * 2));

    // The history holds only the job's first address, in 16-bit units with no marker or line end.
    WriteHistory(state.DownloadJob);
    const QString first = QStringLiteral("http://p/主图_1");
    EXPECT_EQ(dir.read("H/相册7/pic.wmz"), QByteArray(reinterpret_cast<const char*>(first.utf16()), first.size() * 2));

    // Again, with two new pictures in front: the collection stops at the remembered first address.
    NewAlbum(base);
    for (const char* text : {"新_1", "新_2", "主图_1", "主图_2"}) {
        Add(QStringLiteral("http://p/%1").arg(text), text);
        // The loop stops on state 2, so the known picture is not added and 主图_2 is never offered.
        if (state.DownloadState == 2)
            break;
    }
    EXPECT_EQ(state.DownloadState.load(), 2);
    EXPECT_EQ(state.DownloadJob.names, QStringList({"新_1.jpg", "新_2.jpg"}));
    // The second run uses the same album folder, and the name file is rewritten with only the two
    // new names. mid(2) skips the marker.
    EXPECT_EQ(state.DownloadJob.folder, folder);
    const QString recreated = QStringLiteral("新_1\r\n新_2\r\n");
    EXPECT_EQ(dir.read("H/相册7/相册7.txt").mid(2), QByteArray(reinterpret_cast<const char*>(recreated.utf16()), recreated.size() * 2));
}

// Each row gives leading bytes and the extension they must yield. Some rows share their first
// bytes and differ only further on, so more than the first bytes decide the result. An unknown
// pattern, a short buffer and an empty one give an empty extension.
TEST(Formats, SignatureTable) {
    struct Case {
        QByteArray bytes;
        const char* extension;
    } cases[] = {
        {QByteArray("\xFF\xD8\xFF\xE0", 4), ".jpg"},  {QByteArray("\x89PNG", 4), ".png"},
        {QByteArray("GIF89a"), ".gif"},                {QByteArray("BM"), ".bmp"},
        {QByteArray("\0\0\2\0\0", 5), ".tga"},          {QByteArray("\0\0\x10\0\0\0\0", 7), ".tga"},
        {QByteArray("\0\0\1\0\1", 5), ".ico"},          {QByteArray("\0\0\2\0\1", 5), ".cur"},
        {QByteArray("\0\0\1\0\2", 5), ""},              {QByteArray("MM\0*", 4), ".tiff"},
        {QByteArray("II*\0", 4), ".tiff"},              {QByteArray("\0\0", 2), ""}, // padded: 00 00 00 00 00
        {QByteArray("<html>"), ""},                     {QByteArray(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SignatureExtension(c.bytes), c.extension) << c.bytes.toHex().constData();
}

TEST(Formats, FixRenamesAndTheJobFollows) {
    TestDir dir;
    // a.jpg starts with bytes the table maps to .png and b.jpg with bytes it maps to .jpg.
    // missing.jpg does not exist, and c.gif starts like a.jpg while c.png already holds other
    // content.
    dir.write("a.jpg", QByteArray("\x89PNG\r\n", 6));
    dir.write("b.jpg", QByteArray("\xFF\xD8\xFF", 3));
    dir.write("c.gif", QByteArray("\x89PNG", 4));
    dir.write("c.png", "taken");
    ST_DOWNJOB job;
    job.folder = dir.path();
    job.names = {"a.jpg", "b.jpg", "missing.jpg", "c.gif"};
    // Renames each file whose leading bytes call for another extension, and updates its name in
    // the job.
    FixAlbumFormats(job);
    // The rename to a taken name fails, and the job keeps the file's own name (not the other file's).
    EXPECT_EQ(job.names, QStringList({"a.png", "b.jpg", "missing.jpg", "c.gif"}));
    EXPECT_TRUE(QFile::exists(dir.path("a.png")));
    EXPECT_TRUE(QFile::exists(dir.path("c.gif")));
    EXPECT_EQ(dir.read("c.png"), "taken");

    // Sets modification times along the job's order: the first entry ends up 60 seconds later than
    // the second.
    FixAlbumOrder(job);
    const QFileInfo newest(dir.path("a.png")), older(dir.path("b.jpg"));
    EXPECT_EQ(newest.lastModified().toSecsSinceEpoch() - older.lastModified().toSecsSinceEpoch(), 60);
}

TEST(ListFile, AddressesInCodePage936) {
    TestDir dir;
    ST_DOWNJOB job;
    job.folder = dir.path();
    job.addresses = {QStringLiteral("http://a/图1.jpg"), QStringLiteral("http://a/2.jpg")};
    WriteAlbumListFile(job, QStringLiteral("相册"));
    // Each address is written with CRLF, its non-ASCII characters in code page 936 rather than
    // UTF-8.
    EXPECT_EQ(dir.read("相册.lst"), QByteArray("http://a/\xCD\xBC" "1.jpg\r\nhttp://a/2.jpg\r\n"));
}

TEST_F(NamingFixture, OptionPicturesAndTheVideoUnderTheNamingRules) {
    const struct {
        Naming naming;
        PictureKind kind;
        const char* nameText;
        const char* expected;
    } cases[] = {
        {{}, PictureKind::Option, "颜色分类_日落黄 现批次均有挂扣", "颜色分类_日落黄 现批次均有挂扣.jpg"},
        {{"图_", "_完", QString(), QString(), QString(), QString()}, PictureKind::Option, "颜色分类_天空蓝", "图_颜色分类_天空蓝_完.jpg"},
        {{QString(), QString(), "颜色分类", "色", QString(), QString()}, PictureKind::Option, "颜色分类_红/黑", "色_红黑.jpg"},
        {{}, PictureKind::Video, "主图视频", "主图视频.mp4"},
        {{QString(), QString(), QString(), QString(), QString(), QString(), NAME_BY_DESCRIPTION, FOLDER_BY_ALBUM_NAME, SAVE_KIND_FOLDERS},
         PictureKind::Option, "颜色分类_蓝", "SKU/颜色分类_蓝.jpg"},
        {{QString(), QString(), QString(), QString(), QString(), QString(), NAME_BY_DESCRIPTION, FOLDER_BY_ALBUM_NAME, SAVE_KIND_FOLDERS},
         PictureKind::Video, "主图视频", "视频/主图视频.mp4"},
    };
    // The address ends in .jpg in every row, but a Video row gets .mp4, so the extension follows
    // the kind. Prefix, suffix and replacement apply to option names as to main ones: the
    // replacement plus the removal of "/" turns "颜色分类_红/黑" into "色_红黑". With SAVE_KIND_FOLDERS,
    // the name carries a SKU/ or 视频/ subfolder.
    for (const auto& c : cases) {
        Configure(c.naming);
        NewAlbum(dir.path("base/"));
        AddPicture(context, QStringLiteral("http://img.alicdn.com/x.jpg"), QString::fromUtf8(c.nameText), QString(), 6, c.kind);
        // The ASSERT ends the test before names[0] is read from an empty job.
        ASSERT_EQ(state.DownloadJob.count(), 1) << c.expected;
        EXPECT_EQ(state.DownloadJob.names[0], QString::fromUtf8(c.expected));
        EXPECT_EQ(state.DownloadJob.kinds[0], c.kind);
    }
    // A picture both main and option is saved under both names; equal option names stay unique.
    Configure({});
    NewAlbum(dir.path("both/"));
    AddPicture(context, QStringLiteral("http://img.alicdn.com/6.jpg"), QStringLiteral("主图_6"), QString(), 6, PictureKind::Main);
    AddPicture(context, QStringLiteral("http://img.alicdn.com/6.jpg"), QStringLiteral("颜色_红"), QString(), 6, PictureKind::Option);
    AddPicture(context, QStringLiteral("http://img.alicdn.com/7.jpg"), QStringLiteral("颜色_红"), QString(), 6, PictureKind::Option);
    // The same address is collected once for each kind, so the job holds three entries.
    EXPECT_EQ(state.DownloadJob.names, QStringList({"主图_6.jpg", "颜色_红.jpg", "颜色_红(1).jpg"}));
}
