/*
 * Reads the album list for the address box on a worker thread that PressGetAlbums starts.
 * FetchAlbumList reloads the settings and splits the box's text into addresses, then reads one
 * address, or several in turn, each through RunParser. RunParser follows short links, rewrites the
 * address into a list template and picks the later-list, offer-list or shop-list parser, reading
 * the page again rendered when a plain read adds nothing. VantrelState is shared with other
 * threads: it holds the album list, the stop request (ListFetchState 2), the list's folder names,
 * its page kind and its offer page text, and the texts are only touched under TextLock. At the end
 * an empty list gets one message, the status line gives the count, the address is remembered and
 * cookies are saved; a list of exactly one album is downloaded at once.
 */
#include "GetAlbums.h"

#include "session/WindowStates.h"
#include "http/CookieJar.h"
#include "market/ChangeSource.h"
#include "market/LaterListWalk.h"
#include "market/PageAnswers.h"
#include "commands/RunMessages.h"
#include "sites/PastedAddresses.h"
#include "session/ControlIds.h"
#include "session/VantrelState.h"
#include "session/WindowPort.h"
#include "sites/SiteTable.h"
#include "text/FileNames.h"
#include "text/StoredTexts.h"
#include "text/StringCtrl.h"
#include "text/Translate.h"

#include <QUrl>

void PressGetAlbums(VantrelState& state, WindowPort& port, const std::function<bool()>& startThread) {
    if (state.Ready != 1)
        return;
    // A press while a list is being read does not start another read; it asks the running one to
    // stop.
    if (state.ListFetchState != 0) {
        state.ListFetchState = 2; // the walk ends after its next album
        state.Pacer.Stop();       // and its pages end at once
        return;
    }
    // The grid, the albums and the state are reset before the thread starts, so the thread begins
    // with state 1 and an unknown page kind (-1).
    port.ResetAlbumGrid();
    state.Albums.EmptyAlbums();
    state.ListFetchState = 1;
    state.ListPageKind = -1;
    state.SiteNumber = kMarketplaceSite;
    // If the thread cannot start, the state goes back to 0 so the next press starts afresh.
    if (!startThread()) {
        port.MessageBox(QStringLiteral("Create thread:GetListFunc failed."), QString(), MessageButtons::Ok);
        state.ListFetchState = 0;
    }
}

namespace {

// True only when the mark is found at index 1 or later: text that lacks it, or that begins with
// it, does not count.
bool ContainsAfterFirst(const QString& text, const QString& mark) {
    return text.indexOf(mark) >= 1;
}

// Adds a "?" only when the address has none, so the result always has a query to carry the
// replaced parameters.
QString WithQuery(QString address) {
    if (!address.contains(u'?'))
        address += u'?';
    return address;
}

// The letters com up to which a shop's home address keeps its host: the first "com" behind the host's
// first dot, so that a shop name holding "com" ("comfy.taobao.com") keeps its host whole.
QString CutAtCom(QString address, const QString& path) {
    const qsizetype schemeEnd = address.indexOf(QStringLiteral("://"));
    const qsizetype hostStart = schemeEnd >= 0 ? schemeEnd + 3 : 0;
    const qsizetype dot = address.indexOf(u'.', hostStart);
    const qsizetype com = address.indexOf(QStringLiteral("com"), dot >= 0 ? dot : hostStart);
    // With no "com" found the address is kept whole, and "com" and the path are appended to it.
    if (com >= 0)
        address.truncate(com);
    return address + QStringLiteral("com") + path;
}

} // namespace

ListAddress RewriteListAddress(const QString& address) {
    ListAddress list;
    // A 1688 address marks the list as offers. An offer address is used as it stands, a "/page/"
    // address keeps its query with two parameters renamed, and any other address is cut to the
    // shop host's offer list.
    if (ContainsAfterFirst(address, QStringLiteral("1688.com/"))) {
        list.offers1688 = true;
        if (address.contains(QStringLiteral("com/offer"))) {
            list.listTemplate = address;
        } else if (address.contains(QStringLiteral("/page/"))) {
            list.listTemplate = WithQuery(address)
                                    .replace(QStringLiteral("pageNum="), QStringLiteral("Wmz1="))
                                    .replace(QStringLiteral("showType="), QStringLiteral("Wmz2="));
        } else {
            list.listTemplate = CutAtCom(address, QStringLiteral("/page/offerlist.htm?"));
        }
        return list;
    }
    if (ContainsAfterFirst(address, QStringLiteral("search")) || ContainsAfterFirst(address, QStringLiteral("item.")) ||
        ContainsAfterFirst(address, QStringLiteral("/category-"))) {
        list.listTemplate = WithQuery(address)
                                .replace(QStringLiteral("pageNum="), QStringLiteral("Wmz1="))
                                .replace(QStringLiteral("viewType="), QStringLiteral("Wmz2="));
    } else {
        list.listTemplate = CutAtCom(address, QStringLiteral("/?search=y"));
    }
    return list;
}

QString TidyFolderName(QString name) {
    CleanFileName(name, 0, false);
    name = FitBytes(name, kComponentBytes); // a long shop name or breadcrumb is still one folder
    name.replace(u'\\', u'/');
    // An empty name stays empty, so it adds no folder level; any other name ends in exactly one
    // "/".
    if (!name.isEmpty() && !name.endsWith(u'/'))
        name += u'/';
    return name;
}

namespace {

// Bounds FollowShortLink, so a chain or loop of short links ends after five fetches.
constexpr int kMostShortLinkHops = 5;

// The Location of a redirect's answer, resolved against the address asked for; empty for no redirect.
QString RedirectTarget(const QString& asked, const ST_HTTPRESPONSE& response) {
    // Only 3xx answers are redirects. The Location header is matched in any case, and its value
    // after the nine letters of "location:" is resolved, so a relative "/x" gets the asked
    // address's scheme and host.
    if (response.nStatus < 300 || response.nStatus > 399)
        return QString();
    for (const QString& line : response.strHeaders.split(QStringLiteral("\r\n"))) {
        if (line.startsWith(QStringLiteral("location:"), Qt::CaseInsensitive))
            return QUrl(asked).resolved(QUrl(line.mid(9).trimmed())).toString();
    }
    return QString();
}

// A short link leads to its page: by redirects or by naming it in the page it returns, hop by hop,
// at most five, each through a short-link host or to a marketplace page; where it leads elsewhere,
// nothing is fetched there and the message names it. Empty then, and when it leads nowhere.
QString FollowShortLink(const PageFetcher& fetch, WindowPort& port, const QString& address) {
    // Shows which address the link led to and returns empty, which ends the caller's read of this
    // address.
    const auto ledElsewhere = [&port](const QString& where) {
        port.MessageBox(Ui::tr("这个短链接没有指向淘宝、天猫或1688的页面：") + where, QString(), MessageButtons::Ok);
        return QString();
    };
    QString current = address;
    for (int hop = 0; hop < kMostShortLinkHops; ++hop) {
        ST_HTTPREQUEST request = PageRequest();
        ST_HTTPRESPONSE response;
        request.strUrl = current;
        // The fetcher does not follow redirects, so each hop's target is checked against the
        // allowed hosts before it is fetched; a failed fetch yields empty.
        if (!fetch(request, response, FETCH_NOREDIRECT))
            return QString();
        QString next = RedirectTarget(current, response);
        // Without a redirect, the target is looked for in the page body, which is gunzipped and
        // decoded with UTF-8 detection first.
        if (next.isEmpty()) {
            QString page;
            DecodeBody(response, page, DECODE_GUNZIP | DECODE_AUTOUTF8);
            next = ShortLinkTarget(QString(), page);
        }
        if (next.isEmpty())
            return QString();
        // A target that is neither a short-link host nor a marketplace page is never fetched.
        if (!IsShortLinkHost(next) && !IsMarketplacePage(next))
            return ledElsewhere(next);
        // A marketplace page ends the walk, and what ShortLinkTarget gives for that address alone
        // is returned.
        if (!IsShortLinkHost(next))
            return ShortLinkTarget(next, QString());
        current = next;
    }
    // Five hops that all led to short-link hosts: the last one is reported as leading elsewhere.
    return ledElsewhere(current);
}

// Reads the albums of one address into the list (1688 offers: ListPageKind 2).
void RunParser(VantrelState& state, WindowPort& port, const PageFetcher& fetch, QString address) {
    // A shown sub-site box decides the page kind before parsing; an offer list still sets 2 at the
    // end.
    if (port.IsControlShown(ctl::SubSiteBox))
        state.ListPageKind = port.ComboSelection(ctl::SubSiteBox);
    address = NormalizedAddress(address);
    // Short links are resolved before the "#" is cut and the address is rewritten. An empty result
    // (a failed fetch, or a link to another site with its message shown) adds no albums.
    if (IsShortLink(address))
        address = FollowShortLink(fetch, port, address);
    if (address.isEmpty())
        return;
    CutBeforeMark(address, QStringLiteral("#"));
    const LaterListKind later = LaterListKindOf(address);
    const ListAddress list = RewriteListAddress(address);
    // A later-list address counts as offers only when it is an offer search; otherwise the 1688
    // rewrite decides.
    const bool offers = later == LaterListKind::OfferSearch || (later == LaterListKind::None && list.offers1688);
    ListContext context{state, port, fetch};
    context.listAddress = address;
    context.searchWords = SearchWords(address);
    const auto parse = [&](ListContext& pages) {
        if (later != LaterListKind::None)
            ParseLaterList(address, pages);
        else if (list.offers1688)
            ParseOfferList(list.listTemplate, pages);
        else
            ParseShopList(list.listTemplate, pages);
    };
    // The count before the read makes success mean that this address added albums, even when
    // earlier addresses already filled the list.
    const int before = state.Albums.size();
    // Pages built by script list nothing to a plain fetch: then the list is read again, rendered.
    const auto read = [&](bool rendered) {
        // rendered is copied into the returned function because read's parameter ends with the
        // call; each try sets render on the context it is given before parsing.
        return [&, rendered](ListContext& pages) {
            pages.render = rendered;
            parse(pages);
        };
    };
    std::vector<std::function<void(ListContext&)>> tries;
    // When the window can render and rendering is not always on, the plain read comes first and
    // the rendered read second, and TryInTurn gets the test that albums were added.
    if (RenderAlways(context))
        tries = {read(true)};
    else if (port.CanRenderPages())
        tries = {read(false), read(true)};
    else
        tries = {read(false)};
    TryInTurn(context, tries, [&] { return state.Albums.size() > before; });
    // When nothing was added and the address is not a marketplace one, the report keeps it, and
    // ShowNoAlbumMessage may then choose that message.
    if (state.Albums.size() == before && !IsMarketplaceAddress(address))
        state.Report->NotMarketplace(address);
    if (offers)
        state.ListPageKind = 2;
}

// Why the list is empty, in the one message that fits best.
void ShowNoAlbumMessage(VantrelState& state, WindowPort& port) {
    const RunReport& report = *state.Report;
    // An empty list gets no message here when a block was met or the layout was unknown.
    if (report.Block() != BlockKind::None || report.HadUnknownLayout())
        return; // the block was asked about, the layout reported
    // The first cause found wins, in this order: certificate, network, too-large page,
    // non-marketplace address, gone items, then the stored default.
    QString text;
    if (!report.CertificateFailureAddress().isEmpty())
        text = CertificateMessage(report.CertificateFailureAddress());
    else if (report.HadNetworkFailure())
        text = NoNetworkMessage(report.NetworkFailureAddress());
    else if (!report.TooLargePageAddress().isEmpty())
        text = TooLargePageMessage(report.TooLargePageAddress());
    else if (!report.NotMarketplaceAddresses().isEmpty())
        text = NotMarketplaceMessage();
    else if (!report.GoneItems().isEmpty())
        text = GoneItemsMessage(report.GoneItems());
    else
        text = Deciphered(stored::kNoAlbumMessage);
    port.MessageBox(text, QString(), MessageButtons::Ok);
}

// One address: the list's folder names, page kind and offer page stay in the window's state.
void ReadOneAddress(VantrelState& state, WindowPort& port, const PageFetcher& fetch, const QString& address) {
    RunParser(state, port, fetch, address);
    if (state.Albums.isEmpty()) // an empty 1688 list gets its message too
        ShowNoAlbumMessage(state, port);
}

// Several addresses: one list with the albums of each in turn, each album keeping what its own
// address gave it.
void ReadSeveralAddresses(VantrelState& state, WindowPort& port, const PageFetcher& fetch, const QStringList& addresses) {
    // A stop request is checked before each address, so the address being read finishes first.
    for (const QString& address : addresses) {
        if (state.ListFetchState == 2)
            break;
        const int before = state.Albums.size();
        {
            const std::lock_guard<std::mutex> lock(state.TextLock);
            state.ListFolderName.clear();
            state.ListSubFolderName.clear();
            state.OfferPageText.clear();
        }
        state.ListPageKind = -1;
        RunParser(state, port, fetch, address);
        QString folder, subFolder, offerPage;
        {
            const std::lock_guard<std::mutex> lock(state.TextLock);
            folder = TidyFolderName(state.ListFolderName);
            subFolder = TidyFolderName(state.ListSubFolderName);
            offerPage = state.OfferPageText;
        }
        const int pageKind = state.ListPageKind;
        // Only the albums this address added get its values, and bOwnListValues makes downloads
        // use them in place of the list-level ones. Example: three albums from one shop and then
        // two from another give indices 0 to 2 the first folder and 3 to 4 the second.
        for (int i = before; i < state.Albums.size(); ++i) {
            state.Albums.update(i, [&](ST_PERLISTRECORD& album) {
                album.bOwnListValues = true;
                album.strListFolder = folder;
                album.strListSubFolder = subFolder;
                album.nPageKind = pageKind;
                album.strOfferPageText = offerPage;
            });
        }
    }
    {
        // Afterwards the list-level values are cleared and the page kind reset, because each album
        // carries its own.
        const std::lock_guard<std::mutex> lock(state.TextLock);
        state.ListFolderName.clear();
        state.ListSubFolderName.clear();
        state.OfferPageText.clear();
    }
    state.ListPageKind = -1;
    if (state.Albums.isEmpty())
        ShowNoAlbumMessage(state, port);
}

void RememberAddress(VantrelState& state, WindowPort& port) {
    const QString address = port.ControlText(ctl::AddressBox).trimmed();
    // The address box's recent list gains the entry only when PushRecent reports a change;
    // otherwise the change returns false.
    state.Settings.Change([&](ST_SOFTDATA& data) {
        if (!PushRecent(data, RECENT_ADDRESSES, address))
            return false;
        port.AddRecentEntry(ctl::AddressBox, address);
        return true;
    });
}

} // namespace

void FetchAlbumList(VantrelState& state, WindowPort& port, const PageFetcher& fetch) {
    state.Settings.ReloadIfChanged(); // what vantrel-cli set meanwhile takes effect
    // The extension file is read outside the lock and stored under it, since other threads read
    // these values.
    const ExtensionSettings extension = ReadExtensionIni(state.ProgramDir);
    state.SiteNumber = kMarketplaceSite;
    {
        const std::lock_guard<std::mutex> lock(state.TextLock);
        state.Extension = extension;
        state.ListFolderName.clear();
        state.ListSubFolderName.clear();
    }
    const QString address = port.ControlText(ctl::AddressBox).trimmed();
    // An empty box shows a message and resets the state without beginning a run.
    if (address.isEmpty()) {
        port.MessageBox(Deciphered(stored::kEmptyAddressMessage), QString(), MessageButtons::Ok);
        state.ListFetchState = 0;
        return;
    }
    BeginRun(state, false, state.ListFetchState == 2);
    EnterFetchingState(state, port);
    // No address found gives a message; one address keeps its values at list level, while several
    // give each album its own.
    const QStringList addresses = AddressesInText(address);
    if (addresses.isEmpty())
        port.MessageBox(Deciphered(stored::kNotWebAddressMessage), QString(), MessageButtons::Ok);
    else if (addresses.size() == 1)
        ReadOneAddress(state, port, fetch, addresses.first());
    else
        ReadSeveralAddresses(state, port, fetch, addresses);
    // Exactly one album found means it is downloaded at once when the read ends.
    const bool downloadAtOnce = state.Albums.size() == 1;

    {
        const std::lock_guard<std::mutex> lock(state.TextLock);
        // After one address the folder names are tidied in place; after several they were already
        // cleared.
        state.ListFolderName = TidyFolderName(state.ListFolderName);
        state.ListSubFolderName = TidyFolderName(state.ListSubFolderName);
    }
    port.RefreshAlbumGrid();
    const int count = state.Albums.size();
    port.SetControlText(ctl::AlbumFrame, Ui::tr("相册列表(共%1个)").arg(count));
    // A block outranks a stop in the status line, and a stop outranks completion.
    if (state.Report->EndedByBlock())
        port.SetControlText(ctl::StatusLine, Ui::tr("获取相册列表已中断(网站要求登录或安全验证)，共%1个").arg(count));
    else if (state.ListFetchState == 2)
        port.SetControlText(ctl::StatusLine, Ui::tr("获取相册列表已终止，共%1个").arg(count));
    else
        port.SetControlText(ctl::StatusLine, Ui::tr("获取相册列表完成，共%1个").arg(count));
    LeaveFetchingState(state, port);
    // Only an address that gave albums is remembered.
    if (count >= 1)
        RememberAddress(state, port);
    SaveCookieJar();
    if (downloadAtOnce) {
        port.SelectAllAlbums();
        port.StartDownload();
    }
}
