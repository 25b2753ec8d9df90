/*
 * GUI tests for the main window's album grid, run against a real CVantrelDlg started in a
 * temporary folder. Every message box is answered Ok at once and its text is kept in m_messages.
 * The fetch and download tests point http_proxy at a local MarketSim serving the demo catalogue,
 * press the real buttons, and wait for the state flags to return to 0. They then join the window's
 * threads before reading the grid. The other tests add albums directly and drive the grid with
 * clicks, drags and keys from WindowInput, checking ticks, sorting, numbering, find, the status
 * line, CSV export and the thumbnail layout. In the list view, album rows start at row 1, so album
 * i sits on row i+1 until the grid is sorted.
 */
#include "CComboBox2.h"
#include "CMyGridCtrl.h"
#include "CVantrelDlg.h"
#include "DlgFind.h"
#include "TestWindow.h"
#include "WindowInput.h"
#include "MarketSim.h"
#include "session/ControlIds.h"
#include "text/StringCtrl.h"

#include <QClipboard>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QScrollBar>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

// Qt Test calls init and cleanup around every slot, so each slot gets a new window. m_dir is a
// member, though, so one temporary folder serves all slots.
class AlbumGridTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<CVantrelDlg> m_window;
    // Filled by the callback passed in init; comparing it to an empty list shows that a run raised
    // no message box.
    QStringList m_messages;

    CMyGridCtrl* Grid() { return m_window->AlbumGrid(); }
    void ClickCell(int row, int column) { input::ClickCell(Grid(), row, column); }
    void ClickHeader(int column) { input::ClickHeader(Grid()->horizontalHeader(), column); }
    // Reads the names in display order, skipping row 0, so after a sort it reflects the new order.
    QStringList Names() {
        QStringList names;
        for (int r = 1; r < Grid()->rowCount(); ++r)
            names << Grid()->item(r, 1)->text();
        return names;
    }
    // AddAlbum returns the new count, hence the -1 to show the album just added. processEvents
    // then lets the grid take in the rows before a test reads them.
    void AddAlbums(const QStringList& names) {
        for (const QString& name : names) {
            ST_PERLISTRECORD album;
            album.strName = name;
            m_window->ShowAlbum(m_window->State().Albums.AddAlbum(album) - 1);
        }
        QCoreApplication::processEvents();
    }

private slots:
    void init() {
        m_messages.clear();
        // Answering Ok at once keeps a modal message from blocking the test; the text is still
        // recorded.
        m_window = StartTestWindow(m_dir.path(), [this](const QString& text) {
            m_messages << text;
            return MessageAnswer::Ok;
        });
        m_window->activateWindow();
        // The synthesized clicks and keys go to the active window, so each slot starts only once
        // the window is active.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    void cleanup() { m_window.reset(); }

    // The click sets ListFetchState to 1 before it returns, and the fetch then finishes on its
    // own. The test waits up to 30 s for 0 and joins the threads before it reads anything. The
    // demo shop yields 20 albums, numbered from 0001 in column 0, and the first album has 37 sales
    // in column 4.
    void getAlbumsFillsTheGrid() {
        sim::Catalogue catalogue = sim::DemoCatalogue();
        sim::MarketSim market(catalogue);
        QVERIFY(market.Start());
        // Sends the window's requests to the local market. It is unset only after the threads are
        // joined, so no request runs without it.
        qputenv("http_proxy", market.address().toUtf8());
        m_window->SetControlText(ctl::AddressBox, QStringLiteral("http://vantrel-demo.taobao.com/"));
        input::Click(m_window->Control(ctl::GetAlbumsButton));
        QCOMPARE(m_window->State().ListFetchState.load(), uint8_t(1));
        QTRY_COMPARE_WITH_TIMEOUT(m_window->State().ListFetchState.load(), uint8_t(0), 30000);
        m_window->WaitForThreads();
        qunsetenv("http_proxy");
        QCOMPARE(Grid()->rowCount(), 1 + 20);
        QCOMPARE(Grid()->item(1, 0)->text(), QStringLiteral("0001"));
        QCOMPARE(Grid()->item(20, 1)->text(), m_window->State().Albums.at(19).strName);
        QCOMPARE(m_window->ControlText(ctl::AlbumFrame), QStringLiteral("相册列表(共20个，已选0个)"));
        // Plain clicks on two name cells tick two rows, and the frame title counts them.
        ClickCell(1, 1);
        ClickCell(3, 1);
        QCOMPARE(m_window->ControlText(ctl::AlbumFrame), QStringLiteral("相册列表(共20个，已选2个)"));
        QCOMPARE(Grid()->item(1, 4)->text(), QString::number(m_window->State().Albums.at(0).nSales)); // 销量
        QCOMPARE(m_window->State().Albums.at(0).nSales, 37);
        QVERIFY(!Grid()->isColumnHidden(4));
        QCOMPARE(m_window->ControlText(ctl::GetAlbumsButton), QStringLiteral("获取相册"));
        QVERIFY(m_window->Control(ctl::DownloadButton)->isEnabled());
        QVERIFY(m_window->Control(ctl::StartupNotice)->isHidden());
        // For looking at it: VANTREL_SCREENSHOTS=DIR keeps a picture of the filled window.
        if (const QByteArray dir = qgetenv("VANTREL_SCREENSHOTS"); !dir.isEmpty())
            m_window->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/album-grid.png"));
    }

    // The download pass runs on its own thread, so DownloadState is 1 right after the click and
    // the test waits up to 60 s for 0. A clean run raises no message and leaves the buttons in
    // their idle state. It saves one folder per ticked album under the shop and category folders.
    void downloadTickedAlbums() {
        sim::MarketSim market(sim::DemoCatalogue());
        QVERIFY(market.Start());
        qputenv("http_proxy", market.address().toUtf8());
        const QString out = m_dir.path() + QStringLiteral("/out/");
        m_window->SetControlText(ctl::SavePathBox, out);
        m_window->SetControlText(ctl::AddressBox, QStringLiteral("http://vantrel-demo.tmall.com/category-2.htm"));
        input::Click(m_window->Control(ctl::GetAlbumsButton));
        QTRY_COMPARE_WITH_TIMEOUT(m_window->State().ListFetchState.load(), uint8_t(0), 30000);
        m_window->WaitForThreads();
        QCOMPARE(m_messages, QStringList());
        QCOMPARE(Grid()->rowCount(), 1 + 9);
        ClickCell(1, 1);
        ClickCell(3, 1);
        input::Click(m_window->Control(ctl::DownloadButton));
        QCOMPARE(m_window->State().DownloadState.load(), uint8_t(1)); // the pass runs on its own thread
        QTRY_COMPARE_WITH_TIMEOUT(m_window->State().DownloadState.load(), uint8_t(0), 60000);
        m_window->WaitForThreads();
        qunsetenv("http_proxy");
        QCOMPARE(m_messages, QStringList());
        QVERIFY(m_window->ControlText(ctl::StatusLine).startsWith(QStringLiteral("下载完毕，已保存")));
        QCOMPARE(m_window->ControlText(ctl::DownloadButton), QStringLiteral("下载"));
        QVERIFY(m_window->Control(ctl::GetAlbumsButton)->isEnabled());
        const QDir shop(out + QStringLiteral("Vantrel旗舰店/首页女装/"));
        // Two sub-folders, one for each of the two ticked albums.
        QCOMPARE(shop.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
        const QString first = m_window->State().Albums.at(0).strName;
        QVERIFY(QFile::exists(shop.filePath(first + QStringLiteral("/主图_5.jpg"))));
    }

    // Return in the address box starts a list fetch even for text that is not a web address. The
    // fetch reports that in one message and ends with zero albums.
    void enterInTheAddressBoxStartsAFetch() {
        input::Click(m_window->AddressBox());
        input::Type(m_window.get(), QStringLiteral("not an address"));
        input::Key(m_window.get(), Qt::Key_Return);
        QTRY_COMPARE(m_messages.size(), 1); // the list fetch ran: the address is no web address
        QTRY_COMPARE(m_window->State().ListFetchState.load(), uint8_t(0));
        m_window->WaitForThreads();
        QCOMPARE(m_window->ControlText(ctl::StatusLine), QStringLiteral("获取相册列表完成，共0个"));
    }

    // Plain clicks toggle ticks without Ctrl. Clicking another column of ticked row 1 unticks
    // album 0, and a header click changes nothing. Single-row mode replaces the ticks with the
    // clicked row, and the select-all box ticks all four albums.
    void plainClicksTick() {
        AddAlbums({"a", "b", "c", "d"});
        QCoreApplication::processEvents();
        ClickCell(1, 1);
        ClickCell(3, 1);
        QCOMPARE(Grid()->SelectedAlbums(), QList<int>({0, 2}));
        ClickCell(1, 2);
        QCOMPARE(Grid()->SelectedAlbums(), QList<int>({2}));
        ClickHeader(0); // the header selects nothing
        QCOMPARE(Grid()->SelectedAlbums(), QList<int>({2}));
        Grid()->SetSingleRowSelection(true);
        ClickCell(4, 1);
        QCOMPARE(Grid()->SelectedAlbums(), QList<int>({3}));
        Grid()->SetSingleRowSelection(false);
        input::Click(m_window->Control(ctl::SelectAllBox));
        QCOMPARE(Grid()->SelectedAlbums(), QList<int>({0, 1, 2, 3}));
    }

    // What real hands do to two ticked rows (albums 0 and 2, the focus on the second).
    void ticksSurviveRealHands_data() {
        // action picks a case of the switch in ticksSurviveRealHands; ticked lists album indices,
        // which are one below their grid rows.
        QTest::addColumn<int>("action");
        QTest::addColumn<QList<int>>("ticked");
        QTest::newRow("plain click ticks another") << 0 << QList<int>({0, 2, 4});
        QTest::newRow("plain click unticks") << 1 << QList<int>({0});
        QTest::newRow("press with a 2 px drag") << 2 << QList<int>({0, 1, 2});
        QTest::newRow("plain drag over two rows") << 3 << QList<int>({0, 2, 3});
        QTest::newRow("right click") << 4 << QList<int>({0, 2});
        QTest::newRow("ctrl click") << 5 << QList<int>({0, 1, 2});
        QTest::newRow("shift click extends from the last click") << 6 << QList<int>({0, 2, 3, 4});
        QTest::newRow("space toggles the focus row") << 7 << QList<int>({0});
        QTest::newRow("arrow keys move the focus only") << 8 << QList<int>({0, 2});
        QTest::newRow("ctrl+a ticks all") << 9 << QList<int>({0, 1, 2, 3, 4});
        QTest::newRow("click below the rows") << 10 << QList<int>({0, 2});
    }
    // Case 0 clicks row 5, which holds album 4, so the ticks become 0, 2 and 4. In case 2, a press
    // on row 2 moved only 2 px counts as a click and ticks album 1. In case 6, Shift on row 5
    // extends from the last clicked row 3 and adds albums 3 and 4.
    void ticksSurviveRealHands() {
        QFETCH(int, action);
        QFETCH(QList<int>, ticked);
        AddAlbums({"a", "b", "c", "d", "e"});
        ClickCell(1, 1);
        ClickCell(3, 1);
        QCOMPARE(Grid()->SelectedAlbums(), QList<int>({0, 2}));
        // Lets case 3 drag exactly one row height down from where it starts.
        const int rowHeight = Grid()->rowHeight(1);
        switch (action) {
        case 0: ClickCell(5, 1); break;
        case 1: ClickCell(3, 1); break;
        case 2: input::DragCell(Grid(), 2, 1, QPoint(2, 1)); break;
        case 3: input::DragCell(Grid(), 4, 1, QPoint(0, rowHeight)); break;
        case 4: input::ClickCell(Grid(), 5, 1, Qt::NoModifier, Qt::RightButton); break;
        case 5: input::ClickCell(Grid(), 2, 1, Qt::ControlModifier); break;
        case 6: input::ClickCell(Grid(), 5, 1, Qt::ShiftModifier); break;
        case 7: input::Key(m_window.get(), Qt::Key_Space); break;
        case 8: input::Key(m_window.get(), Qt::Key_Down); input::Key(m_window.get(), Qt::Key_Up); break;
        case 9: input::Key(m_window.get(), Qt::Key_A, Qt::ControlModifier); break;
        case 10: input::Click(Grid()->viewport(), QPoint(20, Grid()->viewport()->height() - 5)); break;
        }
        QCOMPARE(Grid()->SelectedAlbums(), ticked);
        // Ctrl+A must also check the select-all box, so the box stays in step with the ticks.
        if (action == 9)
            QVERIFY(static_cast<QCheckBox*>(m_window->Control(ctl::SelectAllBox))->isChecked());
    }

    void headerStaysAndSortsAtAnyScrollPosition() {
        QStringList names;
        for (int i = 0; i < 60; ++i)
            names << QStringLiteral("n%1").arg(59 - i, 2, 10, QLatin1Char('0'));
        AddAlbums(names);
        Grid()->verticalScrollBar()->setValue(Grid()->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        QVERIFY(Grid()->verticalScrollBar()->value() > 0);
        QHeaderView* header = Grid()->horizontalHeader();
        QVERIFY(header->isVisible());
        // The header must sit above the viewport even when the grid is scrolled to its last row.
        QVERIFY(header->geometry().bottom() < Grid()->viewport()->geometry().top() + 1);
        QCOMPARE(header->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("名称"));
        ClickHeader(1);
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(Names(), sorted);
        QCOMPARE(Grid()->SelectedAlbums(), QList<int>()); // a header click selects no column
    }

    // The name sort is natural, so 1号, 2号 and 11号 come in order of their numbers, with b after
    // them. Column 0 is renumbered by position, and the tick on 2号 (album 1) moves with its row. A
    // second header click reverses the order, and kAlbumRole on row 1 then names album 3, b.
    void headerClicksSortAndRenumber() {
        AddAlbums({"11号", "2号", "1号", "b"});
        QCoreApplication::processEvents();
        ClickCell(2, 1); // "2号", album 1
        ClickHeader(1);
        QCOMPARE(Names(), QStringList({"1号", "2号", "11号", "b"})); // natural order: numbers by value
        QVERIFY(Grid()->horizontalHeader()->isSortIndicatorShown());
        QCOMPARE(Grid()->horizontalHeader()->sortIndicatorSection(), 1);
        QCOMPARE(Grid()->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
        QCOMPARE(Grid()->item(1, 0)->text(), QStringLiteral("0001"));
        QCOMPARE(Grid()->item(4, 0)->text(), QStringLiteral("0004"));
        QCOMPARE(Grid()->SelectedAlbums(), QList<int>({1})); // the selection moved with its row
        ClickHeader(1);
        QCOMPARE(Grid()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(Grid()->item(1, 1)->text(), QStringLiteral("b"));
        QCOMPARE(Grid()->item(1, 0)->data(CMyGridCtrl::kAlbumRole).toInt(), 3);
    }

    // A double-click opens the row's album address, which is recorded in OpenedAddresses, and
    // leaves the ticks as they were.
    void doubleClickOpensTheItemAndKeepsTheTicks() {
        AddAlbums({"甲", "乙", "丙"});
        m_window->State().Albums.update(1, [](ST_PERLISTRECORD& album) { album.strAddress = QStringLiteral("http://item.taobao.com/item.htm?id=2"); });
        ClickCell(1, 1);
        OpenedAddresses().clear();
        QTest::mouseDClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                           Grid()->viewport()->mapTo(m_window.get(), Grid()->visualItemRect(Grid()->item(2, 1)).center()));
        QTRY_COMPARE(OpenedAddresses(), QStringList({"http://item.taobao.com/item.htm?id=2"}));
        QCOMPARE(Grid()->SelectedAlbums(), QList<int>({0})); // the ticks as they were

        // An address of another scheme is never opened: it is shown, selectable, to be copied.
        m_window->State().Albums.update(2, [](ST_PERLISTRECORD& album) { album.strAddress = QStringLiteral("file:///etc/passwd"); });
        OpenedAddresses().clear();
        QString shown;
        Qt::TextInteractionFlags flags;
        // The handler is set up before the double-click because the box is shown modally during
        // it. The handler records the text and the label's interaction flags, then presses Ok.
        input::WhenModalShows<QMessageBox>([&](QMessageBox* box) {
            shown = box->text();
            flags = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->textInteractionFlags();
            input::Click(box->button(QMessageBox::Ok));
        });
        QTest::mouseDClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                           Grid()->viewport()->mapTo(m_window.get(), Grid()->visualItemRect(Grid()->item(3, 1)).center()));
        QTRY_VERIFY(shown.endsWith(QStringLiteral("file:///etc/passwd")));
        QVERIFY(flags & Qt::TextSelectableByMouse);
        // Waits for the box to close before checking that nothing was opened.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(OpenedAddresses(), QStringList());
    }

    void findScrollsToAndShowsARowBelowTheFold() {
        QStringList names;
        for (int i = 1; i <= 60; ++i)
            names << QStringLiteral("宝贝%1").arg(i, 2, 10, QLatin1Char('0'));
        // Index 49 holds the only match, so it sits on grid row 50, below the first screen.
        names[49] = QStringLiteral("苹果手机壳");
        AddAlbums(names);
        ClickCell(1, 1); // one tick, which Find leaves alone
        input::ClickLink(m_window->Control(ctl::FindLink));
        CDlgFind* find = m_window->FindDialog();
        QVERIFY(find);
        QVERIFY(QTest::qWaitForWindowExposed(find));
        input::Click(find->KeywordBox());
        input::Type(find, QStringLiteral("苹果"));
        // The search button is found by its object name.
        input::Click(find->findChild<QPushButton*>(QStringLiteral("1006")));
        QTRY_COMPARE(Grid()->currentRow(), 50);
        QCOMPARE(Grid()->SelectedAlbums(), QList<int>({0}));
        // Scrolled into view and drawn in the selection colour, though the find window has the focus.
        const QRect found = Grid()->visualRect(Grid()->model()->index(50, 1));
        QVERIFY(Grid()->viewport()->rect().contains(found));
        // The found row is drawn in the selection colour though Find has the focus, while row 49
        // stays white. The check uses QTRY because painting can lag. Escape closes Find and sets
        // FoundRow back to -1.
        QTRY_COMPARE(Grid()->viewport()->grab().toImage().pixelColor(found.left() + 3, found.center().y()), QColor(0xC7, 0xE3, 0xE3));
        const QRect other = Grid()->visualRect(Grid()->model()->index(49, 1));
        QCOMPARE(Grid()->viewport()->grab().toImage().pixelColor(other.left() + 3, other.center().y()), QColor(Qt::white));
        input::Key(find, Qt::Key_Escape);
        QTRY_VERIFY(!find->isVisible());
        QCOMPARE(Grid()->FoundRow(), -1);
    }

    void sortSurvivesTheThumbnailsAndBack() {
        AddAlbums({QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")});
        ClickHeader(1); // by name: a, b, c
        // Sorted by name, a, b, c are albums 1, 2 and 0.
        QCOMPARE(Grid()->AlbumsInOrder(), QList<int>({1, 2, 0}));
        for (bool thumbnails : {true, false}) {
            // Each click toggles ThumbMode, and ThumbState returning to 0 marks the switch as
            // done. In both views the list keeps its order, its sort indicator and its numbering.
            input::Click(m_window->Control(ctl::ThumbnailBox));
            QTRY_COMPARE_WITH_TIMEOUT(m_window->State().ThumbState.load(), uint8_t(0), 60000);
            QCOMPARE(m_window->State().ThumbMode.load(), uint8_t(thumbnails ? 1 : 0));
            QTRY_COMPARE(Grid()->AlbumsInOrder(), QList<int>({1, 2, 0})); // the list's order, in either view
        }
        QCOMPARE(Grid()->horizontalHeader()->sortIndicatorSection(), 1);
        QCOMPARE(Grid()->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
        QCOMPARE(Grid()->item(1, 0)->text(), QStringLiteral("0001"));
    }

    // A long status text is cut in the middle. The label keeps the leading reason and the last
    // character and puts an ellipsis between them. It fits the label's width and carries the full
    // text as its tooltip, while ControlText still returns the full text. A short text afterwards
    // clears the tooltip.
    void statusLineCutsInTheMiddleAndKeepsTheReason() {
        const QString reason = QStringLiteral("下载已中断(网站要求登录或安全验证)");
        const QString full = reason + QStringLiteral("，已保存") + QString(300, u'张') + QStringLiteral("完");
        // Clearing the progress line first gives the status line that room, as at the end of a
        // run.
        m_window->SetControlText(ctl::ProgressLine, QString()); // as at the end of a run: its room is the status line's
        m_window->SetControlText(ctl::StatusLine, full);
        auto* label = qobject_cast<QLabel*>(m_window->Control(ctl::StatusLine));
        QTRY_VERIFY(label->text() != full);
        QVERIFY2(label->text().startsWith(reason) && label->text().contains(u'…') && label->text().endsWith(u'完'),
                 qPrintable(label->text()));
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width());
        QCOMPARE(label->toolTip(), full);
        QCOMPARE(m_window->ControlText(ctl::StatusLine), full);
        m_window->SetControlText(ctl::StatusLine, QStringLiteral("短"));
        QTRY_COMPARE(label->text(), QStringLiteral("短"));
        QCOMPARE(label->toolTip(), QString());
    }

    // The link label drops its anchor markup while disabled and puts it back once it is enabled
    // again.
    void disabledLinksLookDisabled() {
        auto* find = static_cast<QLabel*>(m_window->Control(ctl::FindLink));
        QVERIFY(find->text().contains(QStringLiteral("<a ")));
        find->setEnabled(false);
        QVERIFY(!find->text().contains(QStringLiteral("<a ")));
        find->setEnabled(true);
        QVERIFY(find->text().contains(QStringLiteral("<a ")));
    }

    void csvBytes() {
        AddAlbums({QStringLiteral("上衣"), QStringLiteral("裤子")});
        QCoreApplication::processEvents();
        // This cell holds a comma, a double quote and a single quote. In the file, the comma comes
        // out as ',', the double quote is doubled and the single quote is dropped.
        Grid()->item(1, 1)->setText(QStringLiteral("上衣,红\"色'款")); // names never hold a quote; cells may
        const QString file = m_dir.path() + QStringLiteral("/grid.csv");
        QVERIFY(m_window->WriteGridCsv(file));
        QFile csv(file);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // The fifth field carries the sales.
        const QByteArray expected = UnicodeToGbk(QStringLiteral("0001,上衣','红\"\"色款,未知,,0,,\r\n0002,裤子,未知,,0,,\r\n"));
        QCOMPARE(csv.readAll(), expected);
    }

    // In thumbnail mode the grid has six columns of 129 by 130 pixel cells. With seven albums the
    // grid has two rows, and the seventh album (index 6) sits at row 1, column 0 with no items
    // after it. SelectAllAlbums still ticks all seven.
    void thumbnailViewCells() {
        m_window->State().ThumbMode = 1;
        m_window->ResetAlbumGrid();
        AddAlbums({"1", "2", "3", "4", "5", "6", "7"});
        QCoreApplication::processEvents();
        QCOMPARE(Grid()->rowCount(), 2);
        QCOMPARE(Grid()->columnCount(), 6);
        QCOMPARE(Grid()->columnWidth(0), 129);
        QCOMPARE(Grid()->rowHeight(1), 130);
        QCOMPARE(Grid()->item(1, 0)->text(), QStringLiteral("7.7"));
        QCOMPARE(Grid()->item(1, 0)->data(CMyGridCtrl::kAlbumRole).toInt(), 6);
        for (int c = 1; c < 6; ++c)
            QVERIFY(!Grid()->item(1, c));
        Grid()->SelectAllAlbums();
        QCOMPARE(Grid()->SelectedAlbums(), QList<int>({0, 1, 2, 3, 4, 5, 6}));
        m_window->State().ThumbMode = 0;
    }
};

// QTEST_MAIN creates the application and runs every private slot in order, with init and cleanup
// around each. The moc include supplies the Q_OBJECT code for a class declared in a .cpp file.
QTEST_MAIN(AlbumGridTest)
#include "AlbumGridTest.moc"
