// The list pages of 2018 to now, each read by a reader of its own (market/readers/). The readers are
// tried in a fixed order where the parsers of the older list pages find nothing; the first that reads
// an album from a page reads the rest of the list too. A reader only reads the page it is given: the
// walk (LaterListWalk.h) fetches the pages.
#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <vector>

struct ListedItem {
    QString name;    // plain text, entities and highlight tags gone
    QString address; // the item or offer page, with the page's scheme when it had none
    QString cover;   // the cover picture at full size
    int sales = 0;
};

// How a layout addresses its next page.
enum class ListPaging {
    StartOffset, // "&s=" page size × (n − 1) (Taobao search and category lists)
    NextLink,    // the page's own next-page link (Tmall search)
    BeginPage,   // "&beginPage=n" (1688 search)
    PageKey,     // the address's own page key: "pageNo=" on shop pages, "page=" on searches
};

struct ListedPage {
    QList<ListedItem> items;
    int lastPage = 0;    // the last page the page states; 0 when it states none
    int pageSize = 0;    // items a page as the page states it; 0 when it states none
    QString nextAddress; // NextLink: the next page's address; empty on the last page
    // Where the list stood on the page (readers of rendered lists): given back to the reader with
    // the next page, so that a short last page is found in the same place.
    QString areaHint;
    // Set by a reader that knows the page's layout but finds no item on it: the list's end, not a
    // page of another shape.
    bool endOfList = false;
};

struct ListReader {
    const char* name;
    bool renderedOnly; // reads the rendered document (or its script context) only
    ListPaging paging;
    // Reads the page fetched from pageAddress; false when the page is not of its layout or lists
    // no item.
    bool (*read)(const QString& page, const QUrl& pageAddress, ListedPage& out);
};

// The readers in the order they are tried.
const std::vector<ListReader>& LaterListReaders();

// Helpers the readers share.
namespace list_reading {

// The address resolved against the page's address: a scheme-relative "//host/…" takes the page's
// scheme, a relative one the page's host; blanks at the ends go.
QString Resolved(const QString& address, const QUrl& pageAddress);

// A cover at full size, resolved against the page's address.
QString FullSizeCover(const QString& address, const QUrl& pageAddress);

// Text for a name: tags stripped, entities decoded, blanks folded and trimmed.
QString PlainText(const QString& html);

// A JSON value as text: a string as it is, a number in digits; empty otherwise.
QString ValueText(const QJsonValue& value);

// A sales text ("11623人付款", "1.2万+人付款", "月成交 95笔", "已售 300+"): its first number, 万 counted.
int SalesNumber(const QString& text);

// The value of an attribute inside one tag's text (blanks allowed around "="; " or ' quotes, or
// none); empty when absent.
QString Attribute(const QString& tag, const QString& name);

// The page cut into blocks: each from its start to the next one's (the last to the page's end).
QStringList Blocks(const QString& page, const QList<qsizetype>& starts);

// The full-size cover an img tag shows: the picture of its lazy-loading attribute, else of its src;
// empty when both are placeholders that lazy lists show before the real picture.
QString CoverPicture(const QString& imgTag, const QString& lazyAttribute, const QUrl& pageAddress);

} // namespace list_reading

// Each reader, for the table and its tests.
bool ReadTaobaoSearchBlocks(const QString& page, const QUrl& pageAddress, ListedPage& out);
bool ReadTaobaoSearchData(const QString& page, const QUrl& pageAddress, ListedPage& out);
bool ReadTmallSearch(const QString& page, const QUrl& pageAddress, ListedPage& out);
bool ReadOfferSearch(const QString& page, const QUrl& pageAddress, ListedPage& out);
bool ReadShopData(const QString& page, const QUrl& pageAddress, ListedPage& out);
bool ReadSearchAnswers(const QString& page, const QUrl& pageAddress, ListedPage& out);
bool ReadRenderedCards(const QString& page, const QUrl& pageAddress, ListedPage& out);
