// HEIC and AVIF pictures: told apart from videos by their brands, converted to JPEG or kept with
// their own extension, and an item page of 2026 downloaded end to end.
#include "download/HeifPictures.h"
#include "HeifSamples.h"
#include "MarketSim.h"
#include "RecordingPort.h"
#include "SimShops.h"
#include "TestDir.h"
#include "commands/Download.h"
#include "commands/GetAlbums.h"
#include "download/DownProc.h"
#include "session/ControlIds.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// An ftyp box: its size, the major brand, a minor version and the compatible brands.
QByteArray Ftyp(const QByteArray& major, const QList<QByteArray>& compatible) {
    QByteArray box;
    const int size = 16 + 4 * int(compatible.size());
    box.append(char(0)).append(char(0)).append(char(0)).append(char(size));
    box += "ftyp" + major + QByteArray(4, '\0');
    for (const QByteArray& brand : compatible)
        box += brand;
    return box + QByteArray("\0\0\0\x08"
                            "free",
                            8);
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

TEST(HeifPictures, BrandsToExtensions) {
    const struct {
        const char* what;
        QByteArray head;
        QString extension;
    } cases[] = {
        {"AVIF by its major brand", Ftyp("avif", {"avif", "mif1", "miaf"}), ".avif"},
        {"AVIF among the compatible brands", Ftyp("mif1", {"mif1", "avif"}), ".avif"},
        {"AVIF sequence", Ftyp("avis", {"avis", "msf1"}), ".avif"},
        {"HEIC", Ftyp("heic", {"mif1", "heic"}), ".heic"},
        {"HEIF by mif1 alone", Ftyp("mif1", {"mif1"}), ".heic"},
        {"HEIC among compatible brands of mif1", Ftyp("mif1", {"mif1", "heix"}), ".heic"},
        {"MP4", Ftyp("isom", {"isom", "iso2", "avc1", "mp41"}), ".mp4"},
        {"MP4 of mp42", Ftyp("mp42", {"mp42", "isom"}), ".mp4"},
        {"another ftyp video stays a video", Ftyp("qt  ", {"qt  "}), ".mp4"},
        {"JPEG", QByteArray("\xFF\xD8\xFF\xE0", 4), ".jpg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SignatureExtension(c.head), c.extension) << c.what;
    // A brand past the ftyp box's own size is not one of its brands.
    QByteArray outside = Ftyp("mp42", {"isom"});
    outside += "avif";
    EXPECT_EQ(IsoMediaOf(outside), IsoMedia::Mp4);
    EXPECT_EQ(IsoMediaOf("\0\0\0\x10"
                         "ftyp"),
              IsoMedia::None); // too short to carry a brand
}

TEST(HeifPictures, ConvertedToJpegOntoWhite) {
    for (const HeifSampleKind kind : {HeifSampleKind::Heic, HeifSampleKind::Avif}) {
        const QByteArray heif = HeifSample(kind, 64, 48, true);
        ASSERT_FALSE(heif.isEmpty()) << "the encoder is missing";
        EXPECT_EQ(IsoMediaOf(heif), kind == HeifSampleKind::Heic ? IsoMedia::Heic : IsoMedia::Avif);
        const QByteArray jpeg = HeifToJpeg(heif);
        ASSERT_TRUE(jpeg.startsWith("\xFF\xD8"));
        const QImage image = QImage::fromData(jpeg, "JPG");
        ASSERT_EQ(image.size(), QSize(64, 48));
        // The transparent left half is white; the right half keeps its colour (blue 128).
        EXPECT_GT(qGray(image.pixel(4, 24)), 240);
        EXPECT_NEAR(qBlue(image.pixel(60, 24)), 128, 24);
    }
    // Bytes that only look like a HEIC, and a HEIC cut short, give nothing.
    EXPECT_TRUE(HeifToJpeg(Ftyp("heic", {"mif1", "heic"}) + QByteArray(300, 'x')).isEmpty());
    const QByteArray heic = HeifSample(HeifSampleKind::Heic);
    EXPECT_TRUE(HeifToJpeg(heic.left(heic.size() / 2)).isEmpty());
}

// A picture just saved: converted in place, kept with its own extension, or kept when it cannot be
// decoded; never over another file.
TEST(HeifPictures, FinishingASavedPicture) {
    TestDir dir;
    const QByteArray heic = HeifSample(HeifSampleKind::Heic);
    const QByteArray avif = HeifSample(HeifSampleKind::Avif);
    const QByteArray broken = Ftyp("heic", {"mif1", "heic"}) + QByteArray(300, 'x');
    const struct {
        const char* what;
        QString name;
        QByteArray bytes;
        bool convert;
        QString result;
        bool jpeg;
    } cases[] = {
        {"HEIC converted in place", "a.jpg", heic, true, "a.jpg", true},
        {"AVIF named by its address converted", "b.avif", avif, true, "b.jpg", true},
        {"HEIC kept", "c.jpg", heic, false, "c.heic", false},
        {"AVIF kept", "d.jpg", avif, false, "d.avif", false},
        {"undecodable HEIC kept as it came", "e.jpg", broken, true, "e.heic", false},
        {"a JPEG is left alone", "f.jpg", QByteArray("\xFF\xD8\xFF\xE0jpeg", 8), true, "f.jpg", true},
    };
    for (const auto& c : cases) {
        const QString path = dir.path(c.name);
        ASSERT_TRUE(Write(path, c.bytes));
        const QString result = FinishHeifPicture(path, c.convert);
        EXPECT_EQ(result, dir.path(c.result)) << c.what;
        EXPECT_EQ(ReadAll(result).startsWith("\xFF\xD8"), c.jpeg) << c.what;
        EXPECT_TRUE(result == path || !QFile::exists(path)) << c.what;
        if (!c.jpeg) {
            EXPECT_EQ(ReadAll(result), c.bytes) << c.what; // the original, byte for byte
        }
    }
    // The JPEG's name is taken by another file: the original keeps its own extension instead.
    ASSERT_TRUE(Write(dir.path("g.jpg"), "another"));
    ASSERT_TRUE(Write(dir.path("g.png"), heic));
    EXPECT_EQ(FinishHeifPicture(dir.path("g.png"), true), dir.path("g.heic"));
    EXPECT_EQ(ReadAll(dir.path("g.jpg")), "another");
}

namespace {

// Item pages of 2026 from market-sim: HEIC originals with an option picture and the video, and AVIF
// originals whose description the page has drawn.
class ItemPages2026 : public ::testing::Test {
  protected:
    void SetUp() override {
        sim::Shop shop =
            SmallShop("taobao", "heif.taobao.com", QStringLiteral("今日店"),
                      {QStringLiteral("海绵宝宝 衬衫"), QStringLiteral("派大星 外套")}, 96001, 10);
        shop.crumbs = {QStringLiteral("首页")};
        shop.charset = "UTF-8";
        for (sim::Item& item : shop.items) {
            item.era = "2026";
            item.pictures = 3;
            item.descriptionPictures = 2;
        }
        shop.items[0].format = "heic";
        shop.items[0].options = {{QStringLiteral("颜色"), QStringLiteral("杏色"), true},
                                 {QStringLiteral("颜色"), QStringLiteral("黑色"), false}};
        shop.items[0].videoKB = 3;
        shop.items[1].format = "avif";
        shop.items[1].drawnDescription = true;
        catalogue.shops << shop;
        ASSERT_TRUE(ServeForState(market, catalogue, state, dir));
        qputenv("https_proxy", market->address().toUtf8());
        SetHttpCaFile(market->caFile());
        port.texts[ctl::SavePathBox] = dir.path("out");
    }
    void TearDown() override {
        qunsetenv("http_proxy");
        qunsetenv("https_proxy");
        SetHttpCaFile(QString());
    }
    int Download(uint16_t flags) {
        state.Settings.Change([flags](ST_SOFTDATA& d) { return d.saveSets[11].wFlags = flags, true; });
        port.texts[ctl::AddressBox] = QStringLiteral("http://heif.taobao.com/");
        state.Albums.EmptyAlbums();
        state.ListFetchState = 1;
        FetchAlbumList(state, port);
        EXPECT_EQ(state.Albums.size(), 2);
        port.selected = {0, 1};
        state.DownloadState = 1;
        return RunDownloadPass(state, port);
    }
    QStringList Files(const QString& album) {
        return QDir(dir.path("out/今日店/首页/") + album).entryList(QDir::Files, QDir::Name);
    }
    // Whether every file of the album with the extension decodes as a picture of that kind.
    bool AllDecode(const QString& album, const char* extension, const char* format) {
        const QDir folder(dir.path("out/今日店/首页/") + album);
        const QStringList files = folder.entryList({QStringLiteral("*.") + extension}, QDir::Files);
        for (const QString& file : files) {
            if (QImage::fromData(ReadAll(folder.filePath(file)), format).isNull())
                return false;
        }
        return !files.isEmpty();
    }

    TestDir dir;
    sim::Catalogue catalogue;
    std::unique_ptr<sim::MarketSim> market;
    VantrelState state;
    RecordingPort port;
};

} // namespace

TEST_F(ItemPages2026, ConvertedToJpeg) {
    // 转为JPG on (the default), with options, the video and the format fix: every main picture once,
    // each a JPEG; the option picture too; the video stays a video; the drawn description is read
    // from the page, never the placeholder.
    EXPECT_EQ(Download(SAVE_SKU_PICTURES | SAVE_MAIN_VIDEO | SAVE_FIX_FORMAT), 7 + 5);
    EXPECT_EQ(Files(QStringLiteral("海绵宝宝 衬衫")),
              QStringList({"pic.wmz", "主图_1.jpg", "主图_2.jpg", "主图_3.jpg", "主图视频.mp4", "描述_1.jpg",
                           "描述_2.jpg", "颜色_杏色.jpg"}));
    EXPECT_EQ(Files(QStringLiteral("派大星 外套")),
              QStringList({"pic.wmz", "主图_1.jpg", "主图_2.jpg", "主图_3.jpg", "描述_1.jpg", "描述_2.jpg"}));
    EXPECT_TRUE(AllDecode(QStringLiteral("海绵宝宝 衬衫"), "jpg", "JPG"));
    EXPECT_TRUE(AllDecode(QStringLiteral("派大星 外套"), "jpg", "JPG"));
    EXPECT_TRUE(ReadAll(dir.path("out/今日店/首页/海绵宝宝 衬衫/主图视频.mp4")).mid(4, 4) == "ftyp");
    EXPECT_TRUE(port.messages.isEmpty());
}

TEST_F(ItemPages2026, OriginalsKept) {
    // 转为JPG off, format fix off: the originals as they came, under their own extension.
    EXPECT_EQ(Download(SAVE_KEEP_HEIF_ORIGINALS | SAVE_SKU_PICTURES), 6 + 5);
    EXPECT_EQ(Files(QStringLiteral("海绵宝宝 衬衫")),
              QStringList({"pic.wmz", "主图_1.heic", "主图_2.heic", "主图_3.heic", "描述_1.heic",
                           "描述_2.heic", "颜色_杏色.heic"}));
    EXPECT_EQ(
        Files(QStringLiteral("派大星 外套")),
        QStringList({"pic.wmz", "主图_1.avif", "主图_2.avif", "主图_3.avif", "描述_1.avif", "描述_2.avif"}));
    EXPECT_EQ(ReadAll(dir.path("out/今日店/首页/海绵宝宝 衬衫/主图_2.heic")),
              HeifSample(HeifSampleKind::Heic, 36, 32));
}
