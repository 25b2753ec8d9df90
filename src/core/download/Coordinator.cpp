#include "DownProc.h"

#include "session/ControlIds.h"
#include "session/VantrelState.h"
#include "session/WindowPort.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// How often the coordinator looks at the album's progress and the stop flag while pictures run.
constexpr std::chrono::milliseconds kProgressBeat{50};

// One album's download, shared by its coordinator and its workers. Workers that are still running
// after a stop keep it alive and count into it, never into a later album.
// Texts of their own, not shared with the pass's job: late workers may still hold them when the pass
// has moved on and changed its job.
QString Own(const QString& text) {
    return QString(text.constData(), text.size());
}

ST_DOWNJOB OwnCopy(const ST_DOWNJOB& job) {
    ST_DOWNJOB copy;
    for (const QString& a : job.addresses)
        copy.addresses << Own(a);
    for (const QString& n : job.names)
        copy.names << Own(n);
    for (const QString& h : job.headers)
        copy.headers << Own(h);
    copy.folder = Own(job.folder);
    copy.kinds = job.kinds;
    return copy;
}

struct AlbumRun {
    AlbumRun(const ST_DOWNJOB& j, const DownloadParams& p, const PictureFetcher& f, const VantrelState& state, const QString& name)
        : job(OwnCopy(j)), params(p), fetch(f), tally(state.Tally), report(state.Report), albumName(Own(name)), count(job.count()),
          stopFlag(state.WorkerStopFlag), paced(p.threads == 1) {}
    const ST_DOWNJOB job;
    const DownloadParams params;
    const PictureFetcher fetch;
    const std::shared_ptr<DownloadTally> tally; // held here: late workers may outlive the window's state
    const std::shared_ptr<RunReport> report;
    const QString albumName;
    const int count;
    // The window's stop flag. Read by a worker only while the coordinator still runs (closing is
    // false under the lock): after that the window's state may be gone.
    const std::atomic<uint8_t>& stopFlag;
    // One thread: the coordinator starts each picture itself, after its pause.
    const bool paced;
    std::mutex lock;
    std::condition_variable workerEnded;
    std::condition_variable workGiven; // paced: the slot waits for its next picture
    int next = 0;                      // the next picture to start: strictly in index order
    int assigned = -1;                 // paced: the picture given to the slot, or -1
    int finished = 0;
    int failed = 0;                    // pictures that could not be fetched or written
    int liveSlots = 0;                 // slots whose thread could be made
    bool closing = false;              // the coordinator has left: slots end after their picture
};

// The next picture of a slot whose picture has ended, or -1 when the slot is done. Under the lock.
int NextPictureLocked(AlbumRun& run, std::unique_lock<std::mutex>& lock) {
    if (run.paced) {
        run.workGiven.wait(lock, [&] { return run.closing || run.assigned >= 0; });
        const int picture = run.closing ? -1 : run.assigned;
        run.assigned = -1;
        return picture;
    }
    // A slot refills itself, so a picture starts without waiting for the coordinator to wake.
    if (run.closing || run.stopFlag.load() || run.next >= run.count)
        return -1;
    return run.next++;
}

// One slot's thread: it lives for the album and fetches one picture at a time.
void SlotLoop(const std::shared_ptr<AlbumRun>& run, int picture) {
    while (picture >= 0) {
        PictureResult result;
        try {
            result = FetchPicture(run->job, picture, run->params, run->fetch);
        } catch (...) {
            // a failed picture counts as finished like a good one
        }
        run->tally->Picture(result.outcome, result.bytes);
        const bool failed = result.outcome == DownloadTally::Outcome::Failed;
        if (failed)
            run->report->PictureFailed(run->job.addresses.value(picture).section(QStringLiteral("\r\n"), 0, 0), run->albumName);
        std::unique_lock<std::mutex> lock(run->lock);
        ++run->finished;
        run->failed += failed ? 1 : 0;
        // The coordinator looks in on its own beat; it is woken for the album's end, and for each end
        // of a paced album, whose next picture it starts itself.
        if (run->paced || run->finished >= run->count)
            run->workerEnded.notify_one();
        picture = NextPictureLocked(*run, lock);
    }
}

// Starts a slot on the picture that is next; a slot whose thread cannot be made counts its picture
// as finished at once, so the album still ends. Under the lock.
void StartSlotLocked(const std::shared_ptr<AlbumRun>& run) {
    const int picture = run->next++;
    try {
        std::thread([run, picture] { SlotLoop(run, picture); }).detach();
        ++run->liveSlots;
    } catch (const std::system_error&) {
        ++run->finished;
    }
}

} // namespace

int DownPicFunc(const ST_DOWNJOB& job, const DownloadParams& params, VantrelState& state, WindowPort& port,
                const PictureFetcher& fetch, const QString& albumName) {
    const int count = job.count();
    const int slotCount = std::min<int>(int(params.threads), count);
    if (slotCount <= 0)
        return 0;
    state.WorkersRunning = 1;
    auto run = std::make_shared<AlbumRun>(job, params, fetch, state, albumName);
    {
        const std::lock_guard<std::mutex> lock(run->lock);
        for (int s = 0; s < slotCount; ++s)
            StartSlotLocked(run);
        if (run->liveSlots == 0) // no thread at all: no picture can be fetched, and the album ends
            run->finished = run->next = count;
    }
    int seen = 0; // pictures finished when the coordinator last looked
    int lastShown = count + 1;
    for (;;) {
        int finished;
        {
            std::unique_lock<std::mutex> lock(run->lock);
            run->workerEnded.wait_for(lock, kProgressBeat, [&] {
                return run->finished >= count || (run->paced && run->finished > seen);
            });
            if (run->finished == seen && !state.WorkerStopFlag)
                continue; // nothing ended within the beat
            seen = finished = run->finished;
        }
        if (state.WorkerStopFlag)
            break;
        if (run->paced && finished < count) {
            // The pause between pictures, in beats that look at the stop: none starts after it.
            const auto pauseEnd = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (!state.WorkerStopFlag && std::chrono::steady_clock::now() < pauseEnd)
                std::this_thread::sleep_for(kProgressBeat);
            if (state.WorkerStopFlag)
                break;
            const std::lock_guard<std::mutex> lock(run->lock);
            if (run->next < count) {
                run->assigned = run->next++;
                run->workGiven.notify_one();
            }
        }
        const bool last = finished >= count;
        if (finished != lastShown || last) {
            port.SetControlText(ctl::ProgressLine, QStringLiteral("已下载%1/%2......").arg(QString::number(finished), QString::number(count)));
            lastShown = finished;
        }
        if (last)
            break;
    }
    int failed;
    {
        const std::lock_guard<std::mutex> lock(run->lock);
        run->closing = true; // busy slots finish their picture on their own
        run->workGiven.notify_all();
        failed = run->failed + (run->count - run->finished); // a picture a slot could not start for fails too
    }
    state.WorkersRunning = 0;
    return failed;
}

namespace {

// The bytes of the answer: counted as they came (a saved file keeps only its head in memory).
qint64 BodyBytes(const ST_HTTPRESPONSE& response) {
    return std::max<qint64>(response.nBodyBytes, response.body.size());
}

PictureResult ResultOf(const ST_HTTPREQUEST& request, const ST_HTTPRESPONSE& response, bool fetched) {
    if (fetched && (response.bSaved || request.strSavePath.isEmpty()))
        return {DownloadTally::Outcome::Saved, BodyBytes(response)};
    if (!fetched && response.bOutsideLimits)
        return {DownloadTally::Outcome::OutsideLimits, 0};
    return {DownloadTally::Outcome::Failed, 0};
}

} // namespace

PictureResult FetchPicture(const ST_DOWNJOB& job, int index, const DownloadParams& params, const PictureFetcher& fetch) {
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
    request.strSavePath = name.startsWith(u'/') ? name : job.folder + name;
    request.byAttempts = 2;
    request.byRetryDelay = 1;
    ST_HTTPRESPONSE response;
    bool fetched = fetch(request, response, FETCH_CACHEWRITE | FETCH_FROMCACHE);
    if (alternative.isEmpty())
        return ResultOf(request, response, fetched);
    if (BodyBytes(response) == 0 || (alternative.indexOf(kPictureHostMarker) >= 1 && BodyBytes(response) < 600)) {
        request.strUrl = alternative;
        fetched = fetch(request, response, FETCH_CACHEWRITE | FETCH_FROMCACHE);
    }
    return ResultOf(request, response, fetched);
}
