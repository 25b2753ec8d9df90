// The kinds of an item's pictures as each page carries them: the item data of today's Taobao and
// Tmall pages, the option blocks of 1688 offers of 2019, the option data and video of today's offers.
#include "market/ItemData.h"
#include "download/DownProc.h"
#include "TestDir.h"

#include <gtest/gtest.h>

namespace {

// Shaped as today's item page carries it: one object under loaderData.home.data.res holding item,
// seller and skuBase. Of the three colour values one has no image and one has a protocol-relative
// address with a size tail, and the title holds an escaped ampersand, so the reader's decoding,
// skipping and address repair are all exercised.
const char* const kTodayItem = R"(<script>window.__ICE_APP_CONTEXT__ = {"appName":"pcdetail","loaderData":{"home":{"data":{"res":{
"item":{"title":"夏季 \u0026 新款","images":["https://img.alicdn.com/imgextra/i1/432776619/O1CN01GUMXfV1ylY90HG6fi_!!432776619.jpg","//img.alicdn.com/imgextra/i2/2.jpg_q50.jpg"],
 "videos":[{"url":"https://cloud.video.taobao.com/play/u/432776619/p/2/e/6/t/1/250652884644.mp4?appKey=38829","videoId":"250652884644","videoThumbnailURL":"x"}],
 "pcADescUrl":"//desc.alicdn.com/i1/1/desc.js"},
"seller":{"shopName":"某旗舰店"},
"skuBase":{"props":[{"pid":"1627207","name":"颜色分类","values":[
  {"vid":"16061830","name":"日落黄 现批次均有挂扣","image":"https://gw.alicdn.com/bao/uploaded/i4/432776619/O1CN01a_!!432776619.jpg","sortOrder":"0"},
  {"vid":"2","name":"无图色"},
  {"vid":"3","name":"天空蓝","image":"//gw.alicdn.com/bao/uploaded/i4/b.png_60x60.jpg"}]},
 {"pid":"20509","name":"尺码","values":[{"vid":"28314","name":"M"}]}],"skus":[{"propPath":"1627207:16061830","skuId":"1"}]}
}}}}};</script>)";

} // namespace

TEST(PictureKinds, ItemDataOfToday) {
    ItemData data;
    // ReadItemData fills the ItemData from the page text, with the page address passed alongside,
    // and returns true when it found the item object; a page without one gives false, as at the
    // end of this test.
    ASSERT_TRUE(ReadItemData(QString::fromUtf8(kTodayItem), QStringLiteral("https://item.taobao.com/item.htm?id=1"), data));
    EXPECT_EQ(data.title, QStringLiteral("夏季 & 新款"));
    EXPECT_EQ(data.shopName, QStringLiteral("某旗舰店"));
    // Traced: the https address is kept whole, while "//img.alicdn.com/.../2.jpg_q50.jpg" gains
    // "http:" in front and loses the "_q50.jpg" tail after ".jpg".
    EXPECT_EQ(data.mainPictures, QStringList({"https://img.alicdn.com/imgextra/i1/432776619/O1CN01GUMXfV1ylY90HG6fi_!!432776619.jpg",
                                              "http://img.alicdn.com/imgextra/i2/2.jpg"}));
    // Of four values, three colours and one size, only the two colours with an image give an
    // option; the skus list adds nothing.
    ASSERT_EQ(data.options.size(), 2); // values without a picture give none
    EXPECT_EQ(data.options[0].prop, QStringLiteral("颜色分类"));
    EXPECT_EQ(data.options[0].value, QStringLiteral("日落黄 现批次均有挂扣"));
    EXPECT_EQ(data.options[0].picture, QStringLiteral("https://gw.alicdn.com/bao/uploaded/i4/432776619/O1CN01a_!!432776619.jpg"));
    // The same repair for an option picture: the "_60x60.jpg" after ".png" is cut and "http:" is
    // added.
    EXPECT_EQ(data.options[1].picture, QStringLiteral("http://gw.alicdn.com/bao/uploaded/i4/b.png"));
    EXPECT_EQ(data.video, QStringLiteral("https://cloud.video.taobao.com/play/u/432776619/p/2/e/6/t/1/250652884644.mp4?appKey=38829"));
    // The description address is kept protocol-relative, unlike the pictures.
    EXPECT_EQ(data.description, QStringLiteral("//desc.alicdn.com/i1/1/desc.js"));

    // The same object from a rendered page's script context.
    const QString rendered = QStringLiteral("<html><body></body></html><script type=\"application/json\" data-vantrel-context>"
                                            "[{\"name\":\"__ICE_APP_CONTEXT__\",\"value\":{\"loaderData\":{\"home\":{\"data\":{\"res\":"
                                            "{\"item\":{\"images\":[\"https://img.alicdn.com/1.jpg\"]}}}}}}}]</script>");
    ItemData fromContext;
    // No page address here: the object is found in the JSON list of the script marked
    // data-vantrel-context, under the entry named __ICE_APP_CONTEXT__, even though that script
    // comes after </html>.
    ASSERT_TRUE(ReadItemData(rendered, QString(), fromContext));
    EXPECT_EQ(fromContext.mainPictures, QStringList({"https://img.alicdn.com/1.jpg"}));
    ItemData none;
    // A page whose script holds only g_config has no item object, so ReadItemData returns false.
    EXPECT_FALSE(ReadItemData(QStringLiteral("<html><script>var g_config={};</script></html>"), QString(), none));
}

TEST(PictureKinds, OfferOptionsOf2019AndToday) {
    const QString page = QString::fromUtf8(
        R"(<li class="tab-trigger" data-imgs='{"preview":"http://cbu01.alicdn.com/img/ibank/2019/1.400x400.jpg","original":"http://cbu01.alicdn.com/img/ibank/2019/1.jpg"}'></li>
<div class="unit-detail-spec-operator" data-unit-config='{"name":"红色"}' data-imgs='{"preview":"p","original":"http://cbu01.alicdn.com/img/ibank/2019/r.jpg"}'><span>红色</span></div>
<div class="unit-detail-spec-operator active" data-unit-config='{"name":"蓝色"}' data-imgs='{"preview":"p","original":"http://cbu01.alicdn.com/img/ibank/2019/b.jpg"}'></div>
<script>var iDetailData = {"skuProps":[{"prop":"颜色","value":[{"imageUrl":"x.jpg","name":"红色"},{"imageUrl":"y.jpg","name":"蓝色"}]},{"prop":"尺码","value":[{"name":"L"}]}],"mainVideoId":"237452000479","videoServerUrl":""};</script>)");
    // The two option blocks give the options, and the tab-trigger item gives none. The prop name
    // comes from iDetailData's skuProps, the value from the block's name, and the picture from the
    // block's "original", so blue gets b.jpg rather than the y.jpg of skuProps.
    const QList<ItemOption> options = OfferOptionBlocks(page);
    ASSERT_EQ(options.size(), 2);
    EXPECT_EQ(options[0].prop, QStringLiteral("颜色"));
    EXPECT_EQ(options[0].value, QStringLiteral("红色"));
    EXPECT_EQ(options[1].picture, QStringLiteral("http://cbu01.alicdn.com/img/ibank/2019/b.jpg"));
    // Without its option blocks, the page's "original" pictures are its main pictures alone.
    EXPECT_EQ(WithoutOptionBlocks(page).count(QStringLiteral("\"original\":\"")), 1);
    EXPECT_TRUE(OfferVideo(page).isEmpty()); // only an id: nothing to fetch

    const QString today = QString::fromUtf8(
        R"(<script>window.__INIT_DATA={"globalData":{"skuModel":{"skuProps":[{"prop":"包装规格","value":[{"name":"盒装"},{"name":"袋装","imageUrl":"https://cbu01.alicdn.com/img/ibank/O1.jpg_.webp"}]}]},
"videoUrl":"https://cloud.video.taobao.com/play/u/935747093/p/2/e/6/t/1/507757373208.mp4"}};</script>)");
    // OfferDataOptions reads skuModel.skuProps of window.__INIT_DATA: 盒装 has no imageUrl and gives
    // nothing, and 袋装's "O1.jpg_.webp" loses its "_.webp" tail to become O1.jpg.
    const QList<ItemOption> todayOptions = OfferDataOptions(today);
    ASSERT_EQ(todayOptions.size(), 1);
    EXPECT_EQ(todayOptions[0].prop, QStringLiteral("包装规格"));
    EXPECT_EQ(todayOptions[0].value, QStringLiteral("袋装"));
    EXPECT_EQ(todayOptions[0].picture, QStringLiteral("https://cbu01.alicdn.com/img/ibank/O1.jpg"));
    // Here the data holds a full videoUrl, which OfferVideo returns as it stands.
    EXPECT_EQ(OfferVideo(today), QStringLiteral("https://cloud.video.taobao.com/play/u/935747093/p/2/e/6/t/1/507757373208.mp4"));
}

TEST(PictureKinds, VideoKeepsItsExtensionAndHistoryPerKind) {
    // SignatureExtension chooses the extension from a file's leading bytes rather than from any
    // address.
    EXPECT_EQ(SignatureExtension(QByteArray("\0\0\0\x18" "ftypmp42", 12)), QStringLiteral(".mp4"));
    EXPECT_EQ(SignatureExtension(QByteArray("\xFF\xD8\xFF\xE0", 4)), QStringLiteral(".jpg"));

    TestDir dir;
    // The job's four lists run in parallel, one entry per picture at the same index; kinds decides
    // which kind's history each address counts toward.
    ST_DOWNJOB job;
    job.folder = dir.path();
    const struct {
        const char* address;
        PictureKind kind;
    } pictures[] = {{"http://a/1.jpg", PictureKind::Main},   {"http://a/o1.jpg", PictureKind::Option},
                    {"http://a/o2.jpg", PictureKind::Option}, {"http://a/d1.jpg", PictureKind::Description},
                    {"http://a/v.mp4", PictureKind::Video}};
    for (const auto& p : pictures) {
        job.addresses << QString::fromLatin1(p.address);
        job.names << QStringLiteral("x");
        job.headers << QString();
        job.kinds << p.kind;
    }
    // WriteHistory writes the job's history into job.folder, where ReadHistory and ReadKindHistory
    // read it back.
    WriteHistory(job);
    EXPECT_EQ(ReadHistory(dir.path()), QStringLiteral("http://a/1.jpg")); // the first line as it always was
    // Each kind keeps its own first address: of the two option pictures, o1 comes first in job
    // order and is the one returned.
    EXPECT_EQ(ReadKindHistory(dir.path(), PictureKind::Option), QStringLiteral("http://a/o1.jpg"));
    EXPECT_EQ(ReadKindHistory(dir.path(), PictureKind::Video), QStringLiteral("http://a/v.mp4"));
}
