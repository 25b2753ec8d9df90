// The readers of the later list layouts, each on small pages written from the layout's facts, and
// the forms of pasted addresses.
#include "market/LaterListWalk.h"
#include "market/ListReaders.h"
#include "sites/PastedAddresses.h"

#include <QRegularExpression>
#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

// One expected row of a read page. sales is the whole count the reader must derive from the page's
// sales text, and 0 where the page shows none.
struct Expected {
    const char* name;
    const char* address;
    const char* cover;
    int sales;
};

// Compares a read page with the expected rows in order, and what labels the failure messages. The
// ASSERT on the count returns from this helper before any item is indexed, so a short read never
// runs past page.items, while the calling test goes on.
void ExpectItems(const ListedPage& page, const std::vector<Expected>& expected, const char* what) {
    ASSERT_EQ(page.items.size(), qsizetype(expected.size())) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(page.items[i].name, QString::fromUtf8(expected[i].name)) << what << " item " << i;
        EXPECT_EQ(page.items[i].address, QString::fromUtf8(expected[i].address)) << what << " item " << i;
        EXPECT_EQ(page.items[i].cover, QString::fromUtf8(expected[i].cover)) << what << " item " << i;
        EXPECT_EQ(page.items[i].sales, expected[i].sales) << what << " item " << i;
    }
}

const char* const kSearchData =
    R"(<script>
    g_page_config = {"pageName":"mainsrp","mods":{"itemlist":{"status":"show","data":{"auctions":[
{"nid":"571575866125","raw_title":"夏季 连衣裙 A&B","title":"夏季 \u003cspan class\u003dH\u003e连衣裙\u003c/span\u003e A\u0026B","pic_url":"//g-search3.alicdn.com/img/bao/uploaded/i4/i1/1/O1CN01a.jpg","detail_url":"//item.taobao.com/item.htm?id\u003d571575866125\u0026ns\u003d1#detail","view_sales":"11623人付款","nick":"店"},
{"nid":"587748654533","raw_title":"","title":"\u003cspan class\u003dH\u003e天猫\u003c/span\u003e款","pic_url":"//g-search1.alicdn.com/img/bao/uploaded/i4/2/O1CN01b.png","detail_url":"//detail.tmall.com/item.htm?id\u003d587748654533","view_sales":"1.2万+人付款","nick":"旗舰店"}
]}},"pager":{"status":"show","data":{"pageSize":44,"totalPage":100,"currentPage":1}}}};
    g_srp_loadCss();
</script>)";

// The same search drawn as HTML blocks. The address, cover and sales differ from the data, so the
// expected values show which source was read. The first cover's src is a sized .webp copy and the
// second's is a placeholder gif, and both expected covers are the data-src values. The second
// block has no deal-cnt, so its sales are 0. In the first title, the span, the &amp; and the
// leading newline are all gone in the expected name.
const char* const kSearchBlocks =
    R"(<div class="grid"><div class="item J_MouserOnverReq  " data-category="auctions" data-index="0"><div class="pic">
<a id="J_Itemlist_PLink_571575866125" class="pic-link" href="//detail.tmall.com/item.htm?id=571575866125&amp;ns=1" target="_blank">
<img id="J_Itemlist_Pic_571575866125" class="J_ItemPic img" src="//g-search2.alicdn.com/img/bao/uploaded/i4/1/a.jpg_180x180.jpg_.webp" data-src="//g-search2.alicdn.com/img/bao/uploaded/i4/1/a.jpg" alt="夏季"></a></div>
<div class="deal-cnt">51601人付款</div><div class="title"><a id="J_Itemlist_TLink_571575866125" href="//detail.tmall.com/item.htm?id=571575866125">
夏季 <span class=H>连衣裙</span> &amp; 配饰</a></div></div>
<div class="item J_MouserOnverReq  " data-category="auctions" data-index="1"><div class="pic">
<a id="J_Itemlist_PLink_6001" href="//item.taobao.com/item.htm?id=6001"><img id="J_Itemlist_Pic_6001" src="//g.alicdn.com/s.gif" data-src="//g-search1.alicdn.com/img/bao/uploaded/i4/6001.jpg"></a></div>
<div class="title"><a id="J_Itemlist_TLink_6001" href="//item.taobao.com/item.htm?id=6001">推广宝贝</a></div></div></div>)";

} // namespace

TEST(ListReaders, TaobaoSearchDataAndBlocks) {
    const QUrl https(QStringLiteral("https://s.taobao.com/search?q=a"));
    ListedPage data;
    // The data reader gets an https page address, so each protocol-relative address comes back
    // with https. The #detail fragment and the decoded & stay in the address.
    ASSERT_TRUE(ReadTaobaoSearchData(QString::fromUtf8(kSearchData), https, data));
    ExpectItems(data,
                {{"夏季 连衣裙 A&B", "https://item.taobao.com/item.htm?id=571575866125&ns=1#detail",
                  "https://g-search3.alicdn.com/img/bao/uploaded/i4/i1/1/O1CN01a.jpg", 11623},
                 {"天猫款", "https://detail.tmall.com/item.htm?id=587748654533", "https://g-search1.alicdn.com/img/bao/uploaded/i4/2/O1CN01b.png", 12000}},
                "data");
    EXPECT_EQ(data.pageSize, 44);
    EXPECT_EQ(data.lastPage, 100);

    // The drawn blocks win: the advertised item is there too; a lazy cover's placeholder is passed by.
    ListedPage blocks;
    const QString both = QString::fromUtf8(kSearchData) + QString::fromUtf8(kSearchBlocks);
    // The blocks reader gets an http page address, and the expected addresses and covers switch to
    // http accordingly. The page count of 100 still comes from the script in the same text.
    ASSERT_TRUE(ReadTaobaoSearchBlocks(both, QUrl(QStringLiteral("http://s.taobao.com/search?q=a")), blocks));
    ExpectItems(blocks,
                {{"夏季 连衣裙 & 配饰", "http://detail.tmall.com/item.htm?id=571575866125&ns=1", "http://g-search2.alicdn.com/img/bao/uploaded/i4/1/a.jpg", 51601},
                 {"推广宝贝", "http://item.taobao.com/item.htm?id=6001", "http://g-search1.alicdn.com/img/bao/uploaded/i4/6001.jpg", 0}},
                "blocks");
    EXPECT_EQ(blocks.lastPage, 100);
    ListedPage none;
    // Script data without drawn blocks makes the blocks reader fail, and a config without the item
    // list makes the data reader fail.
    EXPECT_FALSE(ReadTaobaoSearchBlocks(QString::fromUtf8(kSearchData), https, none));
    EXPECT_FALSE(ReadTaobaoSearchData(QStringLiteral("<script>g_page_config = {\"mods\":{}};</script>"), https, none));
}

TEST(ListReaders, TmallSearch) {
    const QString page = QString::fromUtf8(
        R"(<div id="J_ItemList"><div class="product  " data-id="587748654533" data-atp="x"><div class="productImg-wrap">
<a href="//detail.tmall.com/item.htm?id=587748654533&skuId=4&user_id=9" class="productImg" target="_blank"><img  src=  "//img.alicdn.com/bao/uploaded/i1/a.jpg_b.jpg" /></a></div>
<p class="productTitle"><a href="//detail.tmall.com/item.htm?id=587748654533" title="羊毛 大衣 &quot;新&quot;" >羊毛 <span class=H>大衣</span></a></p>
<p class="productStatus"><span>月成交 <em>95笔</em></span></p></div>
<div class="product  " data-id="2"><a href="//detail.tmall.com/item.htm?id=2" class="productImg"><img  data-ks-lazyload=  "//img.alicdn.com/bao/uploaded/i2/b.png" src="//assets.alicdn.com/s.gif" /></a>
<p class="productTitle"><a href="#" title="围巾">围巾</a></p></div></div>
<a href="?s=60&q=%B4%F3%D2%C2&sort=s" class="ui-page-next">下一页&gt;&gt;</a>)");
    ListedPage read;
    // The first product's image link carries skuId and user_id, and that link, not the shorter
    // title link, is the expected address. Its cover has a size suffix after .jpg, which is cut.
    // Its name is the title attribute with &quot; decoded, not the link text. The second product
    // has a lazy-load cover beside a placeholder src and a title link of "#", so its address also
    // comes from the image link. "月成交 95笔" gives 95 sales.
    ASSERT_TRUE(ReadTmallSearch(page, QUrl(QStringLiteral("http://list.tmall.com/search_product.htm?q=%B4%F3%D2%C2")), read));
    ExpectItems(read,
                {{"羊毛 大衣 \"新\"", "http://detail.tmall.com/item.htm?id=587748654533&skuId=4&user_id=9", "http://img.alicdn.com/bao/uploaded/i1/a.jpg", 95},
                 {"围巾", "http://detail.tmall.com/item.htm?id=2", "http://img.alicdn.com/bao/uploaded/i2/b.png", 0}},
                "tmall");
    // The next link holds only a query. Resolved against the search address, it keeps that path
    // and takes the link's query, with its percent escapes untouched.
    EXPECT_EQ(read.nextAddress, QStringLiteral("http://list.tmall.com/search_product.htm?s=60&q=%B4%F3%D2%C2&sort=s"));
    ListedPage last;
    // With the next link's class changed, the page reads as the last one and nextAddress stays
    // empty. The read still succeeds with an empty base address.
    ASSERT_TRUE(ReadTmallSearch(QString(page).replace(QStringLiteral("ui-page-next"), QStringLiteral("ui-page-end")), QUrl(), last));
    EXPECT_TRUE(last.nextAddress.isEmpty());
}

TEST(ListReaders, OfferSearchNamesOffersNotAdvertisingLinks) {
    const QString page = QString::fromUtf8(
        R"(<div class="smart_ui_offer offer_item"><a href="https://dj.1688.com/ci_bb?a=1&e=Xc9"><img src="https://cbu01.alicdn.com/img/ibank/O1CN01x.220x220.jpg"></a></div>
<script>var pageConfig = {"listOffer":[{"offerid":623950117812,"title":"<font color=red>女装</font> 批发","imgUrl":"https://cbu01.alicdn.com/img/ibank/O1CN01x.220x220.jpg","eurl":"https://dj.1688.com/ci_bb?a=1"},
{"offerid":"7","title":"T恤","imgUrl":"//cbu01.alicdn.com/img/ibank/2.jpg"}]};</script>)");
    ListedPage read;
    // The first block is an advertising link, and no item comes from it. The expected items come
    // only from listOffer in the script. Their addresses are built from offerid as
    // detail.1688.com/offer/<id>.html, whether the id is a JSON number or a string, and eurl is
    // not used. The ".220x220" size part of the cover is dropped, the font tags leave the title,
    // and the second cover gets https. Neither offer shows sales, so both read 0.
    ASSERT_TRUE(ReadOfferSearch(page, QUrl(QStringLiteral("https://p4psearch.1688.com/page.html?keywords=a")), read));
    ExpectItems(read,
                {{"女装 批发", "https://detail.1688.com/offer/623950117812.html", "https://cbu01.alicdn.com/img/ibank/O1CN01x.jpg", 0},
                 {"T恤", "https://detail.1688.com/offer/7.html", "https://cbu01.alicdn.com/img/ibank/2.jpg", 0}},
                "1688");
}

TEST(ListReaders, ShopDataFromTheScriptContext) {
    const QString page = QString::fromUtf8(
        R"(<div id="root"></div>
<script type="application/json" data-vantrel-context>[{"name":"x","value":{"api":"mtop.other"}},{"name":"__shopItems","value":{"api":"mtop.taobao.shop.simple.item.fetch","data":{"totalCnt":55,"page":2,"pageSize":30,"data":[{"itemId":101,"title":"新款 \u003cb\u003e包\u003c/b\u003e","image":"https://gw.alicdn.com/imgextra/O1CN01a_!!3965497462.jpg","itemUrl":"https://item.taobao.com/item.htm?id=101","discountPrice":9,"vagueSold365":"300+"}]}}}]</script>)");
    ListedPage read;
    ASSERT_TRUE(ReadShopData(page, QUrl(QStringLiteral("https://shop1.taobao.com/category.htm?pageNo=2")), read));
    ExpectItems(read, {{"新款 包", "https://item.taobao.com/item.htm?id=101", "https://gw.alicdn.com/imgextra/O1CN01a_!!3965497462.jpg", 300}}, "shop");
    // 2 agrees both with the reported page and with 55 items at 30 a page.
    EXPECT_EQ(read.lastPage, 2);
    EXPECT_EQ(read.pageSize, 30);
}

TEST(ListReaders, RenderedCardsWithoutClassNames) {
    // Hashed class names, a header and a recommendation module with item links, a title link
    // without a picture, the same item twice.
    const QString page = QString::fromUtf8(
        R"(<html><body><div class="Header--h--A1"><a href="//item.taobao.com/item.htm?id=900"><img src="//img.alicdn.com/h.jpg"></a></div>
<div class="Content--contentInner--QVTcU0M">
 <a class="Card--doubleCardWrapper--L2XFE73" href="//item.taobao.com/item.htm?id=1&amp;ns=1"><div><img class="MainPic--mainPic--rcLNaCv" src="//g-search1.alicdn.com/img/1.jpg_460x460q90.jpg_.webp"></div>
  <div class="Title--title--jCOPvpf"><span>春装 <span style="color:#f40">外套</span></span></div><span class="Price--realSales--FhTZc7U">2万+人付款</span></a>
 <div class="Card--x"><a href="//detail.tmall.com/item.htm?spm=a&id=2"><img alt="图名" src="//img.alicdn.com/2.png"></a><a href="//detail.tmall.com/item.htm?id=2">图名</a></div>
 <div class="Card--x"><a title="标题属性" href="https://detail.1688.com/offer/3.html"><img data-src="//cbu01.alicdn.com/3.jpg" src="data:image/gif;base64,R0"></a></div>
 <div class="Card--x"><a href="//item.taobao.com/item.htm?id=1"><img src="//img.alicdn.com/1b.jpg"></a></div>
</div>
<div class="Recommend--box"><a href="//item.taobao.com/item.htm?id=990"><img src="//img.alicdn.com/r.jpg"></a><a href="//item.taobao.com/item.htm?id=991"><img src="//img.alicdn.com/r2.jpg"></a></div>
<script>var s = '<a href="//item.taobao.com/item.htm?id=77"><img src="x.jpg"></a>';</script>
</body></html>)");
    ListedPage read;
    // The first card takes its name from the flattened text of its title element, its cover from
    // the image with the "_460x460q90.jpg_.webp" tail cut, and its sales from "2万+人付款" as 20000.
    // The second card's address is its first link, spm included, and 图名 is both that image's alt
    // and the second link's text. The third card has no text, so its name is the link's title
    // attribute and its cover is data-src, with the data: src passed by. The fourth card repeats
    // item id 1 and adds nothing. The header, the recommendation box and the link inside the
    // script string yield no items.
    ASSERT_TRUE(ReadRenderedCards(page, QUrl(QStringLiteral("https://s.taobao.com/search?q=a")), read));
    ExpectItems(read,
                {{"春装 外套", "https://item.taobao.com/item.htm?id=1&ns=1", "https://g-search1.alicdn.com/img/1.jpg", 20000},
                 {"图名", "https://detail.tmall.com/item.htm?spm=a&id=2", "https://img.alicdn.com/2.png", 0},
                 {"标题属性", "https://detail.1688.com/offer/3.html", "https://cbu01.alicdn.com/3.jpg", 0}},
                "cards");
    // A short last page is found where the first page had its list, not in the larger module.
    const QString lastPage = QString(page).replace(QRegularExpression(QStringLiteral(" <div class=\"Card--x\">.*</div>\n</div>"),
                                                                      QRegularExpression::DotMatchesEverythingOption),
                                                   QStringLiteral("</div>"));
    ListedPage last;
    // areaHint from the first read is handed on, so this read looks where the first page's list
    // stood. The regex above has left only the first card in that area: the three Card--x blocks
    // and the area's close were replaced by one close. The recommendation box still holds two item
    // links.
    last.areaHint = read.areaHint;
    ASSERT_TRUE(ReadRenderedCards(lastPage, QUrl(QStringLiteral("https://s.taobao.com/search?q=a")), last));
    ASSERT_EQ(last.items.size(), 1);
    EXPECT_EQ(last.items[0].name, QStringLiteral("春装 外套"));
    // A page past the last: no results where the list stood, only the module beside it; none read.
    const QString pastTheEnd = QString(page).replace(QRegularExpression(QStringLiteral("<div class=\"Content--contentInner.*?\n</div>\n"),
                                                                        QRegularExpression::DotMatchesEverythingOption),
                                                     QStringLiteral("<div class=\"Content--contentInner--QVTcU0M\"></div>\n"));
    ListedPage past;
    // Here the list area is empty and only the recommendation box has item links. With the hint,
    // the read fails rather than returning the box's two items.
    past.areaHint = read.areaHint;
    EXPECT_FALSE(ReadRenderedCards(pastTheEnd, QUrl(QStringLiteral("https://s.taobao.com/search?q=a")), past));
}

TEST(ListReaders, RecommendationModulesAndSalesOfRenderedCards) {
    // One result, beside it a module of three under its heading, and header links: the module is no
    // list. The Tmall row shows its sales as a bare number in its sales element; another as 月成交.
    const QString page = QString::fromUtf8(
        R"(<html><body><div id="root"><div class="content--C1"><a class="card--h1" href="//detail.tmall.com/item.htm?id=5&ns=1"><img src="//g-search3.alicdn.com/img/5.jpg">
<div class="title--t1">春装 大衣</div><div class="price--p1"><span class="realSales--XZ1">230</span></div></a>
<a class="card--h1" href="//item.taobao.com/item.htm?id=6"><img src="//g-search3.alicdn.com/img/6.jpg"><div class="title--t1">春装 风衣</div><span>月成交 95笔</span></a></div>
<div class="box--R1"><h3>猜你喜欢</h3><a href="//item.taobao.com/item.htm?id=990"><img src="//img.alicdn.com/r.jpg"></a>
<a href="//item.taobao.com/item.htm?id=991"><img src="//img.alicdn.com/r2.jpg"></a><a href="//item.taobao.com/item.htm?id=992"><img src="//img.alicdn.com/r3.jpg"></a></div>
<div class="box--K2"><div class="head--x"><span>看了又看</span></div><ul><li><a href="//item.taobao.com/item.htm?id=993"><img src="//img.alicdn.com/r4.jpg"></a></li></ul></div>
</div></body></html>)");
    ListedPage read;
    // Both cards in the content area are read. No item comes from the two boxes whose headings
    // come before their links, though the first box holds three. The first card's sales are the
    // bare 230 in its realSales span, and the second's are the number in "月成交 95笔".
    ASSERT_TRUE(ReadRenderedCards(page, QUrl(QStringLiteral("https://s.taobao.com/search?q=a")), read));
    ExpectItems(read,
                {{"春装 大衣", "https://detail.tmall.com/item.htm?id=5&ns=1", "https://g-search3.alicdn.com/img/5.jpg", 230},
                 {"春装 风衣", "https://item.taobao.com/item.htm?id=6", "https://g-search3.alicdn.com/img/6.jpg", 95}},
                "recommendations");
}

// The search of 2026: the search service's answers the page received, as the rendered document
// carries them. Paid entries at their item's page, entries without an item_id left out, each item
// once, highlights gone; an answer for another page is not this page's.
TEST(ListReaders, SearchAnswers) {
    // mainInfo gives the page, size and page count as strings. In itemsArray, the survey and query
    // cards have no item_id and are skipped. 712 is a paid entry whose click address becomes
    // item.taobao.com/item.htm?id=712, with its item_id a JSON number. The second 711 is a repeat
    // and is dropped. "10万+人付款" reads as 100000 and "300+人付款" as 300. The highlight span leaves
    // "春装外套 女", with no blank added.
    const QString answer = QString::fromUtf8(R"({"api":"mtop.relationrecommend.wirelessrecommend.recommend","data":{
"mainInfo":{"page":"2","pageSize":"50","totalPage":"3","totalResults":"120"},"itemsArray":[
{"item_id":"711","title":"春装<span class=H>外套</span> 女","pic_path":"https://g-search2.alicdn.com/img/bao/uploaded/i4/i4/1/O1CN01a!!0-item_pic.jpg","auctionURL":"//detail.tmall.com/item.htm?id=711&ns=1&abbucket=6&xxc=taobaoSearch&mi_id=x","realSales":"10万+人付款","nick":"甲","priceShow":{"price":"99"}},
{"customCardType":"survey","title":"您对搜索结果满意吗"},
{"item_id":712,"title":"春装 广告款","pic_path":"https://g.search.alicdn.com/img/bao/uploaded/i4/p4p/712.jpg","auctionURL":"http://click.simba.taobao.com/cc_im?p=a&s=1&k=1&e=Zx","isP4p":"true","realSales":"300+人付款"},
{"item_id":"713","title":"春装 三","pic_path":"//g-search2.alicdn.com/img/713.jpg","auctionURL":"//item.taobao.com/item.htm?id=713&ns=1","realSales":"45人付款"},
{"item_id":"711","title":"重复","auctionURL":"//detail.tmall.com/item.htm?id=711"},
{"customCardType":"recommendQuery","queries":["春装 新款"]}]},"ret":["SUCCESS::调用成功"],"v":"2.0"})");
    // The same answer, marked as page 1 and with 611 in place of 711. It comes first in the
    // context, and since the page address asks for page=2, none of its items may appear.
    const QString otherPage = QString(answer).replace(QStringLiteral("\"page\":\"2\""), QStringLiteral("\"page\":\"1\""))
                                  .replace(QStringLiteral("\"711\""), QStringLiteral("\"611\""));
    const QString page = QStringLiteral("<html><body><div id=\"root\"></div></body></html>\n<script type=\"application/json\" data-vantrel-context>[") +
                         QStringLiteral("{\"name\":\"__vantrelAnswers\",\"value\":") + otherPage + QStringLiteral("},") +
                         QStringLiteral("{\"name\":\"__vantrelAnswers\",\"value\":") + answer + QStringLiteral("}]</script>");
    ListedPage read;
    ASSERT_TRUE(ReadSearchAnswers(page, QUrl(QStringLiteral("https://s.taobao.com/search?q=%E6%98%A5%E8%A3%85&page=2")), read));
    ExpectItems(read,
                {{"春装外套 女", "https://detail.tmall.com/item.htm?id=711&ns=1&abbucket=6&xxc=taobaoSearch&mi_id=x",
                  "https://g-search2.alicdn.com/img/bao/uploaded/i4/i4/1/O1CN01a!!0-item_pic.jpg", 100000},
                 {"春装 广告款", "https://item.taobao.com/item.htm?id=712", "https://g.search.alicdn.com/img/bao/uploaded/i4/p4p/712.jpg", 300},
                 {"春装 三", "https://item.taobao.com/item.htm?id=713&ns=1", "https://g-search2.alicdn.com/img/713.jpg", 45}},
                "answers");
    EXPECT_EQ(read.lastPage, 3);
    // No answer with goods: not this reader's page.
    ListedPage none;
    // A page with no context script and no answers makes the reader fail.
    EXPECT_FALSE(ReadSearchAnswers(QStringLiteral("<html><body>加载中</body></html>"), QUrl(QStringLiteral("https://s.taobao.com/search?q=a")), none));
}

TEST(ListReaders, PagingAddresses) {
    // n is the page wanted, counting from 1, and previous is the page read before it. For
    // StartOffset, s = (n − 1) × pageSize. Page 3 at 44 a page gives s=88, which is appended. Page
    // 2 at 60 gives 60, written over the s=44 already in the query, which keeps its place before
    // cat. NextLink returns previous.nextAddress as it stands, even its http scheme. BeginPage
    // appends beginPage=n. PageKey replaces or appends pageNo, or page on the search address, and
    // a shop's home ("/" or index.htm) becomes category.htm?search=y&pageNo=n.
    const ListedPage none;
    ListedPage linked;
    linked.nextAddress = QStringLiteral("http://list.tmall.com/search_product.htm?s=60");
    struct Case {
        const char* address;
        ListPaging paging;
        int n;
        int pageSize;
        const ListedPage& previous;
        const char* expected;
    } cases[] = {
        {"https://s.taobao.com/search?q=a", ListPaging::StartOffset, 3, 44, none, "https://s.taobao.com/search?q=a&s=88"},
        {"https://s.taobao.com/list?q=a&s=44&cat=1", ListPaging::StartOffset, 2, 60, none, "https://s.taobao.com/list?q=a&s=60&cat=1"},
        {"https://list.tmall.com/search_product.htm?q=a", ListPaging::NextLink, 2, 0, linked, "http://list.tmall.com/search_product.htm?s=60"},
        {"https://p4psearch.1688.com/page.html?keywords=a", ListPaging::BeginPage, 2, 0, none, "https://p4psearch.1688.com/page.html?keywords=a&beginPage=2"},
        {"https://shop1.taobao.com/category.htm?search=y&pageNo=1", ListPaging::PageKey, 2, 0, none, "https://shop1.taobao.com/category.htm?search=y&pageNo=2"},
        {"https://x.tmall.com/search.htm", ListPaging::PageKey, 4, 0, none, "https://x.tmall.com/search.htm?pageNo=4"},
        {"https://s.taobao.com/search?q=a", ListPaging::PageKey, 2, 0, none, "https://s.taobao.com/search?q=a&page=2"},
        // A shop's home goes on with the shop's category list.
        {"http://today.taobao.com/", ListPaging::PageKey, 2, 0, none, "http://today.taobao.com/category.htm?search=y&pageNo=2"},
        {"https://x.tmall.com/index.htm", ListPaging::PageKey, 3, 0, none, "https://x.tmall.com/category.htm?search=y&pageNo=3"},
    };
    // previous is a reference member bound to none or linked, which live until the loop ends.
    for (const Case& c : cases)
        EXPECT_EQ(LaterPageAddress(QString::fromUtf8(c.address), c.paging, c.n, c.previous, c.pageSize), QString::fromUtf8(c.expected)) << c.address;
}

TEST(PastedAddresses, FormsUsersPaste) {
    // From a share text, only the address is taken. It ends at the blank after it, and the
    // brackets and words around it stay out.
    EXPECT_EQ(AddressesInText(QStringLiteral("【淘宝】限时特惠 https://m.tb.cn/h.5Xy7Ab?tk=Qw1e 「宝贝名」 点击链接直接打开")),
              QStringList{QStringLiteral("https://m.tb.cn/h.5Xy7Ab?tk=Qw1e")});
    // Addresses split at line ends, CRLF and runs of blanks. Bare hosts and scheme-less paths are
    // kept as written, and the full-width comma after the last address is not part of it.
    EXPECT_EQ(AddressesInText(QStringLiteral("http://a.taobao.com/\nweird-shop.taobao.com  item.taobao.com/item.htm?id=1\r\nhttps://s.taobao.com/search?q=连衣裙，")),
              QStringList({QStringLiteral("http://a.taobao.com/"), QStringLiteral("weird-shop.taobao.com"),
                           QStringLiteral("item.taobao.com/item.htm?id=1"), QStringLiteral("https://s.taobao.com/search?q=连衣裙")}));
    // A number with a dot, such as 1.5, is no address.
    EXPECT_TRUE(AddressesInText(QStringLiteral("淘宝 店铺 1.5 元")).isEmpty());
    // The words of a share text are no addresses; a "www." address and a scheme's are.
    EXPECT_EQ(AddressesInText(QStringLiteral("【淘宝】http://item.taobao.com/item.htm?id=91001 「2024新款Nike.Air跑鞋」 www.example.org/a e.tb.cn/h.1")),
              QStringList({QStringLiteral("http://item.taobao.com/item.htm?id=91001"), QStringLiteral("www.example.org/a"),
                           QStringLiteral("e.tb.cn/h.1")}));

    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"weird-shop.taobao.com", "https://weird-shop.taobao.com"},
        {"http://dl.taobao.com/#top", "http://dl.taobao.com/#top"},
        {"h5.m.taobao.com/awp/core/detail.htm?id=12&spm=1", "https://item.taobao.com/item.htm?id=12"},
        {"http://a.m.taobao.com/i34.htm?sid=1", "http://item.taobao.com/item.htm?id=34"},
        {"https://m.intl.taobao.com/detail/detail.html?id=56", "https://item.taobao.com/item.htm?id=56"},
        {"https://detail.m.tmall.com/item.htm?id=78&skuId=1", "https://detail.tmall.com/item.htm?id=78"},
        {"m.1688.com/offer/90.html?spm=1", "https://detail.1688.com/offer/90.html"},
    };
    // A bare host gets https, and a fragment stays. Mobile and international item pages become the
    // item page with only id kept. The id comes from the query or, as with i34.htm, from the path,
    // and the input's scheme is kept, or https is used when there is none. The mobile Tmall page
    // loses skuId, and a mobile offer page loses its query.
    for (const Case& c : cases)
        EXPECT_EQ(NormalizedAddress(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;

    // A short link is recognised with or without a scheme.
    EXPECT_TRUE(IsShortLink(QStringLiteral("m.tb.cn/h.5Xy")));
    EXPECT_TRUE(IsShortLink(QStringLiteral("https://e.tb.cn/h.5Xy")));
    EXPECT_FALSE(IsShortLink(QStringLiteral("https://item.taobao.com/")));
    // When the address given is already an item page, no page text is needed, and only id stays of
    // its query.
    EXPECT_EQ(ShortLinkTarget(QStringLiteral("https://item.taobao.com/item.htm?ut_sk=1&id=42&sourceType=item"), QString()),
              QStringLiteral("https://item.taobao.com/item.htm?id=42"));
    // Otherwise the target is found in the fetched text: the script's address, with &amp; decoded,
    // is turned into the item page.
    EXPECT_EQ(ShortLinkTarget(QStringLiteral("https://m.tb.cn/h.5Xy"), QStringLiteral("<script>var url = 'https://h5.m.taobao.com/awp/core/detail.htm?id=43&amp;a=1';</script>")),
              QStringLiteral("https://item.taobao.com/item.htm?id=43"));
    // Text with no address in it gives an empty string.
    EXPECT_EQ(ShortLinkTarget(QStringLiteral("https://m.tb.cn/h.5Xy"), QStringLiteral("<html>gone</html>")), QString());

    // The /list path is a later list kind, while s.taobao.com/search is not.
    EXPECT_EQ(LaterListKindOf(QStringLiteral("https://s.taobao.com/list?q=a&cat=1")), LaterListKind::TaobaoList);
    EXPECT_EQ(LaterListKindOf(QStringLiteral("https://p4psearch.1688.com/page.html?keywords=a")), LaterListKind::OfferSearch);
    EXPECT_EQ(LaterListKindOf(QStringLiteral("https://s.1688.com/selloffer/offer_search.htm?keywords=a")), LaterListKind::OfferSearch);
    EXPECT_EQ(LaterListKindOf(QStringLiteral("https://s.taobao.com/search?q=a")), LaterListKind::None);

    // The Tmall query is GBK percent-encoded and must be decoded as GBK. The Taobao query is UTF-8
    // with + for a blank, and the 1688 keywords arrive unencoded. An address without a query gives
    // an empty string.
    QStringEncoder gbk("GBK");
    const QByteArray gbkWords = QByteArray(gbk.encode(QStringLiteral("大衣"))).toPercentEncoding();
    EXPECT_EQ(SearchWords(QStringLiteral("https://list.tmall.com/search_product.htm?q=") + QString::fromLatin1(gbkWords)), QStringLiteral("大衣"));
    EXPECT_EQ(SearchWords(QStringLiteral("https://s.taobao.com/search?q=%E8%BF%9E%E8%A1%A3%E8%A3%99+a&s=44")), QStringLiteral("连衣裙 a"));
    EXPECT_EQ(SearchWords(QStringLiteral("https://p4psearch.1688.com/page.html?keywords=T恤")), QStringLiteral("T恤"));
    EXPECT_EQ(SearchWords(QStringLiteral("https://shop1.taobao.com/")), QString());
}
