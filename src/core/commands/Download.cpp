#include "Download.h"

#include "market/ChangeSource.h"
#include "market/PageReadAhead.h"
#include "commands/SavePath.h"
#include "session/ControlIds.h"
#include "session/VantrelState.h"
#include "session/WindowPort.h"
#include "text/Translate.h"

void PressDownload(VantrelState& state, WindowPort& port, const std::function<bool()>& startThread) {
    if (state.DownloadState != 0) {
        StopDownload(state);
        return;
    }
    state.DownloadState = 1;
    RememberSavePath(state, port, port.ControlText(ctl::SavePathBox).trimmed());
    if (!startThread()) {
        port.MessageBox(Ui::tr("无法创建下载线程，请关闭一些程序后再试。"), QString(), MessageButtons::Ok);
        state.DownloadState = 0;
    }
}

namespace {

bool IsOfferAlbum(const VantrelState& state, const ST_PERLISTRECORD& album) {
    return (album.bOwnListValues ? album.nPageKind : state.ListPageKind.load()) == 2;
}

// The page each picked album's parser fetches first: its item page, or its offer page unless the list
// kept that page's text.
QStringList FirstPages(VantrelState& state, const QList<int>& picked) {
    QString listOfferText;
    {
        const std::lock_guard<std::mutex> lock(state.TextLock);
        listOfferText = state.OfferPageText;
    }
    QStringList addresses;
    for (int index : picked) {
        const ST_PERLISTRECORD album = state.Albums.at(index);
        const bool pageKept = IsOfferAlbum(state, album) && !(album.bOwnListValues ? album.strOfferPageText : listOfferText).isEmpty();
        addresses << (pageKept ? QString() : album.strAddress);
    }
    return addresses;
}

bool DescriptionsWanted(const VantrelState& state) {
    return !(state.Settings.SaveSet(state.CurrentSite()).wFlags & SAVE_MAIN_PICTURES_ONLY);
}

} // namespace

int RunDownloadPass(VantrelState& state, WindowPort& port, const PictureFetcher& fetch) {
    ListContext pages{state, port, fetch};
    pages.albumPagesFailed = std::make_shared<int>(0);
    DownloadContext context{state, port, nullptr, fetch};
    context.albumPagesFailed = pages.albumPagesFailed;
    context.parser = [&](int albumIndex, const PictureSink& sink) {
        GetAlbumPictures(pages, albumIndex, IsOfferAlbum(state, state.Albums.at(albumIndex)), sink);
    };
    // While an album's pictures download, the next albums' pages are read ahead (not when every page
    // is rendered: the engine reads them itself).
    context.onAlbumTurn = [&](int index, const QList<int>& picked) {
        if (!pages.readAhead && index < picked.size() && state.CurrentSite() == 11 && !RenderAlways(pages))
            pages.readAhead = std::make_shared<PageReadAhead>(state, fetch, FirstPages(state, picked), DescriptionsWanted(state));
        if (pages.readAhead)
            pages.readAhead->SetCurrent(index);
        if (index >= picked.size())
            pages.readAhead.reset(); // the readers end (their transfers abort on a stop) before the pass does
    };
    return DownloadPass(context);
}
