// The picture slots of a download pass. Up to `threads` pictures download at once over the whole
// pass: when the album being downloaded has no picture left to start, a free slot starts the next
// album's first picture. Pictures start in album order, then index order. A coordinator thread shows
// the progress of the oldest album not finished and ends each album (its history, format and order
// fixes) once its last picture has ended, while the slots go on with the next albums' pictures.
#pragma once

#include "DownProc.h"

#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class PictureSlots {
public:
    // What is done when an album's pictures have all ended (stopped: the pass was stopped before some
    // of them ended by themselves). On the coordinator thread, in album order.
    using Ending = std::function<void(ST_DOWNJOB& job, int failed, bool stopped)>;
    // What is done when the site answers a picture with a sign-in or a robot check (again: on the
    // picture's second fetch): true when the picture may be fetched again (the user signed in), false
    // when the run ends as blocked. On a slot's thread; one at a time.
    using BlockHandler = std::function<bool(BlockKind kind, const QString& where, bool again)>;

    PictureSlots(const DownloadParams& params, VantrelState& state, WindowPort& port, const PictureFetcher& fetch,
                 int albumsPicked, BlockHandler onBlock = nullptr);
    ~PictureSlots(); // finishes the pass's albums (see Finish)
    PictureSlots(const PictureSlots&) = delete;
    PictureSlots& operator=(const PictureSlots&) = delete;

    // Album `number` (1-based in the pass) is being collected now. Its status line is shown when it is
    // the oldest album not finished; returns whether it is, so that its collecting texts may show.
    bool BeginCollecting(int number);
    // An album collected without pictures to download (nothing found, downloaded before, list file).
    void NoPictures(int number);
    // Hands the album's pictures to the slots. False when the coordinator could not be started (the
    // message is shown): the album's pictures are not downloaded.
    bool Add(const ST_DOWNJOB& job, const QString& albumName, int number, Ending ending);
    // Waits until no album has a picture left to start, or the stop.
    void WaitForRoom();
    // Waits until every album handed over has ended, or the stop; after it no picture starts. After a
    // stop the transfers in flight abort and their slots are waited for (a while), so that every
    // album whose pictures all ended is ended as complete. Returns the pictures that failed or did not
    // finish, over the albums handed over.
    int Finish();

    struct Shared; // what the slot threads share with the coordinator; it outlives late slots

private:
    void Coordinate();
    void ShowStatus(int number);
    bool StopAsked() const;

    std::shared_ptr<Shared> m_shared;
    VantrelState& m_state;
    WindowPort& m_port;
    const int m_albumsPicked;
    std::thread m_coordinator;
    bool m_started = false;
    bool m_startFailed = false;
    std::mutex m_displayLock;
    int m_statusShown = 0; // the album the status line names
};
