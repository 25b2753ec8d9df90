/*
 * Walks a list of the later layouts page by page. ReaderOf picks the first reader of the table
 * that reads the first page, and that reader's paging decides each further address. AddItems turns
 * every item address not seen before into an album. The set of seen addresses lives across the
 * whole walk. The walk ends when a page adds nothing new, passes the last page the first page
 * stated, has no next address, fails to fetch, is read as the list's end, or the user asks it to
 * stop. A page that neither reader knows is written to log.err and reported.
 */
#include "LaterListWalk.h"

#include "albums/AlbumList.h"
#include "session/RunReport.h"
#include "session/VantrelState.h"
#include "session/WindowPort.h"
#include "text/FileNames.h"
#include "text/Translate.h"

#include <QSet>

namespace {

// The step of StartOffset paging, used only when LaterPageAddress is given no positive first-page
// size.
constexpr int kUsualSearchPageSize = 44;

const ListReader* ReaderOf(const ListContext& context, const QString& page, const QUrl& address, ListedPage& read) {
    for (const ListReader& reader : LaterListReaders()) {
        // Readers of rendered documents are skipped unless this context's pages come rendered.
        if (reader.renderedOnly && !context.render)
            continue;
        // Reset before each try, so that items a rejected reader left in it never reach the next
        // reader.
        read = ListedPage();
        if (reader.read(page, address, read))
            return &reader;
    }
    return nullptr;
}

// Adds the page's albums not seen before; false when the user asked the fetch to stop.
bool AddItems(ListContext& context, const ListedPage& read, QSet<QString>& seen, int& added) {
    added = 0;
    for (const ListedItem& item : read.items) {
        // A duplicate is not counted in added. A page whose items were all seen before thus gives
        // 0, and that ends the walk.
        if (seen.contains(item.address))
            continue;
        seen.insert(item.address);
        ++added;
        ST_PERLISTRECORD album;
        album.strName = item.name;
        album.strAddress = item.address;
        album.strCoverAddress = item.cover;
        album.nSales = item.sales;
        // A stop request ends the walk at once, even in the middle of a page.
        if (AddAndShowAlbum(context, album))
            return false;
    }
    return true;
}

// The page key of an address: "pageNo" on a shop's pages, "page" on searches.
QString PageKey(const QString& listAddress) {
    // An address that already pages by "pageNo=" keeps that key whatever its host.
    if (listAddress.contains(QStringLiteral("pageNo=")))
        return QStringLiteral("pageNo");
    const QUrl url(listAddress);
    const bool shopPage = url.path().endsWith(QStringLiteral("category.htm")) || url.path().endsWith(QStringLiteral("search.htm")) ||
                          url.path().contains(QStringLiteral("/category-"));
    return shopPage && url.host() != QLatin1String("s.taobao.com") ? QStringLiteral("pageNo") : QStringLiteral("page");
}

// Whether the address is a shop's home page ("http://shop1.taobao.com/", "https://x.tmall.com/index.htm"):
// it shows a few items, and the shop's whole list is its category page.
bool IsShopHome(const QUrl& url) {
    static const QStringList kNotShops = {"s", "www", "item", "detail", "list", "login", "m", "h5", "market", "click", "world"};
    const QStringList labels = url.host().toLower().split(u'.');
    const bool shopHost = labels.size() == 3 && (labels[1] == u"taobao" || labels[1] == u"tmall") && labels[2] == u"com" &&
                          !kNotShops.contains(labels[0]);
    const QString path = url.path();
    return shopHost && (path.isEmpty() || path == u"/" || path == u"/index.htm");
}

// A later page of the list that no reader knows: the layout outcome, the albums found so far kept.
// Said at once: the first page gave albums, so no later try takes this one's place.
void ReportUnknownListPage(ListContext& context, const QString& page) {
    context.state.Report->UnknownLayout();
    WriteDiagnosticFile(context, QStringLiteral("log.err"), page);
    context.port.MessageBox(Ui::tr("获取信息出错,请将程序目录下的log.err文件发给作者,以便修改") + PersonalDataNote(), QString(),
                            MessageButtons::Ok);
}

} // namespace

// The fragment is cut off first and put back after the query. For example, "a?x=1&page=2#t" with
// key page and value 3 gives "a?x=1&page=3#t".
QString WithQueryValue(const QString& address, const QString& key, const QString& value) {
    QString base = address;
    QString fragment;
    const qsizetype hash = base.indexOf(u'#');
    if (hash >= 0) {
        fragment = base.mid(hash);
        base.truncate(hash);
    }
    const qsizetype question = base.indexOf(u'?');
    if (question < 0)
        return base + u'?' + key + u'=' + value + fragment;
    QStringList pairs = base.mid(question + 1).split(u'&');
    bool replaced = false;
    for (QString& pair : pairs) {
        // Every pair with the key is replaced, a bare "page" without "=" too.
        if (pair == key || pair.startsWith(key + u'=')) {
            pair = key + u'=' + value;
            replaced = true;
        }
    }
    if (!replaced)
        pairs << key + u'=' + value;
    // This drops the empty pairs that "a?" or "a?x=1&&y=2" split into. "a?" with k and v gives
    // "a?k=v".
    pairs.removeAll(QString());
    return base.left(question + 1) + pairs.join(u'&') + fragment;
}

QString LaterPageAddress(const QString& listAddress, ListPaging paging, int n, const ListedPage& previous,
                         int firstPageSize) {
    switch (paging) {
    case ListPaging::StartOffset: {
        const int size = firstPageSize > 0 ? firstPageSize : kUsualSearchPageSize;
        // Page n starts after n − 1 full pages. With 44 items a page, page 3 is s=88. The product
        // is taken in 64 bits.
        return WithQueryValue(listAddress, QStringLiteral("s"), QString::number(qint64(size) * (n - 1)));
    }
    case ListPaging::NextLink:
        // The last page has no next link, and the empty address this gives ends the walk.
        return previous.nextAddress;
    case ListPaging::BeginPage:
        return WithQueryValue(listAddress, QStringLiteral("beginPage"), QString::number(n));
    case ListPaging::PageKey: {
        // A shop's home has no pages of its own: the shop's category list goes on from it.
        const QUrl url(listAddress);
        if (IsShopHome(url))
            return url.scheme() + QStringLiteral("://") + url.host() + QStringLiteral("/category.htm?search=y&pageNo=") + QString::number(n);
        return WithQueryValue(listAddress, PageKey(listAddress), QString::number(n));
    }
    }
    // Reached for no listed paging; the empty address ends the walk.
    return QString();
}

bool WalkLaterList(ListContext& context, const QString& listAddress, const QString& firstPage) {
    ListedPage read;
    const ListReader* reader = ReaderOf(context, firstPage, QUrl(listAddress), read);
    if (!reader)
        return false;
    // Both values come from the first page alone. The page size falls back to the number of items
    // the first page listed.
    const int lastPage = read.lastPage;
    const int pageSize = read.pageSize > 0 ? read.pageSize : int(read.items.size());
    QSet<QString> seen;
    int added = 0;
    // AddItems runs as the loop's condition, so each page's albums are added before the next page
    // is fetched. n starts at 2 because the first page is already read.
    for (int n = 2; AddItems(context, read, seen, added); ++n) {
        // With lastPage 5, pages 2 to 5 are fetched. At n = 6, after page 5's items are added, the
        // walk stops.
        if (added == 0 || (lastPage > 0 && n > lastPage))
            break;
        const QString address = LaterPageAddress(listAddress, reader->paging, n, read, pageSize);
        if (address.isEmpty())
            break;
        ST_HTTPREQUEST request = PageRequest();
        ST_HTTPRESPONSE response;
        request.strUrl = address;
        QString page;
        if (!FetchPage(context, request, response, page, kLaterPageDecoding) || page.isEmpty())
            break;
        // areaHint is handed on to the reader of the next page, so it looks for a short last page
        // in the same place.
        const QString areaHint = read.areaHint;
        read = ListedPage();
        read.areaHint = areaHint;
        if (reader->read(page, QUrl(address), read))
            continue;
        // The reader knows this layout but finds no item on it, so the list has ended; no other
        // reader is tried.
        if (read.endOfList)
            break;
        // A page of another shape: another reader may know it; else it is no list page we know.
        const ListReader* other = ReaderOf(context, page, QUrl(address), read);
        if (!other) {
            ReportUnknownListPage(context, page);
            break;
        }
        // From here on the new reader reads and pages the list. The stated last page and page size
        // of the first page still apply.
        reader = other;
    }
    // True once the first page gave albums, whatever became of the later pages.
    return true;
}

bool WalkLaterList(ListContext& context, const QString& listAddress) {
    ST_HTTPREQUEST request = PageRequest();
    ST_HTTPRESPONSE response;
    request.strUrl = listAddress;
    QString page;
    // An empty first page counts as a failed fetch.
    if (!FetchPage(context, request, response, page, kLaterPageDecoding) || page.isEmpty())
        return false;
    return WalkLaterList(context, listAddress, page);
}

void ParseLaterList(const QString& listAddress, ListContext& context) {
    QString name = context.searchWords;
    // The search words become a file name. kTimeNameFallback applies when nothing usable is left.
    CleanFileName(name, kTimeNameFallback, true);
    {
        // The folder name is shared state, so it is written under the state's TextLock.
        const std::lock_guard<std::mutex> lock(context.state.TextLock);
        context.state.ListFolderName = name;
    }
    WalkLaterList(context, listAddress);
}
