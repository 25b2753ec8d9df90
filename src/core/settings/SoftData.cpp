/*
 * Loads, checks, repairs and saves the fixed-size soft.dat record, and edits its recent lists. A
 * read opens the file without blocking and takes it only when it is a regular file of exactly the
 * record's size. It then checks the record's numbers and texts; anything that fails is zeroed and
 * given first-run defaults. Every load ends in the repair step, which clamps threads and time-outs
 * and terminates each text field. Text fields are NUL-terminated UTF-16 arrays read and written
 * through FieldText and SetFieldText, and saves go whole through the shared file writer under a
 * process-wide lock.
 */
#include "SoftData.h"

#include "text/WholeFile.h"

#include <QFile>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

// Stops at the first NUL or at the field's end, so an unterminated field still yields at most
// units characters.
QString FieldText(const char16_t* field, int units) {
    int length = 0;
    while (length < units && field[length] != 0)
        ++length;
    return QString::fromUtf16(field, length);
}

// The whole field is zeroed before the copy, so no old text survives past the new end, and the
// copy takes at most units - 1 units, which keeps a NUL in the last one. For a 40-unit naming
// field with maxChars 38, a 50-character text keeps its first 38 units and units 38 and 39 stay
// zero.
void SetFieldText(char16_t* field, int units, const QString& text, int maxChars) {
    const int length = int(std::min<qsizetype>(text.size(), std::min(maxChars, units - 1)));
    std::memset(field, 0, sizeof(char16_t) * units);
    std::memcpy(field, text.utf16(), sizeof(char16_t) * length);
}

namespace {
// Both overloads pick the rows of one recent list; any value other than RECENT_ADDRESSES selects
// the save paths.
char16_t (*RecentArray(ST_SOFTDATA& data, RecentList list))[kRecentUnits] {
    return list == RECENT_ADDRESSES ? data.recentAddresses : data.recentSavePaths;
}
const char16_t (*RecentArray(const ST_SOFTDATA& data, RecentList list))[kRecentUnits] {
    return list == RECENT_ADDRESSES ? data.recentAddresses : data.recentSavePaths;
}
} // namespace

QString RecentEntry(const ST_SOFTDATA& data, RecentList list, int index) {
    return FieldText(RecentArray(data, list)[index], kRecentUnits);
}

QStringList RecentEntries(const ST_SOFTDATA& data, RecentList list) {
    QStringList entries;
    for (int i = 0; i < kRecentEntries; ++i) {
        const QString entry = RecentEntry(data, list, i);
        if (!entry.isEmpty())
            entries.append(entry);
    }
    return entries;
}

// A text of 400 units or more would leave no room for its terminator, so it is refused.
bool PushRecent(ST_SOFTDATA& data, RecentList list, const QString& text) {
    if (text.size() >= kRecentUnits)
        return false;
    auto entries = RecentArray(data, list);
    for (int i = 0; i < kRecentEntries; ++i) {
        if (RecentEntry(data, list, i).compare(text, Qt::CaseInsensitive) != 0)
            continue;
        // A save path used again moves to the front, so the next start shows it; addresses stay.
        if (list != RECENT_SAVE_PATHS || i == 0)
            return false;
        // Moves the match at i to the front and shifts entries 0 to i-1 down one. For i = 3,
        // entries 0, 1 and 2 become 1, 2 and 3, the old entry 3 becomes entry 0, and entry 4 is
        // untouched.
        char16_t moved[kRecentUnits];
        std::memcpy(moved, entries[i], sizeof(moved));
        std::memmove(entries[1], entries[0], sizeof(entries[0]) * size_t(i));
        std::memcpy(entries[0], moved, sizeof(moved));
        return true;
    }
    // A new text pushes every entry down one; the oldest, entry 4, is overwritten and dropped.
    std::memmove(entries[1], entries[0], sizeof(entries[0]) * (kRecentEntries - 1));
    SetFieldText(entries[0], kRecentUnits, text, kRecentUnits - 1);
    return true;
}

void RepairSoftData(ST_SOFTDATA& data, bool firstRun) {
    // Every text field ends with its terminator, also in a file that was damaged or not ours.
    for (auto& entry : data.recentAddresses)
        entry[kRecentUnits - 1] = 0;
    for (auto& entry : data.recentSavePaths)
        entry[kRecentUnits - 1] = 0;
    for (ST_SAVESET& save : data.saveSets) {
        for (char16_t* field : {save.szFilePrefix, save.szFileSuffix, save.szReplaceList, save.szReplacementList,
                                save.szFolderPrefix, save.szFolderSuffix})
            field[kSaveSetUnits - 1] = 0;
    }
    // Thread counts of 0 or above 15 become 5, and time-outs under 10 become 30, so an all-zero
    // slot gets 5 threads and 30 seconds.
    for (int s = 0; s < kSiteSlots; ++s) {
        ST_DOWNSET& down = data.downSets[s];
        if (down.wThreads == 0 || down.wThreads > 15)
            down.wThreads = 5;
        if (down.wTimeoutSec < 10)
            down.wTimeoutSec = 30;
        if (!firstRun)
            continue;
        // On a first run every slot opens its folder after saving, and a few slots also get their
        // own order, picture-size, naming or prefix defaults.
        ST_SAVESET& save = data.saveSets[s];
        save.wFlags |= SAVE_OPEN_FOLDER;
        if (s == 7)
            save.wFlags |= SAVE_FIX_ORDER | SAVE_LARGE_PICTURES;
        if (s == 8)
            save.byFileNameSource = NAME_BY_NUMBER;
        if (s == 11 || s == 16)
            save.wFlags |= SAVE_FIX_ORDER;
        if (s == 17)
            SetFieldText(save.szFilePrefix, QStringLiteral("?2) "));
    }
}

namespace {

// Ends with its NUL within the field, and every surrogate before it is paired.
bool IsSoundText(const char16_t* field, int units) {
    // Succeeds at the first NUL. A high surrogate must be followed by a low one inside the field,
    // a low surrogate alone fails, and a field with no NUL in its units fails.
    for (int i = 0; i < units; ++i) {
        const char16_t c = field[i];
        if (c == 0)
            return true;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= units || !QChar::isLowSurrogate(field[i + 1]))
                return false;
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return false;
        }
    }
    return false;
}

// The whole file, when it is a regular one of exactly the record's size; opened without blocking, so
// a FIFO is refused at once.
SoftDataFile ReadWholeRecord(const QString& path, ST_SOFTDATA& data) {
    // O_NONBLOCK lets opening a FIFO return at once instead of waiting for a writer; fstat then
    // checks the descriptor actually opened.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? SoftDataFile::Missing : SoftDataFile::Refused;
    struct stat info {};
    SoftDataFile state = SoftDataFile::Damaged;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        state = SoftDataFile::Refused;
    } else if (info.st_size == qint64(sizeof data)) {
        auto* bytes = reinterpret_cast<char*>(&data);
        size_t got = 0;
        // Reads until the record is full and retries on EINTR; an early end or an error leaves got
        // short, and the file then counts as damaged.
        while (got < sizeof data) {
            const ssize_t n = ::read(fd, bytes + got, sizeof data - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += size_t(n);
        }
        state = got == sizeof data ? SoftDataFile::Good : SoftDataFile::Damaged;
    }
    ::close(fd);
    return state;
}

} // namespace

// A slot with both numbers zero passes; any other slot needs 1 to 15 threads and a time-out of 10
// or more. Name sources above 2 and folder sources above 1 are refused, in line with the enums in
// SoftData.h.
bool IsSoundSoftData(const ST_SOFTDATA& data) {
    for (const ST_DOWNSET& down : data.downSets) {
        const bool neverSet = down.wThreads == 0 && down.wTimeoutSec == 0; // a fresh record's slot
        if (!neverSet && (down.wThreads < 1 || down.wThreads > 15 || down.wTimeoutSec < 10))
            return false;
    }
    for (const ST_SAVESET& save : data.saveSets) {
        for (const char16_t* field : {save.szFilePrefix, save.szFileSuffix, save.szReplaceList, save.szReplacementList,
                                      save.szFolderPrefix, save.szFolderSuffix}) {
            if (!IsSoundText(field, kSaveSetUnits))
                return false;
        }
        if (save.byFileNameSource > 2 || save.byFolderSource > 1)
            return false;
    }
    for (const auto* list : {data.recentAddresses, data.recentSavePaths}) {
        for (int i = 0; i < kRecentEntries; ++i) {
            if (!IsSoundText(list[i], kRecentUnits))
                return false;
        }
    }
    return true;
}

SoftDataFile ReadSoftDataFile(const QString& path, ST_SOFTDATA& data) {
    // The record is zeroed first, so a missing or refused file leaves it all zero. RepairSoftData
    // then runs with firstRun set for every state but Good, which gives such records the first-run
    // defaults.
    std::memset(&data, 0, sizeof data);
    SoftDataFile state = ReadWholeRecord(path, data);
    if (state == SoftDataFile::Good && !IsSoundSoftData(data))
        state = SoftDataFile::Damaged;
    if (state != SoftDataFile::Good)
        std::memset(&data, 0, sizeof data); // nothing of a damaged file is used
    RepairSoftData(data, state != SoftDataFile::Good);
    return state;
}

// Damaged and refused files count as there; only Missing gives false.
bool LoadSoftData(const QString& path, ST_SOFTDATA& data) {
    return ReadSoftDataFile(path, data) != SoftDataFile::Missing;
}

bool SaveSoftData(const QString& path, const ST_SOFTDATA& data) {
    // The mutex is static, so every caller in the process shares it; the file is written with mode
    // 0600.
    static std::mutex saving;
    const std::lock_guard<std::mutex> lock(saving);
    return WriteWholeFile(path, QByteArray(reinterpret_cast<const char*>(&data), sizeof data), 0600); // private, as the login
}
