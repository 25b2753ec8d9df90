/*
 * Switches the window between idle, list fetching and downloading through the WindowPort, and sets
 * the matching state byte in VantrelState. Each Enter disables the controls a run must not touch
 * and relabels its button; each Leave enables them again and restores the label. The fetch byte is
 * raised before any control changes and cleared only after all of them are back.
 */
#include "WindowStates.h"

#include "session/ControlIds.h"
#include "session/VantrelState.h"
#include "session/WindowPort.h"
#include "text/Translate.h"

void EnterFetchingState(VantrelState& state, WindowPort& port) {
    state.ListFetchState = 1;
    for (int id : {ctl::SiteSelector, ctl::DownloadButton, ctl::AddressBox, ctl::ThumbnailBox})
        port.EnableControl(id, false);
    port.SetChecked(ctl::SelectAllBox, false);
    port.SetControlText(ctl::GetAlbumsButton, Ui::tr("终止获取"));
    port.SetControlText(ctl::AlbumFrame, Ui::tr("相册列表"));
    port.SetControlText(ctl::StatusLine, Ui::tr("正在获取相册列表，请稍等..."));
    port.SetControlText(ctl::ProgressLine, QString());
    port.ShowControl(ctl::StartupNotice, false);
    for (int id : {ctl::GoodReviewLink, ctl::GoodReviewLink2, ctl::DiscoveryOrderLink, ctl::FindLink, ctl::FilterLink,
                   ctl::ExportLink})
        port.EnableControl(id, false);
}

void LeaveFetchingState(VantrelState& state, WindowPort& port) {
    port.EnableControl(ctl::SiteSelector, true);
    // Download stays disabled when the fetch left no albums.
    port.EnableControl(ctl::DownloadButton, !state.Albums.isEmpty());
    port.SetControlText(ctl::GetAlbumsButton, Ui::tr("获取相册"));
    for (int id : {ctl::AddressBox, ctl::ThumbnailBox, ctl::GoodReviewLink, ctl::GoodReviewLink2,
                   ctl::DiscoveryOrderLink, ctl::FindLink, ctl::FilterLink, ctl::ExportLink})
        port.EnableControl(id, true);
    state.ListFetchState = 0; // last: a new press may start a fetch from here on
}

namespace {
// One list for both functions, so every control locked at the start of a download is unlocked at
// its end.
constexpr int kLockedWhileDownloading[] = {ctl::SiteSelector, ctl::GetAlbumsButton, ctl::SetPathButton,
                                           ctl::AddressBox,   ctl::SavePathBox,     ctl::GoodReviewLink,
                                           ctl::GoodReviewLink2, ctl::DiscoveryOrderLink};
}

void EnterDownloadingState(VantrelState& state, WindowPort& port) {
    // The download byte is set before the controls change, while the button is relabelled as a
    // stop button.
    SetDownloadStateUnlessStopped(state.DownloadState, 1); // a stop pressed since the click stays a stop
    port.SetControlText(ctl::DownloadButton, Ui::tr("终止下载"));
    for (int id : kLockedWhileDownloading)
        port.EnableControl(id, false);
}

void LeaveDownloadingState(VantrelState& state, WindowPort& port) {
    port.SetControlText(ctl::DownloadButton, Ui::tr("下载"));
    for (int id : kLockedWhileDownloading)
        port.EnableControl(id, true);
    state.DownloadState = 0; // the pass's end texts follow
}
