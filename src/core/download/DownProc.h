// The download engine: the pass over the selected albums, the picture sink the item parsers fill
// (AddPicture), the coordinator and its picture workers, the history and name files, and the format
// and order fixes.
#pragma once

#include "http/URLSource2.h"
#include "session/DownloadJob.h"
#include "session/DownloadTally.h"
#include "session/PictureKind.h"
#include "session/RunReport.h"

#include <QMap>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class WindowPort;
struct VantrelState;

using PictureFetcher = std::function<bool(ST_HTTPREQUEST&, ST_HTTPRESPONSE&, int)>;
// What an item parser hands each picture to: address, name text, extra header lines.
using PictureSink =
    std::function<void(const QString& address, const QString& nameText, const QString& headers, PictureKind kind)>;
// Collects one album's pictures into the sink; checks DownloadState after each picture.
using ItemParser = std::function<void(int albumIndex, const PictureSink& sink)>;

struct DownloadParams {
    uint32_t minKB = 0;
    uint32_t maxKB = 0;
    uint32_t threads = 5;
    uint32_t timeoutSec = 30;
    bool jpegPictures = true; // 转为JPG: HEIC and AVIF pictures converted to JPEG, else kept as they came
};

struct DownloadContext {
    VantrelState& state;
    WindowPort& port;
    ItemParser parser;              // the marketplace's item parser for this list
    PictureFetcher fetch = FetchUrl; // pages and pictures
    // Told when the album at `index` of the picked albums becomes the one collected (item pages may be
    // read ahead from there), and with the number of albums picked once no album is collected any more.
    std::function<void(int index, const QList<int>& picked)> onAlbumTurn{};
    // Whether the album collected is the oldest not finished: only then its collecting texts show
    // (the progress line counts the oldest album). Download-pass thread.
    bool showCollecting = true;
    // The pages of the album being collected that failed (see ListContext); null: none counted.
    std::shared_ptr<int> albumPagesFailed{};
};

// The whole pass, on the calling thread (the download thread). DownloadState is 1 when it is
// called and 0 when it returns. Returns the number of pictures collected over all albums.
int DownloadPass(DownloadContext& context);

// Names the picture, makes the album folder at the album's first picture, keeps names unique,
// checks the history and appends the picture to the job. Download-pass thread.
void AddPicture(DownloadContext& context, const QString& address, const QString& nameText, const QString& headers,
                int albumIndex, PictureKind kind = PictureKind::Main);

// Downloads every picture of one album alone with up to params.threads slots (see PictureSlots),
// started in index order; returns when all have finished or the stop flag is seen (slots still running
// then finish on their own and count into this album's counter only). Progress goes to control 1006,
// each picture's outcome to the state's tally, each failed picture's address to the state's report.
// Returns the pictures that failed or did not finish (after a stop, those not finished).
int DownPicFunc(const ST_DOWNJOB& job, const DownloadParams& params, VantrelState& state, WindowPort& port,
                const PictureFetcher& fetch, const QString& albumName = QString());

struct PictureResult {
    DownloadTally::Outcome outcome = DownloadTally::Outcome::Failed;
    int64_t bytes = 0;
    QString renamedTo; // the job's name of the picture when saving changed its extension (HEIC, AVIF)
    BlockKind block = BlockKind::None; // the site answered with a sign-in or a robot check
    QString blockAddress;              // the page it sent, to open in the login browser
    bool stopped = false;              // the run's stop aborted it: neither saved nor failed
};

// One picture of the job: the request of its worker, and the alternative address rule. stop: the
// pass's stop, which aborts the transfer (may be null).
PictureResult FetchPicture(const ST_DOWNJOB& job, int index, const DownloadParams& params, const PictureFetcher& fetch,
                           const std::atomic<bool>* stop = nullptr);

// The picture host whose tiny answers mean "try the alternative address".
inline const QString kPictureHostMarker = QStringLiteral("alicdn.com");

// Creates the folder and its missing parents; on failure shows the partial path that could not be
// made and returns false. The path ends with "/" afterwards.
bool CreateFolderTree(QString& path, WindowPort& port);

// The extension a file's first bytes call for (seven, or the ftyp box of ISO media), or an empty
// text for none.
QString SignatureExtension(const QByteArray& firstBytes);
// Renames the file to the extension of its content, never over anything at the new name; the path
// follows when the file moved.
void FixOneFile(QString& path);
void FixAlbumFormats(ST_DOWNJOB& job);
// File times in descending steps of 60 seconds, the first picture newest.
void FixAlbumOrder(const ST_DOWNJOB& job);

// "%s%s.lst": the job's addresses in code page 936, CR LF each.
void WriteAlbumListFile(const ST_DOWNJOB& job, const QString& albumName);

// The history file "pic.wmz" and the name file of an album folder.
QString ReadHistory(const QString& folder);
// The first address of each history sequence the file names (PictureKind Main, Option, Video), in one read.
QMap<int, QString> ReadHistoryByKind(const QString& folder);
// The first address of the kind (option pictures, the video) that the history file names; empty when none.
QString ReadKindHistory(const QString& folder, PictureKind kind);
void WriteHistory(const ST_DOWNJOB& job);
void AppendNameLine(const QString& folder, const QString& albumName, const QString& nameText, int picturesInJob);
