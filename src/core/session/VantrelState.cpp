#include "VantrelState.h"

#include "settings/ProgramIni.h"

#include "text/WholeFile.h"
#include "text/Translate.h"

#include <QFile>

#include <utility>

#include <sys/stat.h>

void SettingsStore::SetPath(const QString& path) {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_path = path;
}

QString SettingsStore::Path() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_path;
}

namespace {

// Which file the path names now, and when it was written: every save renames a new file into place.
SettingsStore::FileStamp StampOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {true, uint64_t(info.st_ino), int64_t(info.st_mtim.tv_sec), int64_t(info.st_mtim.tv_nsec), int64_t(info.st_size)};
}

} // namespace

bool SettingsStore::LoadLocked() {
    ST_SOFTDATA loaded;
    const QString path = Path();
    const SoftDataFile state = ReadSoftDataFile(path, loaded);
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_data = loaded;
        m_refused = state == SoftDataFile::Refused;
        if (state == SoftDataFile::Damaged) {
            // Kept for the user, never read again; the defaults are saved in its place.
            const QString kept = KeepAside(path);
            m_note = Ui::tr("设置文件已损坏，已改用默认设置。原文件已保存为：") + (kept.isEmpty() ? path : kept);
        } else if (m_refused) {
            m_note = Ui::tr("设置文件不是普通文件，已改用默认设置，设置不会保存：") + path;
        }
    }
    if (state != SoftDataFile::Refused)
        SaveSoftData(path, loaded);
    m_stamp = StampOf(path);
    return state != SoftDataFile::Missing;
}

QString SettingsStore::TakeNote() {
    const std::lock_guard<std::mutex> lock(m_lock);
    return std::exchange(m_note, QString());
}

bool SettingsStore::Refused() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_refused;
}

bool SettingsStore::Load() {
    const std::lock_guard<std::mutex> saving(m_saveLock);
    return LoadLocked();
}

bool SettingsStore::ReloadIfChanged() {
    const std::lock_guard<std::mutex> saving(m_saveLock);
    const FileStamp now = StampOf(Path());
    if (!now.exists || now == m_stamp)
        return false;
    LoadLocked(); // another program (vantrel-cli) saved it since
    return true;
}

bool SettingsStore::Save() {
    const std::lock_guard<std::mutex> saving(m_saveLock);
    if (Refused())
        return false; // not a file of ours to replace
    const bool saved = SaveSoftData(Path(), Copy());
    m_stamp = StampOf(Path());
    return saved;
}

ST_SOFTDATA SettingsStore::Copy() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_data;
}

ST_DOWNSET SettingsStore::DownSet(int site) const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_data.downSets[std::clamp(site, 0, kSiteSlots - 1)];
}

ST_SAVESET SettingsStore::SaveSet(int site) const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_data.saveSets[std::clamp(site, 0, kSiteSlots - 1)];
}

bool SettingsStore::Change(const std::function<bool(ST_SOFTDATA&)>& change) {
    // Held across the save, so the file always ends with the newest change.
    const std::lock_guard<std::mutex> saving(m_saveLock);
    // A change starts from what is on disk: settings another program saved meanwhile are not undone.
    const FileStamp now = StampOf(Path());
    if (now.exists && !(now == m_stamp))
        LoadLocked();
    ST_SOFTDATA changed;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        if (!change(m_data))
            return false;
        changed = m_data;
        if (m_refused)
            return false; // used from now on, never written over what is there
    }
    const bool saved = SaveSoftData(Path(), changed);
    m_stamp = StampOf(Path());
    return saved;
}

double PagePauseFor(const VantrelState& state) {
    const int pause = state.PagePauseOverride.load();
    return pause >= 0 ? pause : ReadPagePause(state.ProgramDir);
}

void BeginRun(VantrelState& state, bool pass, bool stopped) {
    state.Report.Renew();
    if (pass)
        state.Tally.Renew();
    state.Pacer.Begin(PagePauseFor(state), stopped);
}

void StopDownload(VantrelState& state) {
    // Atomic stores only: a signal handler calls this.
    state.DownloadState = kDownloadStopRequested;
    state.WorkerStopFlag = 1;
    state.Pacer.Stop();
}
