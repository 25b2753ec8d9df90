#include "DownProc.h"

#include "FileTimes.h"
#include "session/ControlIds.h"
#include "session/VantrelState.h"
#include "session/WindowPort.h"
#include "text/FileNames.h"
#include "text/PartFile.h"
#include "text/StringCtrl.h"
#include "text/Translate.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The most bytes of a whole path (PATH_MAX with its terminating zero); each component has its own
// limit of kComponentBytes.
constexpr int kPathBytes = 4095;

const QStringList kPictureExtensions = {".jpeg", ".jpg", ".bmp", ".gif", ".png", ".tif", ".webp", ".heic", ".avif"};

bool HasPictureExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot >= 0 && kPictureExtensions.contains(name.mid(dot).toLower());
}

struct EscapeValues {
    QString albumName;
    int pictureNumber;
    int albumNumber;
    int goodReviews;
    int sales;
    int picked;
    int albums;
    QString listFolder;
};

QString ReplaceCodes(QString text, const EscapeValues& v, bool folderCodesOnly) {
    // Code by code, ?1 to ?9: a replacement holding a later code is replaced again.
    if (!text.contains(u'?'))
        return text;
    static const QString codes[9] = {"?1", "?2", "?3", "?4", "?5", "?6", "?7", "?8", "?9"};
    const QString number = QString::number(v.albumNumber);
    const QString padded = QString::asprintf("%04d", v.albumNumber);
    const QString values[9] = {v.albumName,
                               QString::number(v.pictureNumber),
                               number,
                               QString::number(v.goodReviews),
                               QString::number(v.sales),
                               QString::number(v.picked),
                               QString::number(v.albums),
                               v.listFolder,
                               padded};
    for (int code = 1; code <= 9; ++code) {
        if (folderCodesOnly && code != 1 && code != 3 && code != 9)
            continue;
        text.replace(codes[code - 1], values[code - 1]);
    }
    return text;
}

QString BaseName(const ST_SAVESET& naming, const QString& address, const QString& nameText, const QString& albumName,
                 const QString& numberText) {
    switch (naming.byFileNameSource) {
    case NAME_BY_DESCRIPTION: {
        QString name = nameText;
        CleanFileName(name, 0, false);
        return name.isEmpty() ? albumName : name;
    }
    case NAME_BY_ADDRESS: {
        const qsizetype slash = address.lastIndexOf(u'/');
        return slash >= 1 ? address.mid(slash + 1) : numberText;
    }
    default:
        return numberText;
    }
}

// A link at the album's folder (or a kind sub-folder) was not made by the program: nothing is written
// through it, and the album is not complete. True when refused.
bool RefuseLinkedFolder(DownloadContext& context, const QString& folder) {
    QString path = folder;
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    if (!QFileInfo(path).isSymLink())
        return false;
    context.state.DownloadJob.folderRefused = true;
    context.port.MessageBox(Ui::tr("图集文件夹是一个链接，不会写入其中：") + folder, QString(), MessageButtons::Ok);
    return true;
}

void MakeAlbumFolder(DownloadContext& context, const ST_SAVESET& naming, const EscapeValues& values) {
    ST_DOWNJOB& job = context.state.DownloadJob;
    QString folder = naming.byFolderSource == FOLDER_BY_ALBUM_NAME ? values.albumName : QString();
    folder = FieldText(naming.szFolderPrefix) + folder + FieldText(naming.szFolderSuffix);
    folder = ReplaceCodes(folder, values, true);
    CleanFileName(folder, 0, false);
    folder = FitBytes(folder, kComponentBytes);
    if (!folder.isEmpty())
        job.folder += folder + u'/';
    QDir().mkdir(job.folder); // one level: the base path exists
    // Only a folder the program names for the album: the save path the user chose may be a link.
    if (!folder.isEmpty() && RefuseLinkedFolder(context, job.folder))
        return;
    if (!QFileInfo(job.folder).isDir()) // its pictures will fail: say why, once for the album
        context.port.MessageBox(Ui::tr("无法创建图集文件夹：") + job.folder, QString(), MessageButtons::Ok);
    RemoveStalePartFiles(job.folder); // what a killed run left half-written
    SetFileTimes(job.folder, NowSeconds());
    context.state.JobFolder.Set(job.folder);
    QMap<int, QString> history = ReadHistoryByKind(job.folder);
    const std::lock_guard<std::mutex> lock(context.state.TextLock);
    context.state.PreviousFirstUrl = history.take(int(PictureKind::Main));
    context.state.PreviousKindUrls = history;
}

} // namespace

void AddPicture(DownloadContext& context, const QString& address, const QString& nameText, const QString& headers,
                int albumIndex, PictureKind kind) {
    VantrelState& state = context.state;
    ST_DOWNJOB& job = state.DownloadJob;
    const ST_SAVESET naming = state.Settings.SaveSet(state.CurrentSite());
    const ST_PERLISTRECORD album = state.Albums.at(albumIndex);
    const QString numberText = QString::number(job.count() + 1);
    EscapeValues values{album.strName, job.count() + 1, album.nPosition + 1, album.nGoodReviews, album.nSales,
                        state.Albums.PickedCount(), state.Albums.size(), QString()};
    if (album.bOwnListValues) {
        values.listFolder = album.strListFolder;
    } else {
        const std::lock_guard<std::mutex> lock(state.TextLock);
        values.listFolder = state.ListFolderName;
    }

    // Every name text comes from a page: it is cleaned like any name, never taken as a path.
    QString name = FieldText(naming.szFilePrefix) + BaseName(naming, address, nameText, album.strName, numberText) +
                   FieldText(naming.szFileSuffix);
    name = ReplaceCodes(name, values, false);
    ReplaceByLists(name, FieldText(naming.szReplaceList), FieldText(naming.szReplacementList));
    CleanFileName(name, kTimeNameFallback, true);
    const QString uniquenessBase = name;
    if (!job.folderMade) { // at the album's first picture, also when that one was downloaded before
        job.folderMade = true;
        MakeAlbumFolder(context, naming, values);
    }

    // 按类型分文件夹: each kind in a sub-folder of the album's.
    const QString sub = (naming.wFlags & SAVE_KIND_FOLDERS) ? KindFolder(kind) + u'/' : QString();
    if (!sub.isEmpty() && !job.kindFoldersMade.contains(int(kind)) && !job.folderRefused) {
        job.kindFoldersMade.insert(int(kind));
        QDir().mkdir(job.folder + sub);
        RefuseLinkedFolder(context, job.folder + sub);
    }
    if (job.folderRefused)
        return;
    const int room = std::max<int>(1, kPathBytes - int((job.folder + sub).toUtf8().size()) - 16); // 16: extension and counter
    name = FitBytes(name, room);
    QString extension = kind == PictureKind::Video ? QStringLiteral(".mp4") : QStringLiteral(".jpg");
    if (HasPictureExtension(name)) {
        const qsizetype dot = name.lastIndexOf(u'.');
        extension = name.mid(dot);
        name.truncate(dot);
    }
    name = FitBytes(name, kComponentBytes - int(extension.toUtf8().size()));
    const auto taken = [&](const QString& candidate) { return job.nameKeys.contains((sub + candidate).toCaseFolded()); };
    for (unsigned k = 1; job.count() > 0 && taken(name + extension); ++k) {
        const QString counter = QStringLiteral("(%1)").arg(k);
        // The base is shortened, never the counter, so each k gives a new name within the path's room.
        const int left = std::min<int>(room, kComponentBytes - int(extension.toUtf8().size())) - int(counter.size());
        name = FitBytes(uniquenessBase, left) + counter;
    }
    name = sub + name + extension;

    // The history is checked per kind: main and description pictures are one sequence, as they
    // always were; option pictures and the video each their own.
    const int sequence = int(HistoryKind(kind));
    if (job.kindsDownloadedBefore.contains(sequence))
        return;
    QString previousFirst;
    {
        const std::lock_guard<std::mutex> lock(state.TextLock);
        previousFirst = sequence == int(PictureKind::Main) ? state.PreviousFirstUrl : state.PreviousKindUrls.value(sequence);
    }
    if ((naming.wFlags & SAVE_SKIP_DOWNLOADED) && !previousFirst.isEmpty() && address == previousFirst) {
        state.Tally->HistoryReached();
        if (sequence == int(PictureKind::Main) && !(naming.wFlags & (SAVE_SKU_PICTURES | SAVE_MAIN_VIDEO))) {
            // Downloaded before: the album is complete from here on (a stop asked meanwhile stays).
            SetDownloadStateUnlessStopped(state.DownloadState, 2);
        } else {
            job.kindsDownloadedBefore.insert(sequence); // the other kinds are still collected
        }
        return;
    }
    job.addresses.append(address);
    job.names.append(name);
    job.nameKeys.insert(name.toCaseFolded());
    job.headers.append(headers);
    job.kinds.append(kind);
    if (context.showCollecting)
        context.port.SetControlText(ctl::ProgressLine, Ui::tr("已获取到%1张图片信息").arg(job.count()));
    if (naming.wFlags & SAVE_NAME_FILE)
        AppendNameLine(job.folder, album.strName, nameText, job.count());
}
