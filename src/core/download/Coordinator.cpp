#include "DownProc.h"

#include "HeifPictures.h"
#include "PictureSlots.h"

#include "session/BlockPages.h"
#include "session/VantrelState.h"

int DownPicFunc(const ST_DOWNJOB& job, const DownloadParams& params, VantrelState& state, WindowPort& port,
                const PictureFetcher& fetch, const QString& albumName) {
    if (job.count() == 0 || params.threads == 0)
        return 0;
    state.WorkersRunning = 1;
    PictureSlots pictureSlots(params, state, port, fetch, 0);
    pictureSlots.Add(job, albumName, 1, nullptr);
    const int failed = pictureSlots.Finish();
    state.WorkersRunning = 0;
    return failed;
}

namespace {

// The bytes of the answer: counted as they came (a saved file keeps only its head in memory).
qint64 BodyBytes(const ST_HTTPRESPONSE& response) {
    return std::max<qint64>(response.nBodyBytes, response.body.size());
}

// A picture answered by the site's sign-in or robot check, as a page may be: sent there, or the
// slider check's page in its place.
void ReadBlock(const ST_HTTPREQUEST& request, const ST_HTTPRESPONSE& response, PictureResult& result) {
    const QString final = response.strFinalUrl;
    if (!final.isEmpty() && IsSignInAddress(final) && !IsSignInAddress(request.strUrl))
        result.block = BlockKind::SignIn;
    else if (!final.isEmpty() && IsRobotCheckAddress(final) && !IsRobotCheckAddress(request.strUrl))
        result.block = BlockKind::RobotCheck;
    else if (response.bNotPicture && HasSliderMarks(QString::fromUtf8(response.body.left(64 * 1024))))
        result.block = BlockKind::RobotCheck;
    if (result.block != BlockKind::None) {
        result.blockAddress = final.isEmpty() ? request.strUrl : final;
        result.outcome = DownloadTally::Outcome::Failed;
    }
}

PictureResult Result(DownloadTally::Outcome outcome, int64_t bytes) {
    PictureResult result;
    result.outcome = outcome;
    result.bytes = bytes;
    return result;
}

PictureResult ResultOf(const ST_HTTPREQUEST& request, const ST_HTTPRESPONSE& response, bool fetched) {
    if (fetched && (response.bSaved || request.strSavePath.isEmpty()))
        return Result(DownloadTally::Outcome::Saved, BodyBytes(response));
    if (!fetched && response.bOutsideLimits)
        return Result(DownloadTally::Outcome::OutsideLimits, 0);
    PictureResult failed = Result(DownloadTally::Outcome::Failed, 0);
    ReadBlock(request, response, failed);
    return failed;
}

} // namespace

PictureResult FetchPicture(const ST_DOWNJOB& job, int index, const DownloadParams& params, const PictureFetcher& fetch,
                           const std::atomic<bool>* stop) {
    const QString entry = job.addresses.value(index);
    const qsizetype split = entry.indexOf(QStringLiteral("\r\n"));
    const QString address = split < 0 ? entry : entry.left(split);
    const QString alternative = split < 0 ? QString() : entry.mid(split + 2);
    const QString name = job.names.value(index);

    ST_HTTPREQUEST request(QString(), QString(), 20000);
    request.strUrl = address;
    request.strHeaders = job.headers.value(index);
    request.dwReadTimeout = params.timeoutSec * 1000;
    const bool video = job.kinds.value(index, PictureKind::Main) == PictureKind::Video;
    // The size limits are the pictures': a video has only a ceiling of its own.
    request.nMinKB = video ? 0 : params.minKB;
    request.nMaxKB = video ? 0 : params.maxKB;
    request.nCeilingBytes = video ? kMostVideoBytes : 0;
    request.strSavePath = job.folder + name;
    request.byAttempts = 2;
    request.byRetryDelay = 1;
    request.pStop = stop;
    ST_HTTPRESPONSE response;
    const auto stoppedNow = [&](bool fetched) { return !fetched && (response.bStopped || (stop && stop->load())); };
    bool fetched = fetch(request, response, FETCH_CACHEWRITE | FETCH_FROMCACHE);
    if (!stoppedNow(fetched) && !alternative.isEmpty() &&
        (BodyBytes(response) == 0 || (alternative.indexOf(kPictureHostMarker) >= 1 && BodyBytes(response) < 600))) {
        request.strUrl = alternative;
        fetched = fetch(request, response, FETCH_CACHEWRITE | FETCH_FROMCACHE);
    }
    if (stoppedNow(fetched)) {
        PictureResult stopped;
        stopped.stopped = true;
        return stopped;
    }
    PictureResult result = ResultOf(request, response, fetched);
    const IsoMedia media = IsoMediaOf(response.body); // a saved picture's head stays in the body
    if (result.outcome == DownloadTally::Outcome::Saved && response.bSaved && !video &&
        (media == IsoMedia::Heic || media == IsoMedia::Avif)) {
        // A HEIC or AVIF original becomes a JPEG, or keeps its own extension: never a ".jpg" that
        // holds no JPEG.
        const QString finished = FinishHeifPicture(request.strSavePath, params.jpegPictures);
        if (finished != request.strSavePath)
            result.renamedTo = finished.mid(job.folder.size());
    }
    return result;
}
