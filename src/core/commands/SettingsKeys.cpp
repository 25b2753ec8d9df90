/*
 * Reads and writes one site's download and save settings as KEY=VALUE text for the command line.
 * SettingKeys lists the accepted keys, DescribeSettings prints a site's values, and ApplySetting
 * parses one assignment into that site's slots in ST_SOFTDATA. Number keys are range-checked, the
 * six text keys go into the save set's fixed fields, and each option flag has its own 0/1 key
 * beside a raw "flags" key. kFlagKeys is the one table that both printing and parsing walk.
 */
#include "SettingsKeys.h"
#include "text/Translate.h"

namespace {

struct FlagKey {
    const char* key;
    uint16_t flag;
    bool inverted = false; // the key's 1 is the flag's 0
};

// jpeg-pictures is inverted, so jpeg-pictures=1 means the keep-originals bit is clear, as the menu
// shows it.
constexpr FlagKey kFlagKeys[] = {
    {"fix-format", SAVE_FIX_FORMAT},
    {"fix-order", SAVE_FIX_ORDER},
    {"name-file", SAVE_NAME_FILE},
    {"thunder-list-only", SAVE_THUNDER_LIST_ONLY},
    {"open-folder", SAVE_OPEN_FOLDER},
    {"main-pictures-only", SAVE_MAIN_PICTURES_ONLY},
    {"skip-downloaded", SAVE_SKIP_DOWNLOADED},
    {"large-pictures", SAVE_LARGE_PICTURES},
    {"description-pictures-only", SAVE_DESCRIPTION_PICTURES_ONLY},
    {"render-pages", SAVE_RENDER_PAGES},
    {"sku-pictures", SAVE_SKU_PICTURES},
    {"main-video", SAVE_MAIN_VIDEO},
    {"kind-folders", SAVE_KIND_FOLDERS},
    {"jpeg-pictures", SAVE_KEEP_HEIF_ORIGINALS, true},
};

// Example: jpeg-pictures with its bit clear gives false != true, so it is printed as 1.
bool KeyIsOn(const FlagKey& f, uint16_t flags) {
    return ((flags & f.flag) != 0) != f.inverted;
}

// Null for any key that is not a text key, which lets ApplySetting go on to the other key kinds.
char16_t* TextField(ST_SAVESET& save, const QString& key) {
    if (key == QLatin1String("prefix"))
        return save.szFilePrefix;
    if (key == QLatin1String("suffix"))
        return save.szFileSuffix;
    if (key == QLatin1String("replace"))
        return save.szReplaceList;
    if (key == QLatin1String("replacement"))
        return save.szReplacementList;
    if (key == QLatin1String("folder-prefix"))
        return save.szFolderPrefix;
    if (key == QLatin1String("folder-suffix"))
        return save.szFolderSuffix;
    return nullptr;
}

const QStringList kTextKeys = {"prefix", "suffix", "replace", "replacement", "folder-prefix", "folder-suffix"};

// Refuses non-numbers and values outside [low, high]; out is written only on success.
bool ParseNumber(const QString& value, long long low, long long high, long long* out) {
    bool ok = false;
    const long long number = value.toLongLong(&ok);
    if (!ok || number < low || number > high)
        return false;
    *out = number;
    return true;
}

} // namespace

QStringList SettingKeys() {
    QStringList keys = {"min-kb", "max-kb", "threads", "timeout"};
    keys += kTextKeys;
    keys += {"name-source", "folder-source", "flags"};
    for (const FlagKey& f : kFlagKeys)
        keys << QString::fromLatin1(f.key);
    return keys;
}

QStringList DescribeSettings(const ST_SOFTDATA& data, int site) {
    const ST_DOWNSET& down = data.downSets[site];
    // The save set is copied because TextField needs a non-const set.
    ST_SAVESET save = data.saveSets[site];
    QStringList lines;
    lines << QStringLiteral("site=%1").arg(site);
    lines << QStringLiteral("min-kb=%1").arg(down.wMinSizeKB) << QStringLiteral("max-kb=%1").arg(down.wMaxSizeKB)
          << QStringLiteral("threads=%1").arg(down.wThreads) << QStringLiteral("timeout=%1").arg(down.wTimeoutSec);
    for (const QString& key : kTextKeys)
        lines << key + u'=' + FieldText(TextField(save, key), kSaveSetUnits);
    lines << QStringLiteral("name-source=%1").arg(save.byFileNameSource)
          << QStringLiteral("folder-source=%1").arg(save.byFolderSource)
          << QStringLiteral("flags=0x%1").arg(save.wFlags, 4, 16, QChar(u'0'));
    for (const FlagKey& f : kFlagKeys)
        lines << QLatin1String(f.key) + (KeyIsOn(f, save.wFlags) ? QStringLiteral("=1") : QStringLiteral("=0"));
    return lines;
}

bool ApplySetting(ST_SOFTDATA& data, int site, const QString& assignment, QString* error) {
    const qsizetype equals = assignment.indexOf(u'=');
    // Rejects both a missing "=" and an empty key such as "=5".
    if (equals <= 0) {
        *error = QStringLiteral("not KEY=VALUE: %1").arg(assignment);
        return false;
    }
    // The key is trimmed and lowercased, while the value is kept as given.
    const QString key = assignment.left(equals).trimmed().toLower();
    const QString value = assignment.mid(equals + 1);
    ST_DOWNSET& down = data.downSets[site];
    ST_SAVESET& save = data.saveSets[site];
    const auto refuse = [&](const QString& range) {
        *error = Ui::tr("参数错误: %1=%2 (%3)").arg(key, value, range);
        return false;
    };
    long long number = 0;
    if (key == QLatin1String("min-kb") || key == QLatin1String("max-kb")) {
        if (!ParseNumber(value, 0, 65535, &number))
            return refuse(QStringLiteral("0 to 65535 KiB"));
        (key == QLatin1String("min-kb") ? down.wMinSizeKB : down.wMaxSizeKB) = uint16_t(number);
        return true;
    }
    if (key == QLatin1String("threads")) {
        if (!ParseNumber(value, 1, 15, &number))
            return refuse(QStringLiteral("1 to 15"));
        down.wThreads = uint16_t(number);
        return true;
    }
    if (key == QLatin1String("timeout")) {
        if (!ParseNumber(value, 10, 65535, &number))
            return refuse(QStringLiteral("10 seconds or more"));
        down.wTimeoutSec = uint16_t(number);
        return true;
    }
    if (char16_t* field = TextField(save, key)) {
        // Text keys accept any value, which is cut to kSaveSetMaxText.
        SetFieldText(field, kSaveSetUnits, value, kSaveSetMaxText);
        return true;
    }
    if (key == QLatin1String("name-source") || key == QLatin1String("folder-source")) {
        const bool names = key == QLatin1String("name-source");
        if (!ParseNumber(value, 0, names ? 2 : 1, &number))
            return refuse(names ? QStringLiteral("0 description, 1 number, 2 address")
                                : QStringLiteral("0 album name, 1 none"));
        (names ? save.byFileNameSource : save.byFolderSource) = uint8_t(number);
        return true;
    }
    if (key == QLatin1String("flags")) {
        bool ok = false;
        // Decimal or "0x"-prefixed hex is accepted, e.g. "0x24" stores 36.
        const uint flags = value.startsWith(QLatin1String("0x")) ? value.mid(2).toUInt(&ok, 16) : value.toUInt(&ok);
        if (!ok || flags > 0xFFFF)
            return refuse(QStringLiteral("0 to 0xFFFF"));
        save.wFlags = uint16_t(flags);
        return true;
    }
    for (const FlagKey& f : kFlagKeys) {
        if (key != QLatin1String(f.key))
            continue;
        if (value != QLatin1String("0") && value != QLatin1String("1"))
            return refuse(QStringLiteral("0 or 1"));
        // A 1 on a plain key, or a 0 on an inverted key, sets the bit; e.g. jpeg-pictures=0 sets
        // keep-originals.
        if ((value == QLatin1String("1")) != f.inverted) {
            save.wFlags |= f.flag;
            // As the menu does: main pictures only and description pictures only exclude each other.
            if (f.flag == SAVE_MAIN_PICTURES_ONLY)
                save.wFlags &= ~SAVE_DESCRIPTION_PICTURES_ONLY;
            if (f.flag == SAVE_DESCRIPTION_PICTURES_ONLY)
                save.wFlags &= ~SAVE_MAIN_PICTURES_ONLY;
        } else {
            save.wFlags &= ~f.flag;
        }
        return true;
    }
    *error = QStringLiteral("unknown key: %1 (keys: %2)").arg(key, SettingKeys().join(u' '));
    return false;
}
