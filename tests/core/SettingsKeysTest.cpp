/*
 * Checks ApplySetting, which changes one slot of an ST_SOFTDATA from a "key=value" text and
 * reports why it refuses one, and DescribeSettings, which lists a slot back in the same key=value
 * form. Each test starts from the defaults that RepairSoftData gives a zeroed record and changes
 * slot 11 only.
 */
#include "commands/SettingsKeys.h"

#include <gtest/gtest.h>

TEST(SettingsKeys, AssignmentsChangeTheSlot) {
    ST_SOFTDATA data{};
    // RepairSoftData with true fills the zeroed record with the first-run defaults that later
    // checks rely on, such as 5 threads in slot 10.
    RepairSoftData(data, true);
    // The prefix keeps its ")" and trailing space, max-kb=65535 is the largest value a 16-bit
    // field holds, and the 40-character suffix is kept as 38 characters.
    const char* good[] = {"min-kb=70",        "max-kb=65535", "threads=15",       "timeout=10",
                          "prefix=?2) ",      "replace=a|b",  "replacement=x|",   "folder-prefix=?9_",
                          "name-source=2",    "folder-source=1", "skip-downloaded=1", "open-folder=0",
                          "suffix=" "0123456789012345678901234567890123456789"};
    for (const char* assignment : good) {
        QString error;
        EXPECT_TRUE(ApplySetting(data, 11, assignment, &error)) << assignment << " " << error.toStdString();
    }
    const ST_DOWNSET& down = data.downSets[11];
    EXPECT_EQ(down.wMinSizeKB, 70);
    EXPECT_EQ(down.wMaxSizeKB, 65535);
    EXPECT_EQ(down.wThreads, 15);
    EXPECT_EQ(down.wTimeoutSec, 10);
    const ST_SAVESET& save = data.saveSets[11];
    EXPECT_EQ(FieldText(save.szFilePrefix), "?2) ");
    EXPECT_EQ(FieldText(save.szFileSuffix).size(), 38);
    EXPECT_EQ(save.byFileNameSource, 2);
    EXPECT_EQ(save.byFolderSource, 1);
    // From slot 11's first-run flags of 0x0012, the two flag keys leave SAVE_FIX_ORDER and
    // SAVE_SKIP_DOWNLOADED, which DescribeSettings shows below as 0x0042.
    EXPECT_EQ(save.wFlags, SAVE_FIX_ORDER | SAVE_SKIP_DOWNLOADED);
    EXPECT_EQ(data.downSets[10].wThreads, 5); // other slots untouched
    const QStringList shown = DescribeSettings(data, 11);
    EXPECT_TRUE(shown.contains("threads=15"));
    EXPECT_TRUE(shown.contains("flags=0x0042"));
    EXPECT_TRUE(shown.contains("skip-downloaded=1"));
}

TEST(SettingsKeys, RefusedValuesChangeNothing) {
    // Each is refused for its own reason: threads outside 1 to 15, a time-out under 10, a size
    // over 65535, a source past the last accepted choice, a flag given a word, an unknown key, and
    // no "=" at all.
    const char* bad[] = {"threads=16", "threads=0", "threads=abc", "timeout=9", "min-kb=70000",
                         "name-source=3", "folder-source=2", "fix-format=yes", "colour=blue", "threads"};
    for (const char* assignment : bad) {
        ST_SOFTDATA data{};
        RepairSoftData(data, true);
        const ST_SOFTDATA before = data;
        QString error;
        EXPECT_FALSE(ApplySetting(data, 11, assignment, &error)) << assignment;
        EXPECT_FALSE(error.isEmpty());
        // The whole record is compared byte by byte, so a refused assignment must leave every slot
        // as it was, not only the one it named.
        EXPECT_EQ(std::memcmp(&before, &data, sizeof data), 0) << assignment;
    }
}

TEST(SettingsKeys, PictureKindsExcludeEachOtherAndOddBytesShow) {
    ST_SOFTDATA data{};
    RepairSoftData(data, true);
    const struct {
        const char* assignment;
        uint16_t kinds; // the two picture-kind flags afterwards
    } steps[] = {
        {"main-pictures-only=1", SAVE_MAIN_PICTURES_ONLY},
        {"description-pictures-only=1", SAVE_DESCRIPTION_PICTURES_ONLY},
        {"main-pictures-only=1", SAVE_MAIN_PICTURES_ONLY},
        {"main-pictures-only=0", 0},
        {"description-pictures-only=0", 0},
    };
    // Turning one kind on clears the other, as the third step shows by replacing description-only
    // with main-only; turning either off leaves both clear.
    for (const auto& step : steps) {
        QString error;
        ASSERT_TRUE(ApplySetting(data, 11, step.assignment, &error)) << step.assignment;
        EXPECT_EQ(data.saveSets[11].wFlags & (SAVE_MAIN_PICTURES_ONLY | SAVE_DESCRIPTION_PICTURES_ONLY), step.kinds)
            << step.assignment;
    }
    // jpeg-pictures is the inverse of its stored bit: 1 (converting) while the bit is clear.
    EXPECT_TRUE(DescribeSettings(data, 11).contains("jpeg-pictures=1"));
    QString error;
    ASSERT_TRUE(ApplySetting(data, 11, "jpeg-pictures=0", &error));
    EXPECT_TRUE(data.saveSets[11].wFlags & SAVE_KEEP_HEIF_ORIGINALS);
    EXPECT_TRUE(DescribeSettings(data, 11).contains("jpeg-pictures=0"));
    ASSERT_TRUE(ApplySetting(data, 11, "jpeg-pictures=1", &error));
    EXPECT_FALSE(data.saveSets[11].wFlags & SAVE_KEEP_HEIF_ORIGINALS);

    // Bytes of a hand-made file are shown as they are, not as a choice they are not.
    data.saveSets[11].byFileNameSource = 7;
    // Both values lie above what ApplySetting accepts (2 for names, 1 for folders), so only a file
    // edited by hand holds them.
    data.saveSets[11].byFolderSource = 5;
    const QStringList shown = DescribeSettings(data, 11);
    EXPECT_TRUE(shown.contains("name-source=7"));
    EXPECT_TRUE(shown.contains("folder-source=5"));
}
