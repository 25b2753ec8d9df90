// The settings record "soft.dat": 19808 bytes, little-endian, no header. The in-memory layout is the
// file layout, so load and save are plain byte copies.
#pragma once

#include <QString>

#include <bit>
#include <cstddef>
#include <cstdint>

constexpr int kSiteSlots = 24;
constexpr int kRecentEntries = 5;
constexpr int kRecentUnits = 400;  // UTF-16 units of one recent entry, NUL included
constexpr int kSaveSetUnits = 40;  // UTF-16 units of one naming text field, NUL included
constexpr int kSaveSetMaxText = 38; // the dialogs never store more characters

// Option flags of ST_SAVESET.
enum : uint16_t {
    SAVE_FIX_FORMAT = 0x0001,
    SAVE_FIX_ORDER = 0x0002,
    SAVE_NAME_FILE = 0x0004,
    SAVE_THUNDER_LIST_ONLY = 0x0008,
    SAVE_OPEN_FOLDER = 0x0010,
    SAVE_MAIN_PICTURES_ONLY = 0x0020,
    SAVE_SKIP_DOWNLOADED = 0x0040,
    SAVE_LARGE_PICTURES = 0x0080,
    SAVE_DESCRIPTION_PICTURES_ONLY = 0x0100,
    SAVE_RENDER_PAGES = 0x0200, // read marketplace pages through the browser engine (menu 辅助功能)
    SAVE_SKU_PICTURES = 0x0400, // 辅助功能 下载SKU图: one picture per option, named by it
    SAVE_MAIN_VIDEO = 0x0800,   // 辅助功能 下载主图视频
    SAVE_KIND_FOLDERS = 0x1000, // 辅助功能 按类型分文件夹: sub-folders 主图, SKU, 详情, 视频
    // 辅助功能 转为JPG, stored inverted so that it is on in every older soft.dat: set keeps HEIC and
    // AVIF originals as they came, clear converts them to JPEG.
    SAVE_KEEP_HEIF_ORIGINALS = 0x2000,
};

// File-name sources and album-folder sources.
enum : uint8_t { NAME_BY_DESCRIPTION = 0, NAME_BY_NUMBER = 1, NAME_BY_ADDRESS = 2 };
enum : uint8_t { FOLDER_BY_ALBUM_NAME = 0, FOLDER_NONE = 1 };

// Download parameters of one site.
struct ST_DOWNSET {
    uint16_t wMinSizeKB;  // 0 = no minimum
    uint16_t wMaxSizeKB;  // 0 = no maximum
    uint16_t wThreads;    // 1 to 15
    uint16_t wTimeoutSec; // 10 and up: each read of a picture body
};

// Naming settings and option flags of one site.
struct ST_SAVESET {
    char16_t szFilePrefix[kSaveSetUnits];
    char16_t szFileSuffix[kSaveSetUnits];
    char16_t szReplaceList[kSaveSetUnits];
    char16_t szReplacementList[kSaveSetUnits];
    char16_t szFolderPrefix[kSaveSetUnits];
    char16_t szFolderSuffix[kSaveSetUnits];
    uint16_t wFlags;
    uint8_t byFileNameSource;
    uint8_t byFolderSource;
};

struct ST_SOFTDATA {
    ST_DOWNSET downSets[kSiteSlots];
    ST_SAVESET saveSets[kSiteSlots];
    char16_t recentAddresses[kRecentEntries][kRecentUnits];
    char16_t recentSavePaths[kRecentEntries][kRecentUnits];
};

static_assert(std::endian::native == std::endian::little, "soft.dat is stored as the host's little-endian image");
static_assert(sizeof(ST_DOWNSET) == 8);
static_assert(sizeof(ST_SAVESET) == 484);
static_assert(sizeof(ST_SOFTDATA) == 19808);
static_assert(offsetof(ST_SOFTDATA, saveSets) == 192);
static_assert(offsetof(ST_SOFTDATA, recentAddresses) == 11808);
static_assert(offsetof(ST_SOFTDATA, recentSavePaths) == 15808);
static_assert(offsetof(ST_SAVESET, wFlags) == 480);

enum RecentList : int { RECENT_ADDRESSES = 0, RECENT_SAVE_PATHS = 1 };

// A fixed NUL-terminated UTF-16 field as text (up to its first NUL or its end).
QString FieldText(const char16_t* field, int units);
// Stores the text into the field, cut to maxChars, NUL-terminated and zero-filled.
void SetFieldText(char16_t* field, int units, const QString& text, int maxChars);

template <int N> QString FieldText(const char16_t (&field)[N]) { return FieldText(field, N); }
template <int N> void SetFieldText(char16_t (&field)[N], const QString& text) {
    SetFieldText(field, N, text, N == kSaveSetUnits ? kSaveSetMaxText : N - 1);
}

QString RecentEntry(const ST_SOFTDATA& data, RecentList list, int index);
QStringList RecentEntries(const ST_SOFTDATA& data, RecentList list); // the non-empty ones, newest first

// Puts the text in front of the recent list; false when it has 400 or more characters or equals an
// entry without regard to letter case (the list is then unchanged).
bool PushRecent(ST_SOFTDATA& data, RecentList list, const QString& text);

// What the settings file at a path is.
enum class SoftDataFile {
    Missing, // none: the first run
    Good,    // the record as stored
    Damaged, // not 19808 bytes, a text without its end or with a lone surrogate, a number the dialogs refuse
    Refused, // not a regular file (a FIFO, a device, a folder): not read, never written
};

// Reads the settings file into the record, changing no file: a good one as stored (a slot never set,
// all zero, gets the default threads and time-out); any other gets the first-run defaults. A FIFO
// never blocks the read.
SoftDataFile ReadSoftDataFile(const QString& path, ST_SOFTDATA& data);

// The same; whether a file was there.
bool LoadSoftData(const QString& path, ST_SOFTDATA& data);

// Whether a record read from a file is one the program wrote (see SoftDataFile::Damaged).
bool IsSoundSoftData(const ST_SOFTDATA& data);

// The clamps and first-run defaults of a load, on their own; every text field is terminated.
void RepairSoftData(ST_SOFTDATA& data, bool firstRun);

// Writes the whole record: to a temporary file beside the target, then renamed over it. Two saves
// of the process never interleave. False when it could not be written (the old file is untouched).
bool SaveSoftData(const QString& path, const ST_SOFTDATA& data);
