/*
 * GUI tests that drive a real main window and its tool dialogs through the window's own methods
 * and through user-like input. Before each test, init builds a fresh window in the temporary
 * directory. The window's message function appends each text to m_messages and returns m_answer,
 * so a test sets the answer before the action that asks. The thumbnail tests serve covers from a
 * ScriptedServer on the loopback address and wait for the window's thumbnail state to return to
 * idle before they read the grid. cleanup destroys the window so that no test sees another's
 * albums.
 */
#include "CMyGridCtrl.h"
#include "CVantrelDlg.h"
#include "TestWindow.h"
#include "WindowInput.h"
#include "DlgDownSet.h"
#include "DlgFind.h"
#include "ScriptedServer.h"
#include "Thumbnails.h"
#include "session/ControlIds.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// Each private slot below is one test; QtTest runs init before it and cleanup after it.
class WindowToolsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Rebuilt in every init and released in cleanup.
    std::unique_ptr<CVantrelDlg> m_window;
    // Texts the window showed as messages during the current test, in order.
    QStringList m_messages;
    // Returned for every message the window shows; init resets it to Ok.
    MessageAnswer m_answer = MessageAnswer::Ok;

    CMyGridCtrl* Grid() { return m_window->AlbumGrid(); }
    // Adds each name as an album and shows it at the index AddAlbum's result less one. With a base
    // such as server.url("/cover/") and the name "a1", the cover address is that base followed by
    // "a1"; an empty base leaves the cover address empty.
    void AddAlbums(const QStringList& names, const QString& coverBase = QString()) {
        for (const QString& name : names) {
            ST_PERLISTRECORD album;
            album.strName = name;
            album.strCoverAddress = coverBase.isEmpty() ? QString() : coverBase + name;
            m_window->ShowAlbum(m_window->State().Albums.AddAlbum(album) - 1);
        }
        // Lets queued grid updates run before the test reads the grid.
        QCoreApplication::processEvents();
    }
    // A solid-colour picture of the given size, encoded as PNG in memory, for the server to hand
    // out as a cover.
    static QByteArray Png(int w, int h) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    // For looking at them: VANTREL_SCREENSHOTS=DIR keeps pictures of the dialogs.
    static void Keep(QWidget* widget, const char* name) {
        // Pictures are written only when the variable names a directory, as DIR/name.png.
        if (const QByteArray dir = qgetenv("VANTREL_SCREENSHOTS"); !dir.isEmpty())
            widget->grab().save(QString::fromLocal8Bit(dir) + u'/' + QLatin1String(name) + QStringLiteral(".png"));
    }

private slots:
    // The callback records the text and answers with whatever m_answer holds at that moment.
    void init() {
        m_messages.clear();
        m_answer = MessageAnswer::Ok;
        m_window = StartTestWindow(m_dir.path(), [this](const QString& text) {
            m_messages << text;
            return m_answer;
        });
    }
    // Destroys the window before the next init builds another.
    void cleanup() { m_window.reset(); }

    void downloadParameterDialog() {
        // The third value, 5, is the one box 1002 shows and wThreads keeps.
        CDlgDownSet dialog(ST_DOWNSET{0, 0, 5, 30});
        Keep(&dialog, "dialog-131");
        QStringList shown;
        dialog.ShowMessage = [&](const QString& text) { shown << text; };
        QCOMPARE(dialog.Edit(1002)->text(), QStringLiteral("5"));
        // 16 is refused with a message and a rejected result, and the slot keeps 5; 15 below is
        // accepted.
        dialog.Edit(1002)->setText(QStringLiteral("16"));
        dialog.PressOk();
        QCOMPARE(shown, QStringList({"参数错误"}));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.Slot().wThreads, uint16_t(5)); // untouched
        dialog.Edit(1002)->setText(QStringLiteral("15"));
        dialog.Edit(1003)->setText(QStringLiteral("10"));
        dialog.Edit(1000)->setText(QStringLiteral("70000"));
        dialog.PressOk();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Slot().wThreads, uint16_t(15));
        // 4464 is 70000 less 65536, so the value typed into box 1000 wraps into the 16-bit field.
        QCOMPARE(dialog.Slot().wMinSizeKB, uint16_t(4464));
    }

    void fileNameDialog() {
        ST_SAVESET slot{};
        slot.byFileNameSource = NAME_BY_NUMBER;
        slot.byFolderSource = FOLDER_NONE;
        CDlgSaveSet dialog(slot);
        Keep(&dialog, "dialog-130");
        QCOMPARE(dialog.FileNameSource()->checkedId(), 1); // "序号"
        QCOMPARE(dialog.FolderSource()->checkedId(), 1);
        // Fifty characters go in and only the first 38 are stored in the prefix.
        dialog.Edit(1000)->setText(QString(50, u'x'));
        // Choosing radio 2 stores 2 as the file-name source.
        dialog.FileNameSource()->button(2)->setChecked(true);
        dialog.PressOk();
        QCOMPARE(FieldText(dialog.Slot().szFilePrefix), QString(38, u'x'));
        QCOMPARE(int(dialog.Slot().byFileNameSource), 2);
    }

    // Source bytes of a hand-made file show no radio; OK asks for the folder source before it stores.
    void saveSetSourcesOutsideTheChoices() {
        ST_SAVESET slot{};
        // Values with no matching radio, so each button group starts with no checked button (id
        // -1).
        slot.byFileNameSource = 7;
        slot.byFolderSource = 5;
        CDlgSaveSet dialog(slot);
        QStringList shown;
        dialog.ShowMessage = [&](const QString& text) { shown << text; };
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.FileNameSource()->checkedId(), -1);
        QCOMPARE(dialog.FolderSource()->checkedId(), -1);
        // The OK button, found by its object name.
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("1023"));
        input::Click(ok);
        QCOMPARE(shown, QStringList({QStringLiteral("请输入一个介于 0 和 1 之间的整数。")}));
        QVERIFY(dialog.isVisible());
        // The refused press left the stored folder source at 5.
        QCOMPARE(int(dialog.Slot().byFolderSource), 5);
        // Choosing radio 1020 gives a folder source the dialog accepts, stored as 1.
        input::Click(dialog.findChild<QWidget*>(QStringLiteral("1020"))); // "无"
        input::Click(ok);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(int(dialog.Slot().byFolderSource), 1);
        QCOMPARE(int(dialog.Slot().byFileNameSource), 7); // no file-name radio chosen: kept
    }

    void findWrapsAroundAndFilterRefills() {
        // Grid row 0 is the header, so the albums are rows 1 to 4 and album index = row − 1.
        AddAlbums({"xabcx", "ABC", "ab", "other"});
        CDlgFind find(m_window.get(), true);
        Keep(&find, "dialog-704-find");
        CDlgFind filterMode(nullptr, false);
        Keep(&filterMode, "dialog-704-filter");
        find.Grid = Grid();
        QStringList shown;
        find.ShowMessage = [&](const QString& text) { shown << text; };
        // The found row becomes the current one; the ticks stay as they are.
        Grid()->selectRow(4); // "other" ticked
        // Clears the current row without touching the selection, so "other" stays ticked.
        Grid()->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        // The spaces around the keyword do not stop "xabcx" from matching. The search finds row 1
        // ("xabcx") and row 2 ("ABC"), skips "ab" (too short) and "other", and wraps.
        find.KeywordBox()->setText(QStringLiteral(" abc "));
        find.FindNext(); // no current row: from the first album row
        QCOMPARE(Grid()->currentRow(), 1);
        find.FindNext();
        QCOMPARE(Grid()->currentRow(), 2); // case ignored
        find.FindNext();
        QCOMPARE(Grid()->currentRow(), 1); // wrapped to the top
        find.FindPrevious();
        QCOMPARE(Grid()->currentRow(), 2); // wrapped to the bottom
        // With case and whole cell both on, only "ABC" in row 2 matches, and the tick on album 3
        // is unchanged.
        find.MatchCase()->setChecked(true);
        find.WholeCell()->setChecked(true);
        find.KeywordBox()->setText(QStringLiteral("ABC"));
        find.FindNext();
        QCOMPARE(Grid()->currentRow(), 2);
        QCOMPARE(Grid()->SelectedAlbums(), QList<int>({3}));
        find.KeywordBox()->clear();
        find.FindNext();
        QCOMPARE(shown, QStringList({"关键字不能为空"}));

        // A filter hides rows without forgetting their ticks.
        Grid()->selectionModel()->select(Grid()->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows); // "xabcx" ticked too
        QCOMPARE(Grid()->SelectedAlbums(), QList<int>({0, 3}));
        // Case-sensitive substring: "ABC" and "ab" drop out and only "xabcx" stays.
        m_window->ApplyFilter(QStringLiteral("abc"));
        QCOMPARE(Grid()->rowCount(), 2); // header + xabcx (case counts)
        QCOMPARE(Grid()->item(1, 1)->text(), QStringLiteral("xabcx"));
        QCOMPARE(Grid()->SelectedAlbums(), QList<int>({0})); // a download takes the ticked albums shown
        // An empty filter shows all four albums again, and both ticks come back.
        m_window->ApplyFilter(QString());
        QCOMPARE(Grid()->rowCount(), 5);
        QCOMPARE(Grid()->SelectedAlbums(), QList<int>({0, 3})); // the others ticked again
        // No album matches, so only the header row remains.
        m_window->ApplyFilter(QStringLiteral("zzz"));
        QCOMPARE(Grid()->rowCount(), 1);
    }

    void thumbnailViewWithCovers() {
        ScriptedServer server;
        const QByteArray png = Png(800, 400);
        // Any path answers with the PNG, except a path ending in "broken", which gets a text body
        // that does not decode.
        server.on("*", [&](const ScriptedServer::Request& r) {
            if (r.path.endsWith("broken"))
                return ScriptedServer::Reply(200, "not a picture");
            return ScriptedServer::Reply(200, png, "Content-Type: image/png\r\n");
        });
        // Makes the cover fetches go straight to the loopback server rather than through a proxy.
        qputenv("no_proxy", "127.0.0.1");
        // Seven albums; the fourth, index 3, has the cover that fails.
        AddAlbums({"a1", "a2", "a3", "broken", "a5", "a6", "a7"}, server.url("/cover/"));
        // Ticked albums stay ticked in the other view and back.
        Grid()->selectionModel()->select(Grid()->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        Grid()->selectionModel()->select(Grid()->model()->index(7, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCOMPARE(Grid()->SelectedAlbums(), QList<int>({1, 6}));
        // Toggling the box switches to the thumbnail view (ThumbMode 1), and Find is disabled
        // while that view shows.
        QTest::mouseClick(m_window->Control(ctl::ThumbnailBox), Qt::LeftButton);
        QCOMPARE(m_window->State().ThumbMode.load(), uint8_t(1));
        QVERIFY(!m_window->Control(ctl::FindLink)->isEnabled());
        // Waits up to 30 seconds for the refill to finish, then for its threads.
        QTRY_COMPARE_WITH_TIMEOUT(m_window->State().ThumbState.load(), uint8_t(0), 30000);
        m_window->WaitForThreads();
        // Six thumbnails per row: seven albums fill two rows.
        QCOMPARE(Grid()->rowCount(), 2);
        Keep(m_window.get(), "thumbnail-view");
        // Seven covers less the one that failed.
        QCOMPARE(m_window->ThumbImages().size(), 6);
        // The 800×400 cover is scaled to 113×120 without keeping its aspect ratio.
        QCOMPARE(m_window->ThumbImages()[0].size(), QSize(113, 120)); // squeezed, no letterbox
        QVERIFY(!Grid()->item(0, 0)->data(Qt::DecorationRole).isNull());
        QVERIFY(Grid()->item(0, 3)->data(Qt::DecorationRole).isNull()); // the cover that does not decode
        QCOMPARE(m_window->State().Albums.at(3).nThumbIndex, -1);
        // The seventh album opens the second row.
        QCOMPARE(Grid()->item(1, 0)->text(), QStringLiteral("7.a7"));
        QCOMPARE(Grid()->SelectedAlbums(), QList<int>({1, 6}));
        for (int c = 0; c < 6; ++c)
            QVERIFY(!Grid()->isColumnHidden(c)); // all six thumbnails of a row show
        QVERIFY(QFile::exists(m_dir.path() + QStringLiteral("/tmp/6.jpg")));

        // Back to the list view: the thumbnails stay for the list's life.
        QTest::mouseClick(m_window->Control(ctl::ThumbnailBox), Qt::LeftButton);
        QTRY_COMPARE(m_window->State().ThumbState.load(), uint8_t(0));
        m_window->WaitForThreads();
        QCOMPARE(Grid()->rowCount(), 8);
        QCOMPARE(Grid()->SelectedAlbums(), QList<int>({1, 6}));
        QVERIFY(m_window->Control(ctl::FindLink)->isEnabled());
        // A third toggle refetches only what has no thumbnail: one request, for "broken".
        const int requests = int(server.requests().size());
        QTest::mouseClick(m_window->Control(ctl::ThumbnailBox), Qt::LeftButton);
        QTRY_COMPARE(m_window->State().ThumbState.load(), uint8_t(0));
        m_window->WaitForThreads();
        QCOMPARE(int(server.requests().size()), requests + 1); // only the broken cover is tried again
    }

    // The cache file of an album is the current list's cover or nothing.
    void thumbnailCacheFiles() {
        ScriptedServer server;
        // Only this path has a picture; any other path gets the server's default 404.
        server.on("/cover.png", ScriptedServer::Reply(200, Png(60, 60)));
        qputenv("no_proxy", "127.0.0.1");
        const QString programDir = m_dir.path() + QStringLiteral("/thumbs/");
        // The cache file of list entry 0 under this program directory.
        const QString cache = ThumbnailCachePath(programDir, 0);
        // A currency check that always reports the list as current.
        const auto always = [] { return true; };
        QVERIFY(!MakeThumbnailImage(programDir, 0, server.url("/cover.png"), always).isNull());
        QVERIFY(QFile::exists(cache));
        // A cover that fails leaves no earlier cover in the cache.
        QVERIFY(MakeThumbnailImage(programDir, 0, QStringLiteral("http://127.0.0.1:1/refused.png"), always).isNull());
        QVERIFY(!QFile::exists(cache));
        // A refill of a list that is gone writes nothing, and leaves no file of its own behind.
        bool current = true;
        QFile::remove(cache);
        // Does the real fetch and then marks the list as replaced, so any check made after the
        // fetch sees a list that is gone.
        const CoverFetcher listChangesMidFetch = [&](ST_HTTPREQUEST& request, ST_HTTPRESPONSE& response, int options) {
            const bool ok = FetchUrl(request, response, options);
            current = false; // a new list started meanwhile
            return ok;
        };
        QVERIFY(MakeThumbnailImage(programDir, 0, server.url("/cover.png"), [&] { return current; }, listChangesMidFetch)
                    .isNull());
        QVERIFY(!QFile::exists(cache));
        // The tmp directory must not hold any partial file either.
        QCOMPARE(QDir(programDir + QStringLiteral("tmp")).entryList(QDir::Files), QStringList());
    }

    void stopARunningRefill() {
        ScriptedServer server;
        const QByteArray png = Png(60, 60);
        // Every reply waits 300 ms before it is sent, so the refill of twelve covers is still
        // running when it is stopped.
        server.on("*", ScriptedServer::Script{ScriptedServer::Sleep(300), ScriptedServer::Send(ScriptedServer::Response(200, png))});
        qputenv("no_proxy", "127.0.0.1");
        QStringList names;
        for (int i = 0; i < 12; ++i)
            names << QStringLiteral("n%1").arg(i);
        AddAlbums(names, server.url("/slow/"));
        auto* box = static_cast<QCheckBox*>(m_window->Control(ctl::ThumbnailBox));
        QTest::mouseClick(box, Qt::LeftButton);
        // Waits until the refill has made at least one thumbnail.
        QTRY_VERIFY(m_window->ThumbImages().size() >= 1);
        // The answer to the question the second click raises.
        m_answer = MessageAnswer::Yes;
        QTest::mouseClick(box, Qt::LeftButton); // asks, and stops
        QCOMPARE(m_messages, QStringList({"模式转换未完成,是否中断?"}));
        QVERIFY(box->isChecked()); // given back its state
        QTRY_COMPARE_WITH_TIMEOUT(m_window->State().ThumbState.load(), uint8_t(0), 30000);
        m_window->WaitForThreads();
        // Stopped before all twelve covers were made.
        QVERIFY(m_window->ThumbImages().size() < 12);
    }
};

// Creates the application object and runs every private slot, with init and cleanup around each.
QTEST_MAIN(WindowToolsTest)
#include "WindowToolsTest.moc"
