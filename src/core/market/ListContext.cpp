#include "ListContext.h"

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

bool FetchPage(ListContext& context, ST_HTTPREQUEST& request, ST_HTTPRESPONSE& response, QString& page, int decodeOptions) {
    page.clear();
    if (context.render) {
        response = ST_HTTPRESPONSE();
        VantrelState& state = context.state;
        return context.port.RenderPage(request.strUrl, page, [&state] {
            return state.DownloadState == kDownloadStopRequested || state.ListFetchState == 2;
        });
    }
    if (!context.fetch(request, response, 0))
        return false;
    DecodeBody(response, page, decodeOptions);
    return true;
}

bool AddAndShowAlbum(ListContext& context, const ST_PERLISTRECORD& album) {
    if (context.state.Ready == 1) {
        const int size = context.state.Albums.AddAlbum(album);
        context.port.ShowAlbum(size - 1);
    }
    return context.state.ListFetchState == 2;
}

void WriteDiagnosticFile(const ListContext& context, const QString& fileName, const QString& page) {
    QByteArray bytes("\xFF\xFE");
    bytes.append(reinterpret_cast<const char*>(page.utf16()), page.size() * 2);
    WriteWholeFile(context.state.ProgramDir + fileName, bytes);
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
