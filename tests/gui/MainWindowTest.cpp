/*
 * Tests of the main window, each started in its own temporary folder through StartTestWindow and
 * torn down with the test. Most tests read the window's controls, menu bar and atomic state
 * counters right after start-up and compare them to fixed texts, ids, sizes and counts. Some drive
 * a control (menu toggle, typed keys, popup) and check the effect on widgets or on soft.dat in the
 * folder. The last test injects a thread factory that throws, to check how start-up reports and
 * ends.
 */
#include "CAboutDlg.h"
#include "CComboBox2.h"
#include "CSplashScreenEx.h"
#include "CVantrelDlg.h"
#include "TestWindow.h"
#include "MainMenu.h"
#include "LinkLabel.h"
#include "session/ControlIds.h"
#include "text/StoredTexts.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <system_error>

class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CVantrelDlg> StartWindow(const QTemporaryDir& dir, const QString& clipboard = QString()) {
        // Every message box is answered Ok, so no test blocks on a dialog. An empty clipboard
        // leaves the address box unfilled.
        return StartTestWindow(dir.path(), [](const QString&) { return MessageAnswer::Ok; }, clipboard);
    }

private slots:
    // Link controls hold their anchor markup as text, so those expectations include the <a> tags.
    void controlsHoldTheirTexts() {
        QTemporaryDir dir;
        auto window = StartWindow(dir);
        struct Expected {
            int id;
            QString text;
        } expected[] = {
            {ctl::StatusLine, QStringLiteral("state1")},       {ctl::ProgressLine, QStringLiteral("state2")},
            {ctl::GetAlbumsButton, QStringLiteral("获取相册")}, {ctl::DownloadButton, QStringLiteral("下载")},
            {ctl::SetPathButton, QStringLiteral("设置")},      {ctl::OpenPathButton, QStringLiteral("打开")},
            {ctl::AlbumFrame, QStringLiteral("相册列表")},     {ctl::ExportLink, QStringLiteral("<a>导出</a>")},
            {ctl::FilterLink, QStringLiteral("<a>筛选</a>")},  {ctl::FindLink, QStringLiteral("<a>查找</a>")},
            {ctl::ThumbnailBox, QStringLiteral("预览图")},     {ctl::SelectAllBox, QStringLiteral("全选")},
            {ctl::GoodReviewLink, QStringLiteral("<a>好评</a>")},
            {ctl::UpdateLink, QStringLiteral("<a>程序有更新</a>")},
            {ctl::StartupNotice, Deciphered(stored::kStartupNoticeText)},
            {ctl::NoticeLine, Deciphered(stored::kNoticeLineText)},
        };
        // The expected texts are compared in table order. A mismatch reports both strings.
        for (const Expected& e : expected)
            QCOMPARE(window->ControlText(e.id), e.text);
        QVERIFY(!window->Control(ctl::DownloadButton)->isEnabled());
        QVERIFY(window->Control(ctl::GetAlbumsButton)->isEnabled());
        // QVERIFY2 prints the control id, so a failure names the control that is still shown.
        for (int id : {ctl::GoodReviewLink, ctl::GoodReviewLink2, ctl::DiscoveryOrderLink, ctl::UpdateLink,
                       ctl::SubSiteBox})
            QVERIFY2(window->Control(id)->isHidden(), qPrintable(QString::number(id)));
        // The window is a QDialog, so Return in it presses this default button.
        QVERIFY(static_cast<QPushButton*>(window->Control(ctl::GetAlbumsButton))->isDefault());
        QVERIFY(window->isVisible());
        // Resizable, down to about 640 × 480.
        QVERIFY(window->minimumSize().width() <= 640 && window->minimumSize().height() <= 480);
        // A maximum above the current width shows the window can still grow.
        QVERIFY(window->maximumSize().width() > window->width());
        QCOMPARE(window->State().Ready.load(), 1);
        // The selected site number 11 agrees with the selector's current index checked below.
        QCOMPARE(window->State().SiteNumber.load(), 11);
        auto* sites = static_cast<QComboBox*>(window->Control(ctl::SiteSelector));
        QCOMPARE(sites->count(), 24);
        QCOMPARE(sites->currentIndex(), 11);
        // Without a sub-site box the address box reaches over its place.
        QCOMPARE(window->AddressBox()->geometry().x(), window->Control(ctl::SubSiteBox)->geometry().x());
    }

    void layoutFollowsDialogUnits() {
        QTemporaryDir dir;
        auto window = StartWindow(dir);
        const QRect grid = window->Control(ctl::AlbumGrid)->geometry();
        const QRect frame = window->Control(ctl::AlbumFrame)->geometry();
        // geometry() is in each widget's parent coordinates, so this containment check assumes
        // grid and frame share a parent.
        QVERIFY(frame.contains(grid));
        const QRect get = window->Control(ctl::GetAlbumsButton)->geometry();
        const QRect download = window->Control(ctl::DownloadButton)->geometry();
        QCOMPARE(get.width(), download.width());
        // QRect::right() is x + width − 1, so a larger x means the buttons do not overlap.
        QVERIFY(download.x() > get.right());
        QCOMPARE(get.y() + window->Control(ctl::AlbumFrame)->parentWidget()->y() > 0, true);
    }

    void menuHasEveryItem() {
        QTemporaryDir dir;
        auto window = StartWindow(dir);
        const QList<QAction*> tops = window->MenuBar()->actions();
        QStringList titles;
        for (QAction* top : tops)
            titles << top->text();
        // The fifth top entry is a title of 13 spaces, and it is disabled below.
        QCOMPARE(titles, QStringList({"<登录>", "<设置>", "<导入/导出>", "<辅助功能>", QString(13, u' '), "<帮助>"}));
        QVERIFY(!tops[2]->isEnabled());
        QVERIFY(!tops[4]->isEnabled());
        QList<int> loginIds;
        // The command id of each action is read from its data(). The comparison below checks both
        // the ids and their order.
        for (QAction* a : CommandActions(tops[0]->menu()))
            loginIds << a->data().toInt();
        QCOMPARE(loginIds, QList<int>({32781, 32782, 32789, 32790, 32791, 32792, 32793, 32794, 32803, 32813, 32815, 32795}));
        QStringList settings;
        // Separators are recorded as "-" so their positions are checked along with the texts.
        for (QAction* a : tops[1]->menu()->actions())
            settings << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(settings, QStringList({"下载参数设置", "文件名设置", "-", "只生成迅雷下载列表", "生成图片原始名文件", "-",
                                        "修正图片顺序", "修正图片格式", "不下载以前下载过的图片", "下载完成后打开保存路径", "-",
                                        "只下载宝贝(商品)主图", "只下载宝贝(商品)描述里的图片",
                                        "又拍相册下载大图（不勾选为下载原图，下载原图速度更慢）"}));

        // Opening the popup sets the check marks and enabling from the marketplace slot.
        QMenu* options = tops[1]->menu();
        // Emitting aboutToShow directly runs the menu's update handling without opening the popup
        // on screen.
        emit options->aboutToShow();
        for (QAction* a : CommandActions(options)) {
            const int id = a->data().toInt();
            if (id == 32776)
                QVERIFY(!a->isEnabled());
            if (id == 32808 || id == 32814)
                QVERIFY(a->isEnabled());
            if (id == 32799 || id == 32812)
                QVERIFY(a->isChecked()); // first-run flags 0x0012
        }
        // Toggling saves at once.
        for (QAction* a : CommandActions(options))
            if (a->data().toInt() == 32800)
                a->trigger();
        // The file is read back right after the trigger, so the byte checked must have been
        // written at the toggle, not at exit.
        QFile soft(dir.path() + "/soft.dat");
        QVERIFY(soft.open(QIODevice::ReadOnly));
        const QByteArray bytes = soft.readAll();
        // soft.dat has a fixed size, so the offset read below always lies inside it.
        QCOMPARE(bytes.size(), 19808);
        QCOMPARE(uint8_t(bytes[192 + 484 * 11 + 480]), uint8_t(0x13));
    }

    void clipboardAndSavePath() {
        QTemporaryDir dir;
        // The spaces around the clipboard text are trimmed before it fills the address box.
        auto withAddress = StartWindow(dir, QStringLiteral("  http://shop1.taobao.com/  "));
        QCOMPARE(withAddress->AddressBox()->currentText(), QStringLiteral("http://shop1.taobao.com/"));
        // Test folders lie below /tmp/: a temporary place, so the save path is in the documents folder.
        QCOMPARE(withAddress->SavePathBox()->currentText(), dir.path() + QStringLiteral("/docs/Kestrava/"));
        // The save folder is created on disk at start, not only shown in the box.
        QVERIFY(QFileInfo(dir.path() + QStringLiteral("/docs/Kestrava")).isDir());
        // The first window is destroyed before the second starts, so the two never share state.
        withAddress.reset();

        QTemporaryDir other;
        // A 200-character clipboard text is not taken as an address, and the box stays empty.
        auto tooLong = StartWindow(other, QString(200, u'x'));
        QCOMPARE(tooLong->AddressBox()->currentText(), QString());
    }

    void historyBoxFiltersTypedText() {
        QTemporaryDir dir;
        auto window = StartWindow(dir);
        CComboBox2* box = window->AddressBox();
        box->AddEntry(QStringLiteral("http://ABCshop.taobao.com/"));
        box->AddEntry(QStringLiteral("x.htmwmz?!oxffabc"));
        box->AddEntry(QStringLiteral("http://other.com/"));
        box->setFocus();
        // keyClicks goes through the line edit, as typing does. The box keeps the text exactly as
        // typed.
        QTest::keyClicks(box->lineEdit(), QStringLiteral("ABC"));
        QCOMPARE(box->currentText(), QStringLiteral("ABC"));
        // "ABC" matches regardless of case. The entry without it drops out of the filtered list.
        QCOMPARE(box->FilteredEntries(), QStringList({"http://abcshop.taobao.com/", "x.htm"}));
        QTest::keyClicks(box->lineEdit(), QStringLiteral("zz"));
        // No entry contains "ABCzz", so the filter list is no longer shown.
        QVERIFY(!box->FilterListShown());
        // The full popup lists every history entry, whatever was typed.
        box->showPopup();
        QCOMPARE(box->count(), 3);
        QCOMPARE(box->itemText(0), QStringLiteral("http://ABCshop.taobao.com/"));
        QCOMPARE(box->currentText(), QStringLiteral("ABCzz"));
        box->hidePopup();
        // processEvents lets the deferred handling after hidePopup run. The items are then removed
        // while the typed text stays.
        QCoreApplication::processEvents();
        QCOMPARE(box->count(), 0);
        QCOMPARE(box->currentText(), QStringLiteral("ABCzz"));
    }

    void aboutBoxAndSplash() {
        CAboutDlg about;
        QCOMPARE(about.VersionLine()->text(), QStringLiteral("版本号：15.07.28.01"));
        QCOMPARE(about.SecondLine()->text(), Deciphered(stored::kAboutSecondLine));

        // The whole top row and the first pixel of the second row are painted in the transparent
        // colour.
        QImage image(10, 4, QImage::Format_RGB32);
        image.fill(QColor(10, 20, 30));
        for (int x = 0; x < 10; ++x)
            image.setPixel(x, 0, CSplashScreenEx::kTransparentColour);
        image.setPixel(0, 1, CSplashScreenEx::kTransparentColour);
        // Pixels in the transparent colour fall outside the region, and every other pixel falls
        // inside it.
        const QRegion shape = CSplashScreenEx::ShapeRegion(image);
        QVERIFY(!shape.contains(QPoint(5, 0)));
        QVERIFY(!shape.contains(QPoint(0, 1)));
        QVERIFY(shape.contains(QPoint(1, 1)));
        QVERIFY(shape.contains(QPoint(9, 3)));

        QWidget owner;
        auto* splash = new CSplashScreenEx(&owner, QStringLiteral("启动中"));
        QVERIFY(splash->SetBitmap(QStringLiteral(":/vantrel/splash.png")));
        QCOMPARE(splash->size(), QSize(330, 200));
        // A resource that does not exist makes SetBitmap return false.
        QVERIFY(!splash->SetBitmap(QStringLiteral(":/vantrel/none.png")));
        // QPointer becomes null once the splash is deleted, which lets the check at the end see
        // its destruction.
        QPointer<CSplashScreenEx> watch(splash);
        splash->Show();
        QVERIFY(splash->isVisible());
        QVERIFY(!(splash->windowFlags() & Qt::WindowStaysOnTopHint)); // never above other programs
        splash->Hide();
        // QTRY_VERIFY keeps the event loop running while it polls, so a deferred deletion gets the
        // chance to happen.
        QTRY_VERIFY(watch.isNull()); // destroyed after hiding
    }

    void startupThreadThatCannotBeMade() {
        QTemporaryDir dir;
        QStringList messages;
        CVantrelDlg::Options options;
        options.programDir = dir.path();
        options.documentsDir = dir.path() + QStringLiteral("/docs");
        options.showSplash = true;
        options.answerMessage = [&](const QString& text) {
            messages << text;
            return MessageAnswer::Ok;
        };
        // The factory throws std::system_error, as the std::thread constructor does when no thread
        // can be made.
        options.startStartupThread = [](std::function<void()>) -> std::thread {
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        };
        QList<int> endStatus;
        // Exit statuses are recorded instead of ending the test's event loop.
        options.endEventLoop = [&](int status) { endStatus << status; };
        CVantrelDlg window(options);
        // The spy is made before Initialise, so a startupFinished emitted during it is counted.
        QSignalSpy finished(&window, &CVantrelDlg::startupFinished);
        window.Initialise();
        QCOMPARE(messages, QStringList({QStringLiteral("Create thread:StartupFunc failed.")}));
        QCOMPARE(finished.size(), 1);
        // The splash may never have been made. If it exists, it must be hidden.
        QVERIFY(!window.Splash() || !window.Splash()->isVisible());
        QCOMPARE(endStatus, QList<int>({1})); // the program ends with status 1, not by an abort
        window.JoinStartupThread(); // nothing to join: returns at once
    }
};

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is defined in
// this .cpp file.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
