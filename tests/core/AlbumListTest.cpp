/*
 * Tests how AlbumList makes added names unique, cuts them to folder-name length and cleans them,
 * how it sorts and restores order, and how it behaves empty or out of range. Album builds records
 * whose position and thumbnail index the list overwrites.
 */
#include "albums/AlbumList.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {
ST_PERLISTRECORD Album(const QString& name, int goodReviews = 0) {
    ST_PERLISTRECORD r;
    r.strName = name;
    r.strAddress = QStringLiteral("http://item.taobao.com/item.htm?id=") + name;
    r.nGoodReviews = goodReviews;
    r.nPosition = 99;   // ignored: the list decides
    r.nThumbIndex = 4;  // ignored
    return r;
}
QStringList Names(const AlbumList& list) {
    QStringList names;
    for (const auto& r : list.snapshot())
        names << r.strName;
    return names;
}
} // namespace

TEST(AlbumList, NamesAreMadeUnique) {
    AlbumList list;
    // The returned value counts the albums held, 1 to 3 here.
    EXPECT_EQ(list.AddAlbum(Album("A")), 1);
    EXPECT_EQ(list.AddAlbum(Album("A")), 2);
    EXPECT_EQ(list.AddAlbum(Album("A")), 3);
    EXPECT_EQ(Names(list), QStringList({"A", "A (1)", "A (2)"}));
    for (int i = 0; i < 3; ++i) {
        // Positions follow the order of adding and the thumbnail index becomes -1, whatever the
        // record brought in (99 and 4).
        EXPECT_EQ(list.at(i).nPosition, i);
        EXPECT_EQ(list.at(i).nThumbIndex, -1);
    }

    AlbumList taken;
    taken.AddAlbum(Album("A"));
    taken.AddAlbum(Album("A (1)"));
    // The third A cannot take A (1), already a name in the list, so it gets A (2); lower-case a
    // counts as a different name.
    taken.AddAlbum(Album("A"));
    taken.AddAlbum(Album("a"));
    EXPECT_EQ(Names(taken), QStringList({"A", "A (1)", "A (2)", "a"}));
    EXPECT_EQ(taken.FindAlbumName("A (2)"), 0);
    EXPECT_EQ(taken.FindAlbumName("a (1)"), -1);
}

// Two names longer than a folder name that share their first 255 bytes: unique once cut, so that they
// never share a folder; the first keeps the folder it had in earlier runs, the number is never cut.
TEST(AlbumList, LongNamesAreUniqueAsFolderNames) {
    AlbumList list;
    // Each 长 is 3 bytes in UTF-8, so 90 of them make 270, over 255.
    const QString shared(90, u'长'); // 270 bytes
    list.AddAlbum(Album(shared + QStringLiteral("甲")));
    list.AddAlbum(Album(shared + QStringLiteral("乙")));
    const QString first = list.at(0).strName, second = list.at(1).strName;
    // 85 characters are 255 bytes; with the 4-byte suffix the second keeps 83 characters, 249 + 4
    // = 253, since 84 would make 256.
    EXPECT_EQ(first, QString(85, u'长'));
    EXPECT_EQ(second, QString(83, u'长') + QStringLiteral(" (1)"));
    for (const QString& name : {first, second})
        EXPECT_LE(name.toUtf8().size(), 255);
}

TEST(AlbumList, NamesAreCleaned) {
    AlbumList list;
    list.AddAlbum(Album(QStringLiteral("  新款/连衣裙&amp;套装  ")));
    list.AddAlbum(Album(QStringLiteral("???")));
    EXPECT_EQ(list.at(0).strName, QStringLiteral("新款连衣裙&套装"));
    // A name with nothing usable left becomes 14 digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{14}$")).match(list.at(1).strName).hasMatch());
}

TEST(AlbumList, SortsAndRestore) {
    AlbumList list;
    const int reviews[] = {3, 9, 1, 9, 5};
    for (int i = 0; i < 5; ++i)
        list.AddAlbum(Album(QStringLiteral("n%1").arg(i), reviews[i]));
    list.SortByGoodReviewsDescending();
    EXPECT_EQ(list.at(0).nGoodReviews, 9);
    EXPECT_EQ(list.at(4).nGoodReviews, 1);
    list.SortByGoodReviewsAscending();
    EXPECT_EQ(list.at(0).nGoodReviews, 1);
    EXPECT_EQ(list.at(4).nGoodReviews, 9);
    // SortByPosition restores the order of adding from the positions AddAlbum set.
    list.SortByPosition();
    EXPECT_EQ(Names(list), QStringList({"n0", "n1", "n2", "n3", "n4"}));
}

TEST(AlbumList, EmptyAndOutOfRange) {
    AlbumList list;
    list.EmptyAlbums();
    EXPECT_TRUE(list.isEmpty());
    list.AddAlbum(Album("x"));
    list.EmptyAlbums();
    EXPECT_EQ(list.size(), 0);
    EXPECT_EQ(list.AddAlbum(Album("x")), 1);
    EXPECT_EQ(list.at(0).nPosition, 0); // positions start again after emptying
    EXPECT_TRUE(list.at(5).strName.isEmpty());
    EXPECT_FALSE(list.update(5, [](ST_PERLISTRECORD&) {}));
}
