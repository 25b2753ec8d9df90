#include "Download.h"

#include "market/ChangeSource.h"
#include "commands/SavePath.h"
#include "session/ControlIds.h"
#include "session/VantrelState.h"
#include "session/WindowPort.h"

void PressDownload(VantrelState& state, WindowPort& port, const std::function<bool()>& startThread) {
    if (state.DownloadState != 0) {
        state.DownloadState = 3;
        state.WorkerStopFlag = 1;
        return;
    }
    state.DownloadState = 1;
    RememberSavePath(state, port, port.ControlText(ctl::SavePathBox).trimmed());
    if (!startThread()) {
        port.MessageBox(QStringLiteral("无法创建下载线程，请关闭一些程序后再试。"), QString(), MessageButtons::Ok);
        state.DownloadState = 0;
    }
}

int RunDownloadPass(VantrelState& state, WindowPort& port, const PictureFetcher& fetch) {
    ListContext pages{state, port, fetch};
    DownloadContext context{state, port, nullptr, fetch};
    context.parser = [&](int albumIndex, const PictureSink& sink) {
        const ST_PERLISTRECORD album = state.Albums.at(albumIndex);
        const int pageKind = album.bOwnListValues ? album.nPageKind : state.ListPageKind.load();
        GetAlbumPictures(pages, albumIndex, pageKind == 2, sink);
    };
    return DownloadPass(context);
}
