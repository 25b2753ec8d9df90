#include "PictureSlots.h"

#include "session/ControlIds.h"
#include "session/VantrelState.h"
#include "session/WindowPort.h"
#include "text/Translate.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <vector>

namespace {

// How often the coordinator looks at the progress and the stop flag while pictures run.
constexpr std::chrono::milliseconds kProgressBeat{50};
// One thread: the pause between two pictures of an album.
constexpr std::chrono::seconds kPacedPause{2};
// After a stop, how long the pass waits for the slots' aborted transfers to end.
constexpr std::chrono::seconds kSlotsAfterStop{10};

// Texts of their own, not shared with the pass's job: late slots may still hold them when the pass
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

// One album in the slots. Slots still running after a stop keep it alive and count into it, never
// into a later album.
struct AlbumRun {
    AlbumRun(const ST_DOWNJOB& j, const QString& name, int n, PictureSlots::Ending e)
        : job(OwnCopy(j)), endingJob(OwnCopy(j)), albumName(Own(name)), number(n), count(job.count()), ending(std::move(e)) {}
    const ST_DOWNJOB job;   // what the slots read
    ST_DOWNJOB endingJob;   // the coordinator's own: the format fix renames its files
    const QString albumName;
    const int number;       // 1-based in the pass
    const int count;
    const PictureSlots::Ending ending;
    // Under the shared lock:
    int next = 0;     // the next picture to start: strictly in index order
    int finished = 0;
    int failed = 0;   // pictures that could not be fetched or written
    int stopped = 0;  // pictures the stop aborted
    // Every picture ended by itself (saved, refused or failed): the album may end as not stopped.
    bool AllEndedLocked() const { return finished >= count && stopped == 0; }
};

} // namespace

struct PictureSlots::Shared {
    Shared(const DownloadParams& p, const PictureFetcher& f, const VantrelState& state)
        : params(p), fetch(f), tally(state.Tally.Get()), report(state.Report.Get()), stopFlag(state.WorkerStopFlag),
          paced(p.threads == 1) {}
    const DownloadParams params;
    const PictureFetcher fetch;
    const std::shared_ptr<DownloadTally> tally; // held here: late slots may outlive the window's state
    const std::shared_ptr<RunReport> report;
    std::atomic<bool> abort{false};     // the stop: transfers in flight abort
    PictureSlots::BlockHandler onBlock; // set before the slots start
    std::mutex blockLock;               // one block handled at a time
    // The window's stop flag. Read by a slot only while closing is false (under the lock): after that
    // the window's state may be gone.
    const std::atomic<uint8_t>& stopFlag;
    // One thread: the coordinator hands the slot each picture itself, after its pause.
    const bool paced;

    std::mutex lock;
    std::condition_variable slotWork; // idle slots wait for a picture
    std::condition_variable changed;  // a picture ended or started: the coordinator and the pass look again
    std::deque<std::shared_ptr<AlbumRun>> toStart;    // albums with pictures not started, in pass order
    std::deque<std::shared_ptr<AlbumRun>> unfinished; // albums not yet ended, in pass order
    std::shared_ptr<AlbumRun> assignedAlbum;          // paced: the picture given to the slot
    int assignedPicture = -1;
    int liveSlots = 0;
    int idleSlots = 0;
    int collecting = 0;      // the album the pass is collecting, or 0
    bool finishing = false;  // the pass has handed over its last album
    bool closing = false;    // the coordinator has left: slots end after their picture
    int failedTotal = 0;

    bool StopSeenLocked() const { return closing || stopFlag.load(); }

    // The next picture of the pass, taken; -1 when none is left to start.
    int TakeNextLocked(std::shared_ptr<AlbumRun>& album) {
        if (toStart.empty())
            return -1;
        album = toStart.front();
        const int picture = album->next++;
        if (album->next >= album->count) {
            toStart.pop_front();
            changed.notify_all(); // the pass may collect the next album
        }
        return picture;
    }

    int UnstartedLocked() const {
        int pictures = 0;
        for (const auto& album : toStart)
            pictures += album->count - album->next;
        return pictures;
    }

    // No slot can run: the pictures not started fail at once, so their albums still end.
    void FailUnstartedLocked() {
        for (const auto& album : toStart) {
            for (int picture = album->next; picture < album->count; ++picture) {
                tally->Picture(DownloadTally::Outcome::Failed, 0);
                report->PictureFailed(album->job.addresses.value(picture).section(QStringLiteral("\r\n"), 0, 0), album->albumName);
            }
            album->failed += album->count - album->next;
            album->finished += album->count - album->next;
            album->next = album->count;
        }
        toStart.clear();
        changed.notify_all();
    }
};

namespace {

using Shared = PictureSlots::Shared;

// Whether a picture the site answered with a block may be fetched again: the handler asks (the first
// block of the run) or ends the run. Never once the coordinator has closed.
bool MayFetchAgain(Shared& shared, const PictureResult& result, bool again) {
    {
        const std::lock_guard<std::mutex> lock(shared.lock);
        if (shared.closing || !shared.onBlock)
            return false;
    }
    const std::lock_guard<std::mutex> one(shared.blockLock);
    return shared.onBlock(result.block, result.blockAddress, again);
}

void FetchOne(Shared& shared, AlbumRun& album, int picture) {
    PictureResult result;
    try {
        result = FetchPicture(album.job, picture, shared.params, shared.fetch, &shared.abort);
        if (result.block != BlockKind::None && MayFetchAgain(shared, result, false)) {
            result = FetchPicture(album.job, picture, shared.params, shared.fetch, &shared.abort); // signed in: once more
            if (result.block != BlockKind::None)
                MayFetchAgain(shared, result, true); // blocked again: the run ends as blocked
        }
    } catch (...) {
        // a failed picture counts as finished like a good one
    }
    if (result.stopped) {
        const std::lock_guard<std::mutex> lock(shared.lock);
        ++album.finished;
        ++album.stopped;
        shared.changed.notify_all();
        return;
    }
    if (result.outcome != DownloadTally::Outcome::Failed || result.block != BlockKind::None)
        shared.report->Reached();
    const bool video = album.job.kinds.value(picture, PictureKind::Main) == PictureKind::Video;
    shared.tally->Picture(result.outcome, result.bytes, video);
    const bool failed = result.outcome == DownloadTally::Outcome::Failed;
    if (failed)
        shared.report->PictureFailed(album.job.addresses.value(picture).section(QStringLiteral("\r\n"), 0, 0), album.albumName);
    const std::lock_guard<std::mutex> lock(shared.lock);
    // The ending's fixes and times follow the file; once the coordinator closes, a stopped album's
    // ending may already be reading its job.
    if (!result.renamedTo.isEmpty() && !shared.closing)
        album.endingJob.names[picture] = result.renamedTo;
    ++album.finished;
    album.failed += failed ? 1 : 0;
    // The coordinator looks in on its own beat; it is woken for an album's end, and for each end in
    // a paced pass, whose next picture it hands over itself.
    if (shared.paced || album.finished >= album.count)
        shared.changed.notify_all();
}

// One slot's thread: it lives until the pass closes and fetches one picture at a time; a slot
// refills itself, so a picture starts without waiting for the coordinator to wake.
void SlotLoop(const std::shared_ptr<Shared>& shared) {
    std::unique_lock<std::mutex> lock(shared->lock);
    for (;;) {
        std::shared_ptr<AlbumRun> album;
        int picture = -1;
        ++shared->idleSlots;
        if (shared->paced) {
            shared->changed.notify_all(); // the coordinator hands over the next picture
            shared->slotWork.wait(lock, [&] { return shared->closing || shared->assignedPicture >= 0; });
            --shared->idleSlots;
            if (shared->closing)
                break;
            album = std::move(shared->assignedAlbum);
            picture = std::exchange(shared->assignedPicture, -1);
        } else {
            shared->slotWork.wait(lock, [&] { return shared->StopSeenLocked() || !shared->toStart.empty(); });
            --shared->idleSlots;
            if (shared->StopSeenLocked())
                break;
            picture = shared->TakeNextLocked(album);
        }
        lock.unlock();
        FetchOne(*shared, *album, picture);
        lock.lock();
    }
    --shared->liveSlots;
    shared->changed.notify_all(); // a stopped pass waits for its slots
}

// Starts slot threads until the pictures waiting have one each, at most `threads` in all. Under the lock.
void StartSlotsLocked(const std::shared_ptr<Shared>& shared) {
    const int wanted = shared->paced ? 1 : shared->UnstartedLocked();
    int spare = shared->idleSlots;
    while (shared->liveSlots < int(shared->params.threads) && spare < wanted) {
        try {
            std::thread([shared] { SlotLoop(shared); }).detach();
        } catch (const std::system_error&) {
            break;
        }
        ++shared->liveSlots;
        ++spare;
    }
    if (shared->liveSlots == 0)
        shared->FailUnstartedLocked();
    shared->slotWork.notify_all();
}

} // namespace

PictureSlots::PictureSlots(const DownloadParams& params, VantrelState& state, WindowPort& port, const PictureFetcher& fetch,
                           int albumsPicked, BlockHandler onBlock)
    : m_shared(std::make_shared<Shared>(params, fetch, state)), m_state(state), m_port(port), m_albumsPicked(albumsPicked) {
    m_shared->onBlock = std::move(onBlock);
}

PictureSlots::~PictureSlots() {
    Finish();
}

void PictureSlots::ShowStatus(int number) {
    if (m_albumsPicked <= 0 || number <= 0)
        return; // one album alone: no pass to name it in
    const std::lock_guard<std::mutex> lock(m_displayLock);
    if (number <= m_statusShown)
        return;
    m_statusShown = number;
    m_state.Tally->BeginAlbum(number);
    m_port.SetControlText(ctl::StatusLine, Ui::tr("正在下载第%1/%2个图集").arg(QString::number(number), QString::number(m_albumsPicked)));
}

bool PictureSlots::BeginCollecting(int number) {
    bool oldest;
    {
        const std::lock_guard<std::mutex> lock(m_shared->lock);
        m_shared->collecting = number;
        oldest = m_shared->unfinished.empty();
    }
    if (oldest)
        ShowStatus(number);
    return oldest;
}

void PictureSlots::NoPictures(int number) {
    const std::lock_guard<std::mutex> lock(m_shared->lock);
    if (m_shared->collecting == number)
        m_shared->collecting = 0;
}

bool PictureSlots::Add(const ST_DOWNJOB& job, const QString& albumName, int number, Ending ending) {
    if (m_startFailed)
        return false;
    if (!m_started) {
        try {
            m_coordinator = std::thread([this] { Coordinate(); });
            m_started = true;
        } catch (const std::system_error&) {
            m_startFailed = true;
            m_port.MessageBox(QStringLiteral("Create thread:DownPicFunc failed."), QString(), MessageButtons::Ok);
            return false;
        }
    }
    auto album = std::make_shared<AlbumRun>(job, albumName, number, std::move(ending));
    m_state.Tally->PicturesFound(album->count);
    const std::lock_guard<std::mutex> lock(m_shared->lock);
    if (m_shared->collecting == number)
        m_shared->collecting = 0;
    if (m_shared->closing)
        return true; // stopped meanwhile: nothing more starts
    m_shared->unfinished.push_back(album);
    if (album->count > 0)
        m_shared->toStart.push_back(album);
    StartSlotsLocked(m_shared);
    m_shared->changed.notify_all();
    return true;
}

void PictureSlots::WaitForRoom() {
    std::unique_lock<std::mutex> lock(m_shared->lock);
    while (!m_shared->toStart.empty() && !m_shared->closing && !StopAsked())
        m_shared->changed.wait_for(lock, kProgressBeat);
}

int PictureSlots::Finish() {
    if (!m_started)
        return 0;
    {
        const std::lock_guard<std::mutex> lock(m_shared->lock);
        m_shared->finishing = true;
        m_shared->changed.notify_all();
    }
    if (m_coordinator.joinable())
        m_coordinator.join();
    const std::lock_guard<std::mutex> lock(m_shared->lock);
    return m_shared->failedTotal;
}

void PictureSlots::Coordinate() {
    Shared& shared = *m_shared;
    std::shared_ptr<AlbumRun> shown; // the album the progress line counts
    int shownFinished = -1;
    const auto showProgress = [&](const std::shared_ptr<AlbumRun>& album, int finished) {
        if (album != shown) {
            ShowStatus(album->number);
            m_state.Tally->AlbumPictures(album->count);
            shown = album;
            shownFinished = -1;
        }
        if (finished != shownFinished) {
            m_port.SetControlText(ctl::ProgressLine, Ui::tr("已下载%1/%2......").arg(QString::number(finished), QString::number(album->count)));
            m_state.Tally->AlbumProgress(finished);
            shownFinished = finished;
        }
    };
    // An album with failed pictures says so: "已下载n/n" only when every picture came.
    const auto showEnd = [&](const AlbumRun& album) {
        int failed;
        {
            const std::lock_guard<std::mutex> lock(shared.lock);
            failed = album.failed;
        }
        if (failed > 0)
            m_port.SetControlText(ctl::ProgressLine, Ui::tr("已下载%1/%2，失败%3张")
                                                         .arg(QString::number(album.count - failed), QString::number(album.count),
                                                              QString::number(failed)));
    };
    bool stopped = false;
    for (bool done = false; !done;) {
        std::vector<std::shared_ptr<AlbumRun>> ended;
        std::shared_ptr<AlbumRun> front;
        int frontFinished = 0, collecting = 0;
        bool handOver = false, pauseFirst = false;
        {
            std::unique_lock<std::mutex> lock(shared.lock);
            const auto slotWaits = [&] {
                return shared.paced && shared.idleSlots > 0 && shared.assignedPicture < 0 && !shared.toStart.empty();
            };
            shared.changed.wait_for(lock, kProgressBeat, [&] {
                const bool frontEnded = !shared.unfinished.empty() && shared.unfinished.front()->finished >= shared.unfinished.front()->count;
                return frontEnded || (shared.finishing && shared.unfinished.empty()) || slotWaits();
            });
            if (StopAsked()) {
                stopped = true;
                break;
            }
            while (!shared.unfinished.empty() && shared.unfinished.front()->finished >= shared.unfinished.front()->count) {
                ended.push_back(shared.unfinished.front());
                shared.unfinished.pop_front();
            }
            done = shared.finishing && shared.unfinished.empty();
            if (!shared.unfinished.empty()) {
                front = shared.unfinished.front();
                frontFinished = front->finished;
            }
            collecting = shared.collecting;
            handOver = slotWaits();
            pauseFirst = handOver && shared.toStart.front()->next > 0; // the first picture of an album starts at once
        }
        for (const auto& album : ended) {
            showProgress(album, album->count);
            showEnd(*album);
            if (album->ending)
                album->ending(album->endingJob, album->failed, false); // no slot counts into it any more
            const std::lock_guard<std::mutex> lock(shared.lock);
            shared.failedTotal += album->failed;
        }
        if (front)
            showProgress(front, frontFinished);
        else if (collecting > 0)
            ShowStatus(collecting);
        if (handOver) {
            // The pause between pictures, in beats that look at the stop: none starts after it.
            const auto pauseEnd = std::chrono::steady_clock::now() + kPacedPause;
            while (pauseFirst && !StopAsked() && std::chrono::steady_clock::now() < pauseEnd)
                std::this_thread::sleep_for(kProgressBeat);
            if (StopAsked()) {
                stopped = true;
                break;
            }
            const std::lock_guard<std::mutex> lock(shared.lock);
            if (shared.assignedPicture < 0)
                shared.assignedPicture = shared.TakeNextLocked(shared.assignedAlbum);
            shared.slotWork.notify_all();
        }
    }
    if (stopped)
        shared.abort = true; // the transfers in flight end now
    std::deque<std::shared_ptr<AlbumRun>> inFlight;
    {
        std::unique_lock<std::mutex> lock(shared.lock);
        shared.closing = true; // busy slots end after their picture
        shared.slotWork.notify_all();
        shared.changed.notify_all();
        // The slots end with the pass (idle ones at once; after a stop their transfers abort, and what
        // they saved before it still counts for its album); one stuck longer is left to itself.
        const auto waitEnd = std::chrono::steady_clock::now() + kSlotsAfterStop;
        while (shared.liveSlots > 0 && std::chrono::steady_clock::now() < waitEnd)
            shared.changed.wait_for(lock, kProgressBeat);
        if (stopped)
            inFlight.swap(shared.unfinished);
    }
    // After a stop, in album order: an album whose pictures all ended by themselves is ended as any
    // other; the rest are stopped.
    for (const auto& album : inFlight) {
        int failed;
        bool complete;
        {
            const std::lock_guard<std::mutex> lock(shared.lock);
            complete = album->AllEndedLocked();
            failed = album->failed + (complete ? 0 : album->count - album->finished + album->stopped);
        }
        if (complete)
            showEnd(*album);
        if (album->ending)
            album->ending(album->endingJob, failed, !complete);
        const std::lock_guard<std::mutex> lock(shared.lock);
        shared.failedTotal += failed;
    }
}

bool PictureSlots::StopAsked() const {
    return m_state.WorkerStopFlag || m_state.Pacer.Stopped();
}
