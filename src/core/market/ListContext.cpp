#include "ListContext.h"
#include "session/BlockPages.h"

#include "PageAnswers.h"
#include "PageReadAhead.h"

#include "session/VantrelState.h"
#include "session/WindowPort.h"

#include "text/WholeFile.h"


ST_HTTPREQUEST PageRequest() {
    ST_HTTPREQUEST request(QString(), QString(), 20000);
    request.strHeaders = QStringLiteral("Accept-Encoding: gzip, deflate\r\nAccept-Language: zh-cn");
    return request;
}

void ReportOrHold(ListContext& context, std::function<void()> show) {
    if (context.reportLayout)
        show();
    else if (context.heldReport)
        *context.heldReport = std::move(show);
}

void TryInTurn(ListContext& context, const std::vector<std::function<void(ListContext&)>>& tries,
               const std::function<bool()>& found) {
    std::function<void()> lastReport;
    for (const auto& attempt : tries) {
        ListContext pages = context;
        pages.reportLayout = false;
        pages.heldReport = std::make_shared<std::function<void()>>();
        attempt(pages);
        if (found())
            return;
        if (*pages.heldReport)
            lastReport = *pages.heldReport;
        if (context.state.ListFetchState == 2 || context.state.DownloadState == kDownloadStopRequested)
            return;
    }
    if (lastReport)
        lastReport();
}

bool RenderAlways(const ListContext& context) {
    return (context.state.Settings.SaveSet(context.state.CurrentSite()).wFlags & SAVE_RENDER_PAGES) &&
           context.port.CanRenderPages();
}

namespace {

bool StopAsked(const VantrelState& state) {
    return state.Pacer.Stopped() || state.DownloadState == kDownloadStopRequested || state.ListFetchState == 2;
}

// A page an album needs failed: counted against the album being collected.
void AlbumPageFailed(ListContext& context) {
    if (context.albumPagesFailed)
        ++*context.albumPagesFailed;
}

bool FetchFromSource(ListContext& context, ST_HTTPREQUEST& request, ST_HTTPRESPONSE& response, QString& page) {
    if (context.render) {
        response = ST_HTTPRESPONSE();
        VantrelState& state = context.state;
        return context.port.RenderPage(request.strUrl, page, [&state] { return StopAsked(state); });
    }
    request.pStop = context.state.Pacer.StopToken();
    if (!context.fetch(request, response, 0)) {
        if (response.bStopped || StopAsked(context.state))
            return false; // the run's stop: no failure
        if (response.bCertificateFailure)
            context.state.Report->CertificateFailure(request.strUrl);
        else if (response.bNetworkFailure)
            context.state.Report->NetworkFailure(request.strUrl);
        if (response.bTooLarge)
            context.state.Report->TooLargePage(request.strUrl);
        if (response.bNetworkFailure || response.bTooLarge)
            AlbumPageFailed(context);
        return false;
    }
    context.state.Report->Reached();
    return true;
}

// Fetches the page, or takes the answer read ahead for it (which had its pause then).
bool FetchOnce(ListContext& context, ST_HTTPREQUEST& request, ST_HTTPRESPONSE& response, QString& page, int decodeOptions) {
    page.clear();
    const bool readAhead = !context.render && context.readAhead && context.readAhead->Take(request.strUrl, response);
    if (!readAhead) {
        // The album being collected goes before every page read ahead; its pause is kept.
        const RunPacer::Turn turn(context.state.Pacer, RunPacer::kCurrentAlbum);
        if (!turn.Granted())
            return false; // stopped
        if (!FetchFromSource(context, request, response, page))
            return false;
        if (context.render)
            return true;
    }
    if (!DecodeBody(response, page, decodeOptions)) { // it inflates past the cap
        context.state.Report->TooLargePage(request.strUrl);
        AlbumPageFailed(context);
        return false;
    }
    return true;
}

} // namespace

bool RecoverFromBlock(ListContext& context, BlockKind kind, const QString& where) {
    VantrelState& state = context.state;
    if (context.readAhead)
        context.readAhead->Forget(); // the pages read ahead were blocked too, or are from before a sign-in
    state.Pacer.BlockMet();
    if (state.Report->Blocked(kind, where) && context.port.SignInAfterBlock(kind, BlockMessage(kind), where))
        return true;
    // Declined (or asked before in this run): the run ends with what it found so far.
    EndRunAsBlocked(state);
    return false;
}

bool FetchPage(ListContext& context, ST_HTTPREQUEST& request, ST_HTTPRESPONSE& response, QString& page, int decodeOptions) {
    for (bool tokenAsked = false;;) {
        if (!FetchOnce(context, request, response, page, decodeOptions))
            return false;
        const AnswerReading reading = ReadAnswer(request.strUrl, response, page, false);
        switch (reading.answer) {
        case PageAnswer::Page:
            if (context.albumPagesFailed && !context.render && response.nStatus >= 400) {
                // An error page is no page of the album: the album is fetched again next time.
                context.state.Report->PageFailed(request.strUrl);
                AlbumPageFailed(context);
                page.clear();
                return false;
            }
            return true;
        case PageAnswer::TokenEmpty: // a data call's routine first answer: it set the token cookie
            if (tokenAsked)
                return true;
            tokenAsked = true;
            continue;
        case PageAnswer::Gone:
            context.state.Report->Gone(request.strUrl);
            page.clear();
            return false;
        case PageAnswer::SignIn:
        case PageAnswer::RobotCheck:
            page.clear();
            if (!RecoverFromBlock(context, reading.answer == PageAnswer::SignIn ? BlockKind::SignIn : BlockKind::RobotCheck,
                                  reading.where))
                return false;
            continue; // signed in: the blocked page once more
        }
    }
}

bool AddAndShowAlbum(ListContext& context, const ST_PERLISTRECORD& album) {
    if (context.state.Ready == 1) {
        const int size = context.state.Albums.AddAlbum(album);
        context.port.ShowAlbum(size - 1);
    }
    return context.state.ListFetchState == 2;
}

void WriteDiagnosticFile(const ListContext& context, const QString& fileName, const QString& page) {
    // At most 1 MiB of the page, for this user alone: it may hold what a signed-in user sees.
    const QString kept = page.left(kMostDiagnosticBytes / 2);
    QByteArray bytes("\xFF\xFE");
    bytes.append(reinterpret_cast<const char*>(kept.utf16()), kept.size() * 2);
    WriteWholeFile(context.state.ProgramDir + fileName, bytes, 0600);
}
int ReadUnsignedNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    qint64 number = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        number = std::min<qint64>(number * 10 + (text[i].unicode() - u'0'), INT32_MAX);
    return int(number);
}
