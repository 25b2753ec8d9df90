// The main window's state that the engine's threads read and write: the album list, the settings
// record, the state bytes and the texts of the current list. One object lives as long as the window.
#pragma once

#include "DownloadJob.h"
#include "DownloadTally.h"
#include "RunPacer.h"
#include "RunReport.h"
#include "albums/AlbumList.h"
#include "settings/ExtensionIni.h"
#include "settings/SoftData.h"

#include <QMap>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

// The settings record with its file. Readers take a copy; writers change it under the lock and the
// change is saved whole right away.
class SettingsStore {
public:
    void SetPath(const QString& path);
    QString Path() const;

    // Loads the file (clamps and first-run defaults) and saves it back. A damaged file is moved aside
    // ("soft.dat.bad-<time>") and the defaults used; a file that is not a regular one is not read and
    // never written. Either leaves a note for the user (TakeNote). Returns whether a file was there.
    bool Load();
    // What the last load has to tell the user, once; empty when nothing.
    QString TakeNote();
    bool Refused() const;
    bool Save();
    // Loads the file again when another program saved it since this store last read or wrote it;
    // true when it did. Changes (Change) do this first by themselves.
    bool ReloadIfChanged();

    struct FileStamp {
        bool exists = false;
        uint64_t inode = 0;
        int64_t seconds = 0, nanoseconds = 0, size = 0;
        bool operator==(const FileStamp&) const = default;
    };

    ST_SOFTDATA Copy() const;
    ST_DOWNSET DownSet(int site) const;
    ST_SAVESET SaveSet(int site) const;
    // Changes the record under the lock, then saves it when the change returns true. False when the
    // change made none, or the file could not be saved.
    bool Change(const std::function<bool(ST_SOFTDATA&)>& change);

private:
    bool LoadLocked(); // under m_saveLock

    mutable std::mutex m_lock;
    std::mutex m_saveLock; // taken before m_lock, never inside it
    QString m_path;
    ST_SOFTDATA m_data{};
    FileStamp m_stamp; // the file as last read or written here (under m_saveLock)
    QString m_note;    // under m_lock
    bool m_refused = false;
};

// An object that belongs to one run (a list fetch or a download pass): a new one for each run, so that
// late workers of an ended run, which hold their own reference, never count into the next.
template <class T>
class PerRun {
public:
    std::shared_ptr<T> Get() const {
        const std::lock_guard<std::mutex> lock(m_lock);
        return m_object;
    }
    // The object lives at least until the end of the full expression.
    std::shared_ptr<T> operator->() const { return Get(); }
    // For the run's own thread: the object stays until that thread begins the next run.
    T& operator*() const { return *Get(); }
    std::shared_ptr<T> Renew() {
        auto fresh = std::make_shared<T>();
        const std::lock_guard<std::mutex> lock(m_lock);
        m_object = fresh;
        return fresh;
    }

private:
    mutable std::mutex m_lock;
    std::shared_ptr<T> m_object = std::make_shared<T>();
};

constexpr uint8_t kDownloadStopRequested = 3;

// Sets the download state unless a stop was asked: a stop, once asked, is never overwritten. False
// when the stop is there.
inline bool SetDownloadStateUnlessStopped(std::atomic<uint8_t>& downloadState, uint8_t value) {
    uint8_t current = downloadState.load();
    while (current != kDownloadStopRequested) {
        if (downloadState.compare_exchange_weak(current, value))
            return true;
    }
    return false;
}

struct VantrelState {
    AlbumList Albums;
    SettingsStore Settings;

    std::atomic<int> SiteNumber{0};
    std::atomic<int> ListPageKind{-1};
    std::atomic<uint8_t> ListFetchState{0}; // 0 idle, 1 running, 2 stop requested
    std::atomic<uint8_t> DownloadState{0};  // 0 idle, 1 running, 2 stop this album, 3 stop requested
    std::atomic<uint8_t> ThumbState{0};     // 0 idle, 1 running, 2 stop requested
    std::atomic<uint8_t> ThumbMode{0};      // 1 while the grid shows thumbnails
    std::atomic<uint8_t> Ready{0};          // 1 once start-up has finished

    static constexpr int ThumbsPerRow = 6;
    static constexpr int ThumbWidth = 113;
    static constexpr int ThumbHeight = 120;

    // The picture workers: the stop flag the Download button raises, and whether workers run (the
    // Open button then shows the album's folder).
    std::atomic<uint8_t> WorkerStopFlag{0};
    std::atomic<uint8_t> WorkersRunning{0};
    // The download job, used by the download-pass thread alone; its folder as the window sees it.
    ST_DOWNJOB DownloadJob;
    DownloadJobFolder JobFolder;
    // What the current or last pass has done; a new one for each pass.
    PerRun<DownloadTally> Tally;
    // What went wrong in the current or last list fetch or pass (blocks, network, failed pictures);
    // a new one for each.
    PerRun<RunReport> Report;
    // The pace and the stop of the current or last run.
    RunPacer Pacer;
    // The pause between page fetches for this run only (vantrel-cli --wait); -1: the one set.
    std::atomic<int> PagePauseOverride{-1};

    // Texts of the current list and pass. Written by one thread while the window's states keep the
    // others from reading them; the lock makes that visible to the tools too.
    QString ProgramDir; // set once at start, ends with "/"
    QString ListFolderName;
    QString ListSubFolderName;
    QString OfferPageText;
    QString PreviousFirstUrl;
    QMap<int, QString> PreviousKindUrls; // option pictures' and the video's, by PictureKind
    QString AlbumFilter;
    ExtensionSettings Extension;
    mutable std::mutex TextLock;

    int CurrentSite() const { return SiteNumber.load(); }
};

// The pause between page fetches for a new run: the run's own (vantrel-cli --wait), else the one
// set in the program's ini.
double PagePauseFor(const VantrelState& state);

// A list fetch or a download pass begins: its own report (and a pass its own tally), its pacer with
// the pause for it. stopped: a stop was asked since the button was pressed.
void BeginRun(VantrelState& state, bool pass, bool stopped);

// The stop of the download pass (the button, Esc, a signal, a block that ends the run): the pass
// and its workers stop, its transfers abort.
void StopDownload(VantrelState& state);
