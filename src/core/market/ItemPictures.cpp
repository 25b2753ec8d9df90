#include "ChangeSource.h"
#include "ItemReaders.h"
#include "LaterLayouts.h"
#include "PageAnswers.h"
#include "PageReadAhead.h"

#include "albums/AlbumList.h"
#include "session/VantrelState.h"
#include "session/WindowPort.h"
#include "text/StringCtrl.h"
#include "text/Translate.h"

namespace {

QString LayoutMessage() {
    return Ui::tr("获取信息出错(2),请将程序目录下的log.err文件发给作者,以便修改") + PersonalDataNote();
}

bool Stopped(const ListContext& context) {
    const uint8_t state = context.state.DownloadState;
    return state == 2 || state == 3;
}

uint16_t Flags(const ListContext& context) {
    return context.state.Settings.SaveSet(context.state.CurrentSite()).wFlags;
}

void ReportLayout(ListContext& context, const QString& page, int albumIndex) {
    // A check or a sign-in page that no redirect announced is no layout to report.
    const BlockKind block = BlockInPage(page);
    if (block != BlockKind::None) {
        RecoverFromBlock(context, block, context.state.Albums.at(albumIndex).strAddress);
        return;
    }
    // The state and port outlive the try that may hold this.
    VantrelState* state = &context.state;
    WindowPort* port = &context.port;
    ReportOrHold(context, [state, port, page] {
        const ListContext where{*state, *port};
        state->Report->UnknownLayout();
        WriteDiagnosticFile(where, QStringLiteral("log.err"), page);
        port->MessageBox(LayoutMessage(), QString(), MessageButtons::Ok);
    });
}

QString PriceText(const QString& page) {
    const QString marks[][2] = {{QStringLiteral("defaultItemPrice':'"), QStringLiteral("'")},
                                {QStringLiteral("price:"), QStringLiteral(",")},
                                {QStringLiteral("defaultItemPrice\":\""), QStringLiteral("\"")},
                                {QStringLiteral("\"tb-rmb-num\">"), QStringLiteral("<")}};
    for (const auto& mark : marks) {
        const QString price = GetBetweenConst(page, mark[0], mark[1]);
        if (!price.isEmpty())
            return price;
    }
    return QString();
}

// The leading decimal number of a text (" 10.00 - 20.00" reads 10.00), 0 when there is none.
double LeadingNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed[end] == u'-' || trimmed[end] == u'+'))
        ++end;
    bool dot = false;
    while (end < trimmed.size() && (trimmed[end].isDigit() || (trimmed[end] == u'.' && !dot))) {
        dot = dot || trimmed[end] == u'.';
        ++end;
    }
    return trimmed.left(end).toDouble();
}

// Every picture the description page shows, in page order. Descriptions sent as script text escape
// their quotes (src=\"…\"); a rendered one may show a placeholder in src and the picture in a lazy
// attribute (data-src, data-ks-lazyload), which then wins.
QStringList DescriptionPictures(const QString& description) {
    QStringList pictures;
    QStringList pieces;
    SplitByMark(description, QStringLiteral("<img"), pieces);
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QString tag = pieces[i].left(pieces[i].indexOf(u'>'));
        const QString escapedMark = QStringLiteral("src=\\\"");
        QString address = tag.contains(escapedMark) ? GetBetweenConst(tag, escapedMark, QStringLiteral("\\\""))
                                                    : GetBetweenConst(tag, QStringLiteral("src=\""), QStringLiteral("\""));
        if (later::IsPlaceholder(address, tag)) {
            // Drawn lazily: the picture waits in its lazy attribute.
            const QString lazy = later::LazyAddress(tag);
            if (!lazy.isEmpty())
                address = lazy;
        }
        if (!address.isEmpty())
            pictures << WithScheme(address);
    }
    return pictures;
}

// The description's pictures, "描述_n", unless SAVE_MAIN_PICTURES_ONLY is set.
void AddDescriptionList(ListContext& context, const QStringList& pictures, const QString& prefix, const ItemPictureSink& sink) {
    if (Flags(context) & SAVE_MAIN_PICTURES_ONLY)
        return;
    int n = 0;
    for (const QString& picture : pictures) {
        sink(picture, prefix + Ui::tr("描述_") + QString::number(++n), QString(), PictureKind::Description);
        if (Stopped(context))
            return;
    }
}

void AddDescriptionPictures(ListContext& context, const QString& address, const QString& prefix,
                            const ItemPictureSink& sink) {
    if (address.isEmpty() || (Flags(context) & SAVE_MAIN_PICTURES_ONLY) || Stopped(context))
        return;
    ST_HTTPREQUEST request = PageRequest();
    ST_HTTPRESPONSE response;
    request.strUrl = WithScheme(address);
    QString description;
    // A description is script text: the engine would show it as text ("&lt;img"), so the plain fetch
    // comes first, and only a description that gives no picture that way is read rendered.
    ListContext plain = context;
    plain.render = false;
    QStringList pictures;
    if (FetchPage(plain, request, response, description))
        pictures = DescriptionPictures(description);
    if (pictures.isEmpty() && context.render && FetchPage(context, request, response, description))
        pictures = DescriptionPictures(description);
    AddDescriptionList(context, pictures, prefix, sink); // a description that cannot be fetched adds nothing and stops nothing
}

// Option pictures ("<prop>_<value>") when 下载SKU图 is on, and the main video when 下载主图视频 is;
// neither with 只下载描述图. Returns false when the user stopped.
bool AddOptionsAndVideo(ListContext& context, const QList<ItemOption>& options, const QString& video,
                        const ItemPictureSink& sink) {
    const uint16_t flags = Flags(context);
    if (flags & SAVE_DESCRIPTION_PICTURES_ONLY)
        return true;
    if (flags & SAVE_SKU_PICTURES) {
        for (const ItemOption& option : options) {
            sink(option.picture, OptionNameText(option.prop, option.value), QString(), PictureKind::Option);
            if (Stopped(context))
                return false;
        }
    }
    if ((flags & SAVE_MAIN_VIDEO) && !video.isEmpty()) {
        sink(video, VideoNameText(), QString(), PictureKind::Video);
        if (Stopped(context))
            return false;
    }
    return true;
}

// What a reader of the later layouts read: main pictures ("主图_n"), options and video, then the
// description, drawn in the page or fetched from its address.
void AddReadPage(ListContext& context, const ItemPage& read, const QString& prefix, const ItemPictureSink& sink) {
    if (!(Flags(context) & SAVE_DESCRIPTION_PICTURES_ONLY)) {
        for (qsizetype n = 0; n < read.mainPictures.size(); ++n) {
            sink(read.mainPictures[n], prefix + Ui::tr("主图_") + QString::number(n + 1), QString(), PictureKind::Main);
            if (Stopped(context))
                return;
        }
    }
    if (!AddOptionsAndVideo(context, read.options, read.video, sink))
        return;
    if (!read.descriptionPictures.isEmpty())
        AddDescriptionList(context, read.descriptionPictures, prefix, sink);
    else
        AddDescriptionPictures(context, read.descriptionAddress, prefix, sink);
}

QString PicturePrefix(ListContext& context, const QString& page) {
    ExtensionSettings extension;
    {
        const std::lock_guard<std::mutex> lock(context.state.TextLock);
        extension = context.state.Extension;
    }
    return PricePrefix(PriceText(page), extension.priceInName, extension.priceAdjust);
}

} // namespace

QString PricePrefix(const QString& priceText, bool priceInName, int priceAdjust) {
    if (!priceInName || priceText.isEmpty())
        return QString();
    if (priceAdjust == 0)
        return Ui::tr("价格%1元_").arg(priceText);
    return Ui::tr("价格%1元_").arg(LeadingNumber(priceText) + priceAdjust, 0, 'f', 2);
}

void GetItemPictures(ListContext& context, int albumIndex, const ItemPictureSink& sink) {
    ST_HTTPREQUEST request = PageRequest();
    ST_HTTPRESPONSE response;
    request.strUrl = context.state.Albums.at(albumIndex).strAddress;
    QString page;
    if (!FetchPage(context, request, response, page) || page.isEmpty())
        return;
    if (page.indexOf(kPackageDealMark) >= 1) {
        request.strUrl.replace(kItemHost, kPackageDealHost);
        if (!FetchPage(context, request, response, page) || page.isEmpty())
            return;
    }
    const QString pageAddress = request.strUrl; // relative pictures of a rendered gallery are its
    request.strUrl.clear();
    const bool rendered = response.body.isEmpty(); // a rendered document is text already
    if (!rendered && !page.contains(kDescriptionMark))
        DecodeBody(response, page, DECODE_GUNZIP | DECODE_UTF8 | DECODE_KEEPNUL);
    if (page.indexOf(kDescriptionMarkWithScheme) < 1 && page.indexOf(kDescriptionMark) < 1) {
        // Not a page of the older layouts: the later ones, else the layout message. Today's pages
        // with their data as JSON are UTF-8.
        if (!rendered)
            DecodeBody(response, page, DECODE_GUNZIP | DECODE_KEEPNUL |
                                           (page.contains(QStringLiteral("__ICE_APP_CONTEXT__")) ? DECODE_AUTOUTF8 : 0));
        ItemPage read;
        if (ReadLaterItemPage(page, pageAddress, context.render, read))
            AddReadPage(context, read, PicturePrefix(context, page), sink);
        else
            ReportLayout(context, page, albumIndex);
        return;
    }
    if (!rendered)
        DecodeBody(response, page, DECODE_GUNZIP | DECODE_KEEPNUL);
    const QString price = PriceText(page);
    const QString descriptionAddress = OlderItemDescriptionAddress(page);
    CutThroughMark(page, QStringLiteral("id=\"J_UlThumb\""), true);
    if (CutBeforeMark(page, QStringLiteral("</ul>")) < 0)
        page.clear();
    ExtensionSettings extension;
    {
        const std::lock_guard<std::mutex> lock(context.state.TextLock);
        extension = context.state.Extension;
    }
    const QString prefix = PricePrefix(price, extension.priceInName, extension.priceAdjust);

    if (!(Flags(context) & SAVE_DESCRIPTION_PICTURES_ONLY)) {
        const QString mark = CountMark(page, QStringLiteral("src=\"")) >= 1 ? QStringLiteral("src=\"")
                                                                           : QStringLiteral("image:url(");
        QStringList pieces;
        SplitByMark(page, mark, pieces);
        for (qsizetype n = 1; n < pieces.size(); ++n) {
            QString piece = pieces[n];
            QString address = piece.indexOf(QStringLiteral("lazyload=\"")) >= 1
                                  ? GetBetween(piece, QStringLiteral("lazyload=\""), QStringLiteral("\""), BETWEEN_CONSUME)
                                  : piece.left(std::max<qsizetype>(piece.indexOf(u'"'), 0));
            const qsizetype underscore = address.lastIndexOf(u'_');
            if (underscore >= 0)
                address.truncate(underscore); // "a.jpg_60x60.jpg": the strip's small size dropped
            sink(WithScheme(address), prefix + Ui::tr("主图_") + QString::number(n), QString(), PictureKind::Main);
            if (Stopped(context))
                return;
        }
    }
    AddDescriptionPictures(context, descriptionAddress, prefix, sink);
}

void GetOfferPictures(ListContext& context, int albumIndex, const ItemPictureSink& sink) {
    QString page;
    const ST_PERLISTRECORD album = context.state.Albums.at(albumIndex);
    if (album.bOwnListValues) {
        page = album.strOfferPageText;
    } else {
        const std::lock_guard<std::mutex> lock(context.state.TextLock);
        page = context.state.OfferPageText;
    }
    if (page.isEmpty()) {
        ST_HTTPREQUEST request = PageRequest();
        ST_HTTPRESPONSE response;
        request.strUrl = context.state.Albums.at(albumIndex).strAddress;
        if (!FetchPage(context, request, response, page) || page.isEmpty())
            return;
    }
    const QString tfsMark = QStringLiteral("data-tfs-url=\"");
    if (page.indexOf(tfsMark) < 1) {
        // An offer page of today: its JSON data, or its rendered gallery.
        ItemPage read;
        if (ReadLaterOfferPage(page, context.state.Albums.at(albumIndex).strAddress, read))
            AddReadPage(context, read, QString(), sink);
        else
            ReportLayout(context, page, albumIndex);
        return;
    }
    if (!(Flags(context) & SAVE_DESCRIPTION_PICTURES_ONLY)) {
        // The option blocks' pictures are options, not main pictures (whether they are saved or not).
        const QString mainPart = WithoutOptionBlocks(page);
        const QString mark = CountMark(mainPart, QStringLiteral("\"original\":\"")) >= 1 ? QStringLiteral("\"original\":\"")
                                                                                           : QStringLiteral("image:url(");
        QStringList pieces;
        SplitByMark(mainPart, mark, pieces);
        for (qsizetype n = 1; n < pieces.size(); ++n) {
            const QString address = pieces[n].left(std::max<qsizetype>(pieces[n].indexOf(u'"'), 0));
            if (!address.contains(QStringLiteral("http://")))
                continue; // its number is used up all the same
            sink(address, Ui::tr("主图_%1").arg(n), QString(), PictureKind::Main);
            if (Stopped(context))
                return;
        }
        if (!AddOptionsAndVideo(context, OfferOptionBlocks(page), QString(), sink)) // 2019: the video is an id only
            return;
    }
    AddDescriptionPictures(context, OlderOfferDescriptionAddress(page), QString(), sink);
}

void GetAlbumPictures(ListContext& context, int albumIndex, bool offer, const ItemPictureSink& sink) {
    int found = 0;
    const ItemPictureSink counting = [&](const QString& address, const QString& name, const QString& headers, PictureKind kind) {
        ++found;
        sink(address, name, headers, kind);
    };
    const auto read = [&, albumIndex, offer](bool rendered) {
        return [&, albumIndex, offer, rendered](ListContext& pages) {
            pages.render = rendered;
            if (rendered) {
                // The offer page kept from the list is the plain one: the rendered one is fetched.
                context.state.Albums.update(albumIndex, [](ST_PERLISTRECORD& album) { album.strOfferPageText.clear(); });
                const std::lock_guard<std::mutex> lock(context.state.TextLock);
                context.state.OfferPageText.clear();
            }
            if (offer)
                GetOfferPictures(pages, albumIndex, counting);
            else
                GetItemPictures(pages, albumIndex, counting);
        };
    };
    std::vector<std::function<void(ListContext&)>> tries;
    if (RenderAlways(context)) {
        tries = {read(true)};
    } else {
        // A page built by script shows nothing to a plain fetch: then it is read once more, rendered.
        tries = {read(false)};
        if (context.port.CanRenderPages())
            tries.push_back(read(true));
    }
    TryInTurn(context, tries, [&] { return found > 0 || Stopped(context); });
}

