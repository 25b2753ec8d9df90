// What a download pass has done so far, for a progress meter and a closing summary. Counted by the
// pass and its picture workers (any thread), read by anyone at any time. Workers that outlive a
// stopped album hold their own reference, so the tally outlives them.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

struct DownloadTallySnapshot {
    int albumsPicked = 0;     // albums the pass was asked for
    int albumNumber = 0;      // the album being worked on, 1-based; 0 before the first
    int albumsDone = 0;       // albums whose pictures were all fetched (or listed)
    int albumPictures = 0;    // pictures of the current album's job
    int albumFinished = 0;    // of those, finished (saved, refused or failed)
    int picturesFound = 0;    // pictures handed to the download so far, over all albums
    int saved = 0;            // pictures written to disk
    int sizeSkipped = 0;      // pictures outside the size limits
    int failed = 0;           // pictures that could not be fetched or written
    int videos = 0;           // of the saved, videos
    int albumsFailed = 0;     // albums that missed a page or a picture
    int albumsStopped = 0;    // albums the stop cut short
    int historyAlbums = 0;    // albums cut short because their pictures were downloaded before
    int64_t bytes = 0;        // bytes of the saved pictures
    double seconds = 0;       // since the pass started
};

class DownloadTally {
public:
    enum class Outcome { Saved, OutsideLimits, Failed };

    // A new pass over this many albums.
    void Start(int albumsPicked) {
        m_albumsPicked = albumsPicked;
        m_albumNumber = 0;
        m_albumsDone = 0;
        m_albumPictures = 0;
        m_albumFinished = 0;
        m_saved = 0;
        m_sizeSkipped = 0;
        m_failed = 0;
        m_videos = 0;
        m_albumsFailed = 0;
        m_albumsStopped = 0;
        m_historyAlbums = 0;
        m_picturesFound = 0;
        m_bytes = 0;
        m_start = Clock::now().time_since_epoch().count();
    }
    void BeginAlbum(int number) {
        m_albumNumber = number;
        m_albumPictures = 0;
        m_albumFinished = 0;
    }
    void AlbumPictures(int count) { m_albumPictures = count; }
    void AlbumProgress(int finished) { m_albumFinished = finished; }
    void PicturesFound(int count) { m_picturesFound += count; }
    void AlbumDone() { ++m_albumsDone; }
    void AlbumFailed() { ++m_albumsFailed; }
    void AlbumStopped() { ++m_albumsStopped; }
    void HistoryReached() { ++m_historyAlbums; }
    void Picture(Outcome outcome, int64_t bytes, bool video = false) {
        switch (outcome) {
        case Outcome::Saved:
            ++m_saved;
            m_videos += video ? 1 : 0;
            m_bytes += bytes;
            break;
        case Outcome::OutsideLimits:
            ++m_sizeSkipped;
            break;
        case Outcome::Failed:
            ++m_failed;
            break;
        }
    }

    DownloadTallySnapshot Snapshot() const {
        DownloadTallySnapshot s;
        s.albumsPicked = m_albumsPicked;
        s.albumNumber = m_albumNumber;
        s.albumsDone = m_albumsDone;
        s.albumPictures = m_albumPictures;
        s.albumFinished = m_albumFinished;
        s.saved = m_saved;
        s.sizeSkipped = m_sizeSkipped;
        s.failed = m_failed;
        s.videos = m_videos;
        s.albumsFailed = m_albumsFailed;
        s.albumsStopped = m_albumsStopped;
        s.historyAlbums = m_historyAlbums;
        s.picturesFound = m_picturesFound;
        s.bytes = m_bytes;
        const int64_t start = m_start;
        if (start != 0)
            s.seconds = std::chrono::duration<double>(Clock::duration(Clock::now().time_since_epoch().count() - start)).count();
        return s;
    }

private:
    using Clock = std::chrono::steady_clock;
    std::atomic<int> m_albumsPicked{0}, m_albumNumber{0}, m_albumsDone{0}, m_albumPictures{0}, m_albumFinished{0};
    std::atomic<int> m_saved{0}, m_sizeSkipped{0}, m_failed{0}, m_historyAlbums{0}, m_picturesFound{0};
    std::atomic<int> m_videos{0}, m_albumsFailed{0}, m_albumsStopped{0};
    std::atomic<int64_t> m_bytes{0};
    std::atomic<int64_t> m_start{0};
};
