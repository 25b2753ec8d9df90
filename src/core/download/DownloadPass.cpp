#include "DownProc.h"

#include "FileTimes.h"
#include "PictureSlots.h"
#include "http/CookieJar.h"
#include "session/BlockPages.h"
#include "session/ControlIds.h"
#include "session/VantrelState.h"
#include "session/WindowPort.h"
#include "session/WindowStates.h"
#include "settings/ProgramIni.h"
#include "text/StoredTexts.h"
#include "text/Translate.h"

#include <QDir>

namespace {

uint16_t Flags(const VantrelState& state) {
    return state.Settings.SaveSet(state.CurrentSite()).wFlags; // read at each test: a toggle counts at once
}

// Collects the album's pictures with the site's item parser. False when the site has none.
void CollectAlbum(DownloadContext& context, int albumIndex) {
    const int site = context.state.CurrentSite();
    if (site > 20) {
        context.port.MessageBox(QStringLiteral("Error ListType Code."), QString(), MessageButtons::Ok);
        return;
    }
    if (site != 11 || !context.parser)
        return; // the other sites' albums get no pictures in this edition
    context.parser(albumIndex, [&](const QString& address, const QString& name, const QString& headers, PictureKind kind) {
        AddPicture(context, address, name, headers, albumIndex, kind);
    });
}

// A stopped album's folder that holds nothing (its kind sub-folders empty too) goes; never the
// folder it was made in.
void RemoveEmptyAlbumFolder(const QString& folder, const QString& base) {
    if (folder.isEmpty() || QDir(folder).absolutePath() == QDir(base).absolutePath())
        return;
    QDir dir(folder);
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        dir.rmdir(sub); // only when empty
    QDir().rmdir(folder);
}

// What is done once an album's pictures have all ended. Complete (every page and picture it needed
// was got, or refused by the size limits): counted and recorded in its history. Otherwise it is
// fetched again next time: failed (named at the end) or stopped. Then the format and order fixes.
// On the slots' coordinator thread.
PictureSlots::Ending AlbumEnding(VantrelState& state, const QString& albumName, bool pagesMissing, const QString& base) {
    const std::shared_ptr<DownloadTally> tally = state.Tally.Get();
    const std::shared_ptr<RunReport> report = state.Report.Get();
    return [&state, tally, report, albumName, pagesMissing, base](ST_DOWNJOB& job, int failed, bool stopped) {
        if (stopped) {
            tally->AlbumStopped();
        } else if (failed == 0 && !pagesMissing) {
            tally->AlbumDone();
            WriteHistory(job);
        } else {
            tally->AlbumFailed();
            report->AlbumIncomplete(albumName);
        }
        if (Flags(state) & SAVE_FIX_FORMAT)
            FixAlbumFormats(job);
        if (Flags(state) & SAVE_FIX_ORDER)
            FixAlbumOrder(job);
        if (stopped)
            RemoveEmptyAlbumFolder(job.folder, base);
    };
}

// An album collected without pictures to download: through, or failed when a page it needed failed.
void EndAlbumWithoutPictures(VantrelState& state, const QString& albumName, bool pagesMissing) {
    if (pagesMissing) {
        state.Tally->AlbumFailed();
        state.Report->AlbumIncomplete(albumName);
    } else {
        state.Tally->AlbumDone();
    }
}

// Pictures the site answers with a sign-in or a robot check block the run as pages do: the first
// asks once (the login browser, where the front end has one); signed in, blocked pictures are
// fetched again; declined, or blocked once more, the run ends as blocked and its albums with blocked
// pictures are not recorded.
PictureSlots::BlockHandler PictureBlockHandler(VantrelState& state, WindowPort& port) {
    auto signedIn = std::make_shared<bool>(false);
    return [&state, &port, signedIn](BlockKind kind, const QString& where, bool again) {
        if (state.Report->EndedByBlock())
            return false;
        if (!again) {
            state.Pacer.BlockMet();
            if (state.Report->Blocked(kind, where))
                *signedIn = port.SignInAfterBlock(kind, BlockMessage(kind), where);
            if (*signedIn)
                return true; // blocked before the sign-in: once more after it
        }
        // Declined, or blocked again after signing in: the run ends as blocked.
        EndRunAsBlocked(state);
        return false;
    };
}

// The folder an album's folder goes in: the list's, or the album's own when its list came from
// several addresses.
QString AlbumBase(const ST_PERLISTRECORD& album, const QString& saveRoot, const QString& listBase) {
    if (!album.bOwnListValues)
        return listBase;
    return saveRoot + album.strListFolder + album.strListSubFolder;
}

// What was saved: "N张", or "N张图片、M个视频" when videos were saved too.
QString SavedText(const DownloadTallySnapshot& tally) {
    const int pictures = tally.saved - tally.videos;
    if (tally.videos == 0)
        return Ui::tr("%n张", nullptr, pictures);
    return Ui::tr("%1、%2").arg(Ui::tr("%n张图片", nullptr, pictures), Ui::tr("%n个视频", nullptr, tally.videos));
}

// The pass's end in the status line; the albums not complete and the items gone in the progress line.
void ReportPassEnd(const VantrelState& state, WindowPort& port, bool stopped, const QStringList& goneAlbums) {
    const DownloadTallySnapshot tally = state.Tally->Snapshot();
    const QString saved = SavedText(tally);
    QString status;
    if (state.Report->EndedByBlock()) {
        status = Ui::tr("下载已中断(网站要求登录或安全验证)，已保存%1").arg(saved);
    } else if (stopped) {
        status = Ui::tr("下载已终止，已保存%1").arg(saved);
    } else {
        status = Ui::tr("下载完毕，已保存%1").arg(saved);
        if (tally.failed > 0)
            status += Ui::tr("，失败%1张").arg(tally.failed);
        const int pagesFailed = int(state.Report->FailedPages().size());
        if (pagesFailed > 0)
            status += Ui::tr("，%n个页面无法读取", nullptr, pagesFailed);
    }
    port.SetControlText(ctl::StatusLine, status);
    QStringList notes;
    const QStringList failedAlbums = state.Report->AlbumsWithFailures();
    if (!failedAlbums.isEmpty())
        notes << Ui::tr("有图片下载失败的图集：") + failedAlbums.join(ListSeparator());
    if (!goneAlbums.isEmpty())
        notes << Ui::tr("已下架：") + goneAlbums.join(ListSeparator());
    port.SetControlText(ctl::ProgressLine, notes.join(Ui::tr("；")));
}

} // namespace

int DownloadPass(DownloadContext& context) {
    VantrelState& state = context.state;
    WindowPort& port = context.port;
    state.Settings.ReloadIfChanged(); // what vantrel-cli set meanwhile takes effect
    const ExtensionSettings extension = ReadExtensionIni(state.ProgramDir);
    BeginRun(state, true, state.DownloadState == kDownloadStopRequested);
    QString listFolder, listSubFolder;
    {
        const std::lock_guard<std::mutex> lock(state.TextLock);
        state.Extension = extension;
        listFolder = state.ListFolderName;
        listSubFolder = state.ListSubFolderName;
    }
    QString base = port.ControlText(ctl::SavePathBox).trimmed();
    if (base.isEmpty()) {
        port.MessageBox(Ui::tr("请先设置保存路径"), QString(), MessageButtons::Ok);
        state.DownloadState = 0;
        return 0;
    }
    if (!base.endsWith(u'/'))
        base += u'/';
    const QString saveRoot = base;
    base += listFolder + listSubFolder;
    if (!CreateFolderTree(base, port)) {
        port.MessageBox(Ui::tr("请检测设置的保存路径是否有误"), QString(), MessageButtons::Ok);
        state.Report->SavePathFailed();
        state.DownloadState = 0;
        return 0;
    }
    SetFileTimes(base, NowSeconds());

    EnterDownloadingState(state, port);
    ST_DOWNJOB& job = state.DownloadJob;
    job.folder = base;
    state.JobFolder.Set(base);
    const ST_DOWNSET down = state.Settings.DownSet(state.CurrentSite());
    const DownloadParams params{down.wMinSizeKB, down.wMaxSizeKB, down.wThreads, down.wTimeoutSec,
                                !(Flags(state) & SAVE_KEEP_HEIF_ORIGINALS)};

    const QList<int> picked = port.SelectedAlbums();
    state.Albums.SetPickedCount(int(picked.size()));
    state.Tally->Start(int(picked.size()));
    if (picked.isEmpty())
        port.MessageBox(Deciphered(stored::kNoSelectionMessage), QString(), MessageButtons::Ok);
    // Cleared for this pass, unless the stop was asked meanwhile (its state is stored before its flag).
    state.WorkerStopFlag = state.DownloadState == kDownloadStopRequested ? 1 : 0;
    PictureSlots pictureSlots(params, state, port, context.fetch, int(picked.size()), PictureBlockHandler(state, port));
    int total = 0;
    QStringList goneAlbums;
    for (int k = 0; k < picked.size(); ++k) {
        if (state.DownloadState == kDownloadStopRequested)
            break;
        job.clear();
        const ST_PERLISTRECORD album = state.Albums.at(picked[k]);
        QString albumBase = AlbumBase(album, saveRoot, base);
        if (albumBase != base && !CreateFolderTree(albumBase, port)) {
            port.MessageBox(Ui::tr("请检测设置的保存路径是否有误"), QString(), MessageButtons::Ok);
            state.Report->SavePathFailed();
            continue;
        }
        job.folder = albumBase;
        state.JobFolder.Set(albumBase);
        if (context.onAlbumTurn)
            context.onAlbumTurn(k, picked);
        context.showCollecting = pictureSlots.BeginCollecting(k + 1);
        if (!SetDownloadStateUnlessStopped(state.DownloadState, 1))
            break;
        if (context.showCollecting)
            port.SetControlText(ctl::ProgressLine, QStringLiteral("......"));
        const qsizetype goneBefore = state.Report->GoneItems().size();
        if (context.albumPagesFailed)
            *context.albumPagesFailed = 0;
        state.Pacer.SetCollecting(true); // paused, no page is read ahead meanwhile
        CollectAlbum(context, picked[k]);
        state.Pacer.SetCollecting(false);
        if (state.DownloadState == kDownloadStopRequested) {
            if (job.folderMade)
                RemoveEmptyAlbumFolder(job.folder, albumBase); // collected in part: stopped
            break;
        }
        if (state.Report->GoneItems().size() > goneBefore)
            goneAlbums << album.strName;
        // A page it needed failed, or its folder is a link it may not write through: not complete.
        const bool pagesMissing = (context.albumPagesFailed && *context.albumPagesFailed > 0) || job.folderRefused;
        state.Albums.update(picked[k], [&](ST_PERLISTRECORD& row) { row.nPictureCount = job.count(); });
        port.AlbumChanged(picked[k]); // 数量: the pictures found
        if (job.count() == 0) {
            EndAlbumWithoutPictures(state, album.strName, pagesMissing); // nothing new, or nothing found
            pictureSlots.NoPictures(k + 1);
            continue;
        }
        total += job.count();
        if (Flags(state) & SAVE_THUNDER_LIST_ONLY) {
            WriteAlbumListFile(job, album.strName);
            EndAlbumWithoutPictures(state, album.strName, pagesMissing);
            pictureSlots.NoPictures(k + 1);
            continue;
        }
        if (context.showCollecting)
            port.SetControlText(ctl::ProgressLine, Ui::tr("已开始下载图片"));
        state.WorkersRunning = 1;
        if (pictureSlots.Add(job, album.strName, k + 1, AlbumEnding(state, album.strName, pagesMissing, albumBase)))
            pictureSlots.WaitForRoom(); // the next album is collected once this one has no picture left to start
    }
    if (context.onAlbumTurn)
        context.onAlbumTurn(int(picked.size()), picked); // no page is read ahead any more: the readers end here
    pictureSlots.Finish();
    state.WorkersRunning = 0;
    SaveCookieJar();
    const QString lastFolder = job.folder;
    const bool stopped = state.DownloadState == kDownloadStopRequested || state.Pacer.Stopped();
    LeaveDownloadingState(state, port);
    ReportPassEnd(state, port, stopped, goneAlbums);
    if (total > 0 && (Flags(state) & SAVE_OPEN_FOLDER))
        port.OpenFolder(lastFolder);
    return total;
}
