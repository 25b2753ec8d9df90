#include "TestDir.h"
#include "text/FileNames.h"
#include "text/PartFile.h"
#include "text/WholeFile.h"

#include <QDir>
#include <QFile>

#include <QRegularExpression>

#include <gtest/gtest.h>

TEST(CleanFileName, Table) {
    struct Case {
        QString in;
        QString out;
    } cases[] = {
        {QStringLiteral("  a   b  "), QStringLiteral("a b")},
        {QStringLiteral("..."), QStringLiteral("。。。")},
        {QStringLiteral("a/b\\c:d*e?f\"g<h>i|j"), QStringLiteral("abcdefghij")},
        {QStringLiteral("a\tb\r\nc\u0007"), QStringLiteral("a_bc")},
        {QStringLiteral("..name.."), QStringLiteral("name")},
        {QStringLiteral(" .x. "), QStringLiteral("x")},
        {QStringLiteral("a&amp;b&nbsp;&nbsp;c"), QStringLiteral("a&b c")},
        {QStringLiteral(". /"), QStringLiteral("")}, // "." is not dots only before the slash goes
        {QStringLiteral(". .. ."), QStringLiteral("。。")}, // the trims leave "..": never a parent folder
    };
    for (auto& c : cases) {
        QString text = c.in;
        CleanFileName(text, 0, false);
        EXPECT_EQ(text, c.out) << c.in.toStdString();
    }
}

TEST(CleanFileName, Fallbacks) {
    QString empty = QStringLiteral(" ?? ");
    CleanFileName(empty, 7, true);
    EXPECT_EQ(empty, "pic7");

    QString timed = QStringLiteral("***");
    CleanFileName(timed, kTimeNameFallback, true);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{14}$")).match(timed).hasMatch()) << timed.toStdString();

    QString tooLong(1000, u'x');
    CleanFileName(tooLong, 3, true);
    EXPECT_EQ(tooLong, "pic3");
    QString justShort(999, u'x');
    CleanFileName(justShort, 3, true);
    EXPECT_EQ(justShort.size(), 999);

    QString noFallback = QStringLiteral("///");
    CleanFileName(noFallback, 3, false);
    EXPECT_EQ(noFallback, "");
}

TEST(TimeName, FourteenDigits) {
    EXPECT_EQ(TimeName(QDateTime(QDate(2015, 7, 28), QTime(9, 5, 3))), "20150728090503");
    EXPECT_EQ(TimeName(QDateTime()), "");
}

// Pictures are written whole or not at all, under short temporary names, and leave nothing of their
// own beside them; a kill's leftovers are removed by the next download into the folder.
TEST(PartFile, WholeOrNothing) {
    TestDir dir;
    const QString picture = dir.path("a.jpg");
    const auto write = [&](const QString& target, const QByteArray& bytes, bool commit) {
        PartFile part;
        if (!part.Open(target) || !part.Write(bytes.constData(), bytes.size()))
            return false;
        return !commit || part.Commit();
    };
    ASSERT_TRUE(write(picture, QByteArray(70000, 'p'), true));
    ASSERT_TRUE(write(picture, "second", true)); // over an existing one
    ASSERT_TRUE(write(picture, "dropped", false)); // not committed: the part goes, the picture stays
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("second"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"a.jpg"}));
    EXPECT_FALSE(write(dir.path("missing/b.jpg"), "x", true)); // no folder: fails, makes nothing
    EXPECT_FALSE(QDir(dir.path("missing")).exists());

    // A name of 255 bytes still gets its temporary file: the temporary name is short and fixed.
    const QString longName = dir.path(QString(251, u'n') + QStringLiteral(".jpg"));
    EXPECT_TRUE(write(longName, "long", true));
    EXPECT_TRUE(QFile::exists(longName));

    dir.write(".vantrel-0123456789ab.part", "left by a kill");
    dir.write(".vantrel-notours.part", "kept");
    RemoveStalePartFiles(dir.path());
    EXPECT_FALSE(QFile::exists(dir.path(".vantrel-0123456789ab.part")));
    EXPECT_TRUE(QFile::exists(dir.path(".vantrel-notours.part")));
}
