// The window as a user meets it: every click and key goes to the top-level window, which routes it
// by position and focus, and message boxes, file dialogs and settings dialogs are answered through
// their own windows. The albums come from market-sim.
#include "CMyGridCtrl.h"
#include "CVantrelDlg.h"
#include "DlgDownSet.h"
#include "DlgFind.h"
#include "DlgWebOpen.h"
#include "MarketSim.h"
#include "ScriptedServer.h"
#include "TestWindow.h"
#include "WebEngineTestMain.h"
#include "WindowInput.h"
#include "market/ListContext.h"
#include "session/BlockPages.h"
#include "session/ControlIds.h"
#include "settings/ProgramIni.h"
#include "settings/SoftData.h"
#include "text/StringCtrl.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QScrollBar>
#include "http/CookieJar.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWebEngineView>

#include <qpa/qplatformdrag.h>
#include <qpa/qwindowsysteminterface.h>

namespace {

constexpr int kLayoutAlbum = 4; // album index whose item page has an unknown layout

sim::Catalogue JourneyShop() {
    sim::Shop shop;
    shop.kind = QStringLiteral("taobao");
    shop.host = QStringLiteral("journey.taobao.com");
    shop.nick = QStringLiteral("旅程小店");
    shop.crumbs = {QStringLiteral("首页"), QStringLiteral("全部宝贝")};
    shop.pageSize = 4;
    const QStringList names = {QStringLiteral("红色上衣"), QStringLiteral("蓝色裤子"), QStringLiteral("白色衬衫"),
                               QStringLiteral("黑色外套"), QStringLiteral("绿色帽子"), QStringLiteral("灰色围巾")};
    for (int i = 0; i < names.size(); ++i) {
        sim::Item item;
        item.id = QString::number(810001 + i);
        item.name = names[i];
        item.sales = QString::number(10 * (i + 1)) + QStringLiteral("人付款");
        item.pictures = 2;
        item.descriptionPictures = 0;
        item.pictureKB = 4;
        item.noDescriptionHost = i == kLayoutAlbum;
        shop.items.append(item);
    }
    sim::Catalogue catalogue;
    catalogue.shops.append(shop);
    // A shop whose second list page asks the visitor to sign in.
    sim::Shop guarded = shop;
    guarded.host = QStringLiteral("guarded.taobao.com");
    guarded.nick = QStringLiteral("守店");
    guarded.pageSize = 2;
    guarded.block = QStringLiteral("signin");
    for (int i = 0; i < guarded.items.size(); ++i) {
        guarded.items[i].id = QString::number(820001 + i);
        guarded.items[i].name = QStringLiteral("守护") + QString::number(i + 1);
    }
    catalogue.shops.append(guarded);
    // An item of today with options and a main video.
    sim::Shop kinds;
    kinds.kind = QStringLiteral("taobao");
    kinds.host = QStringLiteral("kinds.taobao.com");
    kinds.nick = QStringLiteral("种类店");
    sim::Item today;
    today.id = QStringLiteral("830001");
    today.name = QStringLiteral("今日宝贝");
    today.pictures = 2;
    today.descriptionPictures = 0;
    today.pictureKB = 2;
    today.era = QStringLiteral("today");
    today.videoKB = 64;
    today.options = {{QStringLiteral("颜色分类"), QStringLiteral("红色")}, {QStringLiteral("颜色分类"), QStringLiteral("蓝色")}};
    kinds.items.append(today);
    catalogue.shops.append(kinds);
    // A shop of troubles: a slow album, a description page that answers 503, pictures that answer 404.
    sim::Shop trouble;
    trouble.kind = QStringLiteral("taobao");
    trouble.host = QStringLiteral("trouble.taobao.com");
    trouble.nick = QStringLiteral("麻烦店");
    const QStringList troubles = {QStringLiteral("慢慢来"), QStringLiteral("缺描述"), QStringLiteral("坏图片"), QStringLiteral("好好的")};
    for (int i = 0; i < troubles.size(); ++i) {
        sim::Item item;
        item.id = QString::number(840001 + i);
        item.name = troubles[i];
        item.pictures = 2;
        item.descriptionPictures = 1;
        item.pictureKB = 2;
        trouble.items.append(item);
    }
    trouble.items[0].slowMs = 300;
    trouble.items[0].pictureKB = 3000; // about a minute a picture
    trouble.items[1].descriptionStatus = 503;
    trouble.items[2].html404Pictures = true;
    catalogue.shops.append(trouble);
    // A shop whose first album's pictures ask the visitor to sign in.
    sim::Shop gate = trouble;
    gate.host = QStringLiteral("gate.taobao.com");
    gate.nick = QStringLiteral("门店");
    gate.items = {trouble.items[3], trouble.items[3]};
    gate.items[0].id = QStringLiteral("850001");
    gate.items[0].name = QStringLiteral("要登录");
    gate.items[0].pictureAnswer = QStringLiteral("signin");
    gate.items[1].id = QStringLiteral("850002");
    gate.items[1].name = QStringLiteral("后一个");
    catalogue.shops.append(gate);
    catalogue.searchEra = QStringLiteral("2018"); // the search pages carry their items as data
    catalogue.searchPageSize = 4;
    return catalogue;
}

// Folders below the save path that hold files, by their name.
QStringList AlbumFolders(const QString& savePath) {
    QStringList folders;
    QDirIterator it(savePath, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = QFileInfo(it.next()).dir().dirName();
        if (!folders.contains(name))
            folders << name;
    }
    folders.sort();
    return folders;
}

// Answers every message box that shows, as a user would: OK, or Yes where it asks.
class MessageBoxAnswerer : public QObject {
public:
    MessageBoxAnswerer() {
        connect(&m_timer, &QTimer::timeout, this, [this] { Answer(); });
        m_timer.start(20);
    }
    QStringList texts;
    QStringList noFor; // questions answered 否

private:
    void Answer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !box->windowHandle() || !box->windowHandle()->isExposed() || box == m_answered)
            return;
        QAbstractButton* button = box->button(noFor.contains(box->text()) ? QMessageBox::No : QMessageBox::Yes);
        if (!button)
            button = box->button(QMessageBox::Ok);
        if (!button)
            return;
        m_answered = box;
        texts << box->text();
        input::Click(button);
    }
    QTimer m_timer;
    QPointer<QMessageBox> m_answered;
};

} // namespace

class UserJourneyTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_programDir; // a new user's: no history yet
    std::unique_ptr<CVantrelDlg> m_window;
    std::unique_ptr<sim::MarketSim> m_market;
    std::unique_ptr<MessageBoxAnswerer> m_answerer;

    QString Dir() const { return m_programDir->path(); }
    CMyGridCtrl* Grid() { return m_window->AlbumGrid(); }
    QString SavePath() { return Dir() + QStringLiteral("/pictures/"); }

    // Replaces a history box's text as typed: click in it, select what is there, type.
    void TypeInto(int boxId, const QString& text) {
        input::Click(m_window->Control(boxId));
        input::Key(m_window.get(), Qt::Key_A, Qt::ControlModifier);
        input::Type(m_window.get(), text);
    }

    // Closes the window as a user does and starts the program again on the same directory.
    void Restart() {
        m_window->close();
        QTRY_VERIFY(!m_window->isVisible());
        m_window->WaitForThreads();
        m_window.reset();
        m_window = StartTestWindow(Dir(), nullptr);
        QTRY_VERIFY(m_window->isVisible());
    }

    // Types the save path and the address, clicks 获取相册 and waits for the list.
    void FetchListOf(const QString& address) {
        TypeInto(ctl::SavePathBox, SavePath());
        TypeInto(ctl::AddressBox, address);
        input::Click(m_window->Control(ctl::GetAlbumsButton));
        QTRY_COMPARE_WITH_TIMEOUT(m_window->State().ListFetchState.load(), uint8_t(0), 60000);
        m_window->WaitForThreads();
    }

    void GetAlbums() {
        FetchListOf(QStringLiteral("http://journey.taobao.com/"));
        QVERIFY2(Grid()->rowCount() == 1 + 6, qPrintable(m_window->ControlText(ctl::StatusLine) + u'|' +
                 m_window->ControlText(ctl::AddressBox) + u'|' + m_window->ControlText(ctl::SavePathBox) + u'|' + m_answerer->texts.join(u'|')));
    }

    void Download() {
        input::Click(m_window->Control(ctl::DownloadButton));
        QTRY_COMPARE_WITH_TIMEOUT(m_window->State().DownloadState.load(), uint8_t(0), 120000);
        m_window->WaitForThreads();
        QVERIFY2(m_window->ControlText(ctl::StatusLine).startsWith(QStringLiteral("下载完毕，已保存")),
                 qPrintable(m_window->ControlText(ctl::StatusLine)));
    }

    QString AlbumName(int index) { return m_window->State().Albums.at(index).strName; }

    // The settings dialog, once it shows, gets the text typed over its edit's and OK clicked.
    template <typename Dialog> static void WhenSettingsShow(int editId, const QString& text) {
        input::WhenModalShows<Dialog>([editId, text](Dialog* dialog) {
            input::Click(dialog->Edit(editId));
            input::Key(dialog, Qt::Key_A, Qt::ControlModifier);
            input::Type(dialog, text);
            input::Click(dialog->template findChild<QPushButton*>(QStringLiteral("1023")));
        });
    }

    // True when the screen's pixels over `area` (window coordinates) are the ones the window draws.
    bool ScreenShowsWindowAt(QScreen* screen, QRect area) {
        area &= m_window->rect();
        const QImage drawn = m_window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint at = m_window->mapToGlobal(area.topLeft()) - screen->geometry().topLeft();
        const QImage shown =
            screen->grabWindow(0, at.x(), at.y(), area.width(), area.height()).toImage().convertToFormat(QImage::Format_RGB32);
        return SameUpToAPixel(drawn, shown);
    }

    // Equal images, allowing the one-pixel shift a scaled screen's rounding makes.
    static bool SameUpToAPixel(const QImage& a, const QImage& b) {
        if (a.size() != b.size())
            return false;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const QRect overlap = a.rect() & a.rect().translated(dx, dy);
                if (a.copy(overlap) == b.copy(overlap.translated(-dx, -dy)))
                    return true;
            }
        }
        return false;
    }

    void Screenshot(const QString& name) {
        if (const QByteArray dir = qgetenv("VANTREL_SCREENSHOTS"); !dir.isEmpty())
            m_window->grab().save(QString::fromLocal8Bit(dir) + u'/' + name + QStringLiteral(".png"));
    }

private slots:
    void init() {
        m_programDir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_programDir->isValid());
        m_market = std::make_unique<sim::MarketSim>(JourneyShop());
        QVERIFY(m_market->Start());
        qputenv("http_proxy", m_market->address().toUtf8());
        m_answerer = std::make_unique<MessageBoxAnswerer>();
        m_window = StartTestWindow(Dir(), nullptr); // real message boxes
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    void cleanup() {
        if (m_window)
            m_window->WaitForThreads();
        m_window.reset();
        m_answerer.reset();
        qunsetenv("http_proxy");
        m_market.reset();
        m_programDir.reset();
    }

    void tickTwoAndDownload() {
        GetAlbums();
        input::ClickCell(Grid(), 1, 1);
        input::ClickCell(Grid(), 3, 1);
        QCOMPARE(Grid()->SelectedAlbums(), QList<int>({0, 2}));
        Download();
        QStringList expected = {AlbumName(0), AlbumName(2)};
        expected.sort();
        QCOMPARE(AlbumFolders(SavePath()), expected);
        QCOMPARE(m_answerer->texts, QStringList());
        Screenshot(QStringLiteral("journey-tick-two"));
    }

    void searchOfTodayTickAndDownload() {
        // A search address pasted without its scheme's worries: the list of 2018 comes as page data,
        // over two pages; the folder is named by the search words.
        FetchListOf(QStringLiteral("http://s.taobao.com/search?q=色"));
        QCOMPARE(Grid()->rowCount(), 1 + 6);
        QCOMPARE(m_window->ControlText(ctl::StatusLine), QStringLiteral("获取相册列表完成，共6个"));
        input::ClickCell(Grid(), 2, 1);
        input::ClickCell(Grid(), 6, 1);
        QCOMPARE(Grid()->SelectedAlbums(), QList<int>({1, 5}));
        Download();
        QStringList expected = {AlbumName(1), AlbumName(5)};
        expected.sort();
        QCOMPARE(AlbumFolders(SavePath()), expected);
        QVERIFY(QDir(SavePath() + QStringLiteral("色/") + AlbumName(1)).exists());
        QCOMPARE(m_answerer->texts, QStringList());
    }

    void blockedListSignInAndGoOn() {
        // The second list page asks to sign in: 是 opens the login browser on the sign-in page the site
        // sent; the user signs in there (the page sets its cookie) and closes it; the walk goes on.
        QString opened;
        bool signedIn = false, onScreen = false;
        input::WhenModalShows<CDlgWebOpen>([&opened, &signedIn, &onScreen](CDlgWebOpen* browser) {
            signedIn = QTest::qWaitFor([] { return AllCookieLines().join(u'\n').contains(QStringLiteral("sim_signed_in")); }, 60000);
            opened = browser->Browser()->url().toString();
            // Within the screen, at most 90 % of it, and its 完成 on screen: a real click closes it.
            const QRect available = browser->screen()->availableGeometry();
            const QRect done(browser->DoneButton()->mapToGlobal(QPoint()), browser->DoneButton()->size());
            onScreen = available.contains(browser->geometry()) && available.contains(done) &&
                       browser->height() <= available.height() * 9 / 10 && browser->DoneButton()->isVisible();
            input::Click(browser->DoneButton());
        });
        TypeInto(ctl::SavePathBox, SavePath());
        TypeInto(ctl::AddressBox, QStringLiteral("http://guarded.taobao.com/"));
        input::Click(m_window->Control(ctl::GetAlbumsButton));
        QTRY_COMPARE_WITH_TIMEOUT(m_window->State().ListFetchState.load(), uint8_t(0), 120000);
        m_window->WaitForThreads();
        QVERIFY2(opened.startsWith(QStringLiteral("http://login.taobao.com/member/login.jhtml?redirectURL=")), qPrintable(opened));
        QVERIFY(signedIn);
        QVERIFY(onScreen);
        QVERIFY(ReadLoginBrowserSize(m_window->State().ProgramDir).isValid()); // remembered for the next time
        QCOMPARE(m_answerer->texts.size(), 1); // the one question
        QVERIFY(m_answerer->texts[0].contains(QStringLiteral("登录")));
        QCOMPARE(Grid()->rowCount(), 1 + 6);
        QCOMPARE(m_window->ControlText(ctl::StatusLine), QStringLiteral("获取相册列表完成，共6个"));
    }

    void optionPicturesAndVideoThroughTheMenu() {
        // 辅助功能: 下载SKU图 and 下载主图视频 ticked by clicks; an item page's one album downloads by itself.
        QVERIFY(input::ClickMenuItem(m_window->MenuBar(), QStringLiteral("<辅助功能>"), cmd::SkuPictures));
        QVERIFY(input::ClickMenuItem(m_window->MenuBar(), QStringLiteral("<辅助功能>"), cmd::MainVideo));
        QTRY_VERIFY(m_window->State().Settings.SaveSet(11).wFlags & SAVE_SKU_PICTURES);
        QVERIFY(m_window->State().Settings.SaveSet(11).wFlags & SAVE_MAIN_VIDEO);
        // 转为JPG shows its check mark from the start; a click takes it off, another puts it back.
        QAction* jpeg = nullptr;
        for (QAction* top : m_window->MenuBar()->actions()) {
            for (QAction* item : top->menu() ? top->menu()->actions() : QList<QAction*>()) {
                if (item->data().toInt() == cmd::JpegPictures)
                    jpeg = item;
            }
        }
        QVERIFY(jpeg && jpeg->isCheckable() && jpeg->isChecked());
        QVERIFY(input::ClickMenuItem(m_window->MenuBar(), QStringLiteral("<辅助功能>"), cmd::JpegPictures));
        QTRY_VERIFY(m_window->State().Settings.SaveSet(11).wFlags & SAVE_KEEP_HEIF_ORIGINALS);
        QVERIFY(!jpeg->isChecked());
        QVERIFY(input::ClickMenuItem(m_window->MenuBar(), QStringLiteral("<辅助功能>"), cmd::JpegPictures));
        QTRY_VERIFY(!(m_window->State().Settings.SaveSet(11).wFlags & SAVE_KEEP_HEIF_ORIGINALS));
        TypeInto(ctl::SavePathBox, SavePath());
        TypeInto(ctl::AddressBox, QStringLiteral("http://item.taobao.com/item.htm?id=830001"));
        input::Click(m_window->Control(ctl::GetAlbumsButton));
        QTRY_VERIFY_WITH_TIMEOUT(m_window->ControlText(ctl::StatusLine).startsWith(QStringLiteral("下载完毕")), 120000);
        m_window->WaitForThreads();
        QStringList files = QDir(SavePath() + QStringLiteral("种类店/今日宝贝")).entryList(QDir::Files);
        files.sort();
        QCOMPARE(files, QStringList({"pic.wmz", "主图_1.jpg", "主图_2.jpg", "主图视频.mp4", "颜色分类_红色.jpg", "颜色分类_蓝色.jpg"}));
    }

    void escapeWhileDownloadingAsksAndNoKeepsItRunning() {
        GetAlbums();
        // One thread: a pause of 2 s between pictures keeps the download running for a while.
        m_window->State().Settings.Change([](ST_SOFTDATA& data) { return data.downSets[11].wThreads = 1, true; });
        input::ClickCell(Grid(), 1, 1);
        input::ClickCell(Grid(), 2, 1);
        m_answerer->noFor << QStringLiteral("正在下载，确定退出吗？");
        input::Click(m_window->Control(ctl::DownloadButton));
        QTRY_VERIFY(m_window->State().DownloadState.load() != 0);
        // The whole pass's progress shows beside the progress line.
        auto* progress = m_window->findChild<QProgressBar*>(QStringLiteral("passProgress"));
        QVERIFY(progress);
        QTRY_VERIFY(progress->isVisible());
        QVERIFY(progress->format().startsWith(QStringLiteral("第")) && progress->format().endsWith(QStringLiteral("/2个图集")));
        Screenshot(QStringLiteral("journey-downloading"));
        input::Key(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY(m_answerer->texts.contains(QStringLiteral("正在下载，确定退出吗？")));
        QVERIFY(m_window->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(m_window->State().DownloadState.load(), uint8_t(0), 120000);
        m_window->WaitForThreads();
        QVERIFY(m_window->ControlText(ctl::StatusLine).startsWith(QStringLiteral("下载完毕，已保存4张")));
        QVERIFY(m_window->isVisible());
        // The finished pass stays on the bar, and 数量 shows the pictures found for each album.
        QTRY_COMPARE(progress->format(), QStringLiteral("已完成2/2个图集"));
        QCOMPARE(progress->value(), progress->maximum());
        QCOMPARE(Grid()->item(1, 2)->text().trimmed(), QStringLiteral("2"));
        QCOMPARE(Grid()->item(2, 2)->text().trimmed(), QStringLiteral("2"));
        // Names cut by their cell show whole in a tooltip.
        QCOMPARE(Grid()->item(1, 1)->toolTip(), AlbumName(Grid()->item(1, 0)->data(CMyGridCtrl::kAlbumRole).toInt()));
        // The save path the download used is the first recent one now, for the next start.
        QCOMPARE(RecentEntry(m_window->State().Settings.Copy(), RECENT_SAVE_PATHS, 0), SavePath());
        // Qt's own buttons speak the program's language.
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
    }

    void failuresAndAStopSaySoInTheWindow() {
        FetchListOf(QStringLiteral("http://trouble.taobao.com/"));
        QCOMPARE(Grid()->rowCount(), 1 + 4);
        const QString shop = SavePath() + QStringLiteral("麻烦店/");

        // A description page that fails and pictures that fail: each album named, neither recorded.
        for (int row : {2, 3, 4})
            input::ClickCell(Grid(), row, 1);
        input::Click(m_window->Control(ctl::DownloadButton));
        QTRY_COMPARE_WITH_TIMEOUT(m_window->State().DownloadState.load(), uint8_t(0), 120000);
        m_window->WaitForThreads();
        const QString status = m_window->ControlText(ctl::StatusLine);
        QVERIFY2(status.startsWith(QStringLiteral("下载完毕，已保存")) && status.contains(QStringLiteral("，失败")) &&
                     status.endsWith(QStringLiteral("，1个页面无法读取")),
                 qPrintable(status));
        const QString progress = m_window->ControlText(ctl::ProgressLine);
        QVERIFY2(progress.contains(QStringLiteral("缺描述")) && progress.contains(QStringLiteral("坏图片")), qPrintable(progress));
        QVERIFY(QFile::exists(shop + QStringLiteral("好好的/pic.wmz")));
        QVERIFY(!QFile::exists(shop + QStringLiteral("缺描述/pic.wmz")));
        QVERIFY(!QFile::exists(shop + QStringLiteral("坏图片/pic.wmz")));
        auto* bar = m_window->findChild<QProgressBar*>(QStringLiteral("passProgress"));
        QTRY_COMPARE(bar->format(), QStringLiteral("已完成1/3个图集"));
        QCOMPARE(bar->value(), bar->maximum()); // every album ended, one of them complete

        // The slow album and a fast one, stopped with the same button: the fast one is complete and
        // recorded, the slow one stopped and, having saved nothing, leaves no folder.
        input::Click(m_window->Control(ctl::SelectAllBox));
        input::Click(m_window->Control(ctl::SelectAllBox)); // all off
        QTRY_COMPARE(Grid()->SelectedAlbums(), QList<int>());
        input::ClickCell(Grid(), 1, 1);
        input::ClickCell(Grid(), 4, 1);
        QCOMPARE(Grid()->SelectedAlbums(), QList<int>({0, 3}));
        QDir(shop + QStringLiteral("好好的")).removeRecursively(); // fetched afresh
        input::Click(m_window->Control(ctl::DownloadButton));
        // Stopped once the fast album's three pictures are on disk (its history comes at its end,
        // after the slow album's, in album order).
        QTRY_COMPARE_WITH_TIMEOUT(QDir(shop + QStringLiteral("好好的")).entryList({QStringLiteral("*.jpg")}, QDir::Files).size(), 3, 60000);
        QTRY_COMPARE(m_window->ControlText(ctl::DownloadButton), QStringLiteral("终止下载"));
        input::Click(m_window->Control(ctl::DownloadButton));
        QTRY_COMPARE_WITH_TIMEOUT(m_window->State().DownloadState.load(), uint8_t(0), 20000);
        m_window->WaitForThreads();
        QVERIFY2(m_window->ControlText(ctl::StatusLine).startsWith(QStringLiteral("下载已终止，已保存")),
                 qPrintable(m_window->ControlText(ctl::StatusLine)));
        QVERIFY(QFile::exists(shop + QStringLiteral("好好的/pic.wmz")));
        QVERIFY(!QDir(shop + QStringLiteral("慢慢来")).exists());
        QTRY_COMPARE(bar->format(), QStringLiteral("已完成1/2个图集"));
        Screenshot(QStringLiteral("journey-stopped"));
    }

    void aDeclinedBlockSaysSoInTheWindow() {
        // Pictures answered with the sign-in page: the question is declined, the pass ends as blocked.
        m_answerer->noFor << BlockMessage(BlockKind::SignIn);
        FetchListOf(QStringLiteral("http://gate.taobao.com/"));
        QCOMPARE(Grid()->rowCount(), 1 + 2);
        input::Click(m_window->Control(ctl::SelectAllBox));
        QTRY_COMPARE(Grid()->SelectedAlbums().size(), 2);
        input::Click(m_window->Control(ctl::DownloadButton));
        QTRY_COMPARE_WITH_TIMEOUT(m_window->State().DownloadState.load(), uint8_t(0), 120000);
        m_window->WaitForThreads();
        QVERIFY(m_answerer->texts.contains(BlockMessage(BlockKind::SignIn)));
        QVERIFY2(m_window->ControlText(ctl::StatusLine).startsWith(QStringLiteral("下载已中断(网站要求登录或安全验证)，已保存")),
                 qPrintable(m_window->ControlText(ctl::StatusLine)));
        QVERIFY(!QFile::exists(SavePath() + QStringLiteral("门店/要登录/pic.wmz")));
        auto* bar = m_window->findChild<QProgressBar*>(QStringLiteral("passProgress"));
        QTRY_VERIFY(bar->format().startsWith(QStringLiteral("已完成")));
    }

    void windowGrowsShrinksAndRemembersItsSize() {
        GetAlbums();
        QWidget* grid = Grid();
        QWidget* download = m_window->Control(ctl::DownloadButton);
        QWidget* maker = m_window->Control(ctl::MakerLink);
        const QSize designed = m_window->size();
        const QSize gridBefore = grid->size();
        for (const QSize& size : {QSize(1024, 700), QSize(1600, 1000), QSize(640, 480)}) {
            m_window->resize(size);
            QTRY_COMPARE(m_window->size(), size);
            const int dw = size.width() - designed.width(), dh = size.height() - designed.height();
            QCOMPARE(grid->width(), std::max(40, gridBefore.width() + dw)); // the grid takes the room
            QCOMPARE(grid->height(), std::max(60, gridBefore.height() + dh));
            // In the list view the name column takes the width: the columns fill the grid.
            int columns = 0;
            for (int c = 0; c < Grid()->columnCount(); ++c)
                columns += Grid()->isColumnHidden(c) ? 0 : Grid()->columnWidth(c);
            QVERIFY2((columns <= Grid()->viewport()->width() && columns >= Grid()->viewport()->width() - 4) || Grid()->columnWidth(1) == 150,
                     qPrintable(QString::number(columns) + u'/' + QString::number(Grid()->viewport()->width())));
            // The right-hand buttons follow the right edge, the bottom row the bottom edge: all inside.
            const QRect client = m_window->rect();
            QVERIFY2(client.contains(download->mapTo(m_window.get(), download->rect().bottomRight())), qPrintable(QString::number(size.width())));
            QVERIFY(client.contains(maker->mapTo(m_window.get(), maker->rect().topLeft())));
            QVERIFY(download->mapTo(m_window.get(), QPoint(0, 0)).x() > m_window->Control(ctl::AddressBox)->mapTo(m_window.get(), QPoint(0, 0)).x());
            // No gap left of the address box: it starts where the hidden sub-site box would.
            QWidget* site = m_window->Control(ctl::SiteSelector);
            QVERIFY(m_window->Control(ctl::AddressBox)->x() - (site->x() + site->width()) < 12);
        }
        // A click still reaches a control that followed the edge.
        m_window->resize(1024, 700);
        QTRY_COMPARE(m_window->width(), 1024);
        input::ClickCell(Grid(), 1, 1);
        QCOMPARE(Grid()->SelectedAlbums(), QList<int>({0}));
        Screenshot(QStringLiteral("journey-1024x700"));
        // The size is remembered for the next start.
        Restart();
        QCOMPARE(m_window->size(), QSize(1024, 700));
        // Closed small, started again (and the reverse): every column in the grid, the name taking the rest.
        for (const QSize& size : {QSize(640, 480), QSize(1024, 700)}) {
            m_window->resize(size);
            QTRY_COMPARE(m_window->size(), size);
            Restart();
            QCOMPARE(m_window->size(), size);
            QTRY_VERIFY2(!Grid()->horizontalScrollBar()->isVisible() &&
                             Grid()->columnViewportPosition(4) + Grid()->columnWidth(4) <= Grid()->viewport()->width(),
                         qPrintable(QString::number(Grid()->columnWidth(1)) + u'/' + QString::number(Grid()->viewport()->width())));
            QVERIFY(Grid()->columnWidth(1) >= 150);
        }
    }

    void selectAllAndDownload() {
        GetAlbums();
        input::Click(m_window->Control(ctl::SelectAllBox));
        QCOMPARE(Grid()->SelectedAlbums().size(), 6);
        Download();
        QStringList expected;
        for (int i = 0; i < 6; ++i) {
            if (i != kLayoutAlbum)
                expected << AlbumName(i);
        }
        expected.sort();
        QCOMPARE(AlbumFolders(SavePath()), expected);
        QCOMPARE(m_answerer->texts,
                 QStringList({QStringLiteral("获取信息出错(2),请将程序目录下的log.err文件发给作者,以便修改") + PersonalDataNote()}));
        Screenshot(QStringLiteral("journey-select-all"));
    }

    void sortFindFilterExportAndThumbnails() {
        GetAlbums();
        // A click on the name header sorts by name.
        input::ClickHeader(Grid()->horizontalHeader(), 1);
        QStringList names;
        for (int r = 1; r < Grid()->rowCount(); ++r)
            names << Grid()->item(r, 1)->text();
        // In the language's order (by pinyin), not by character code.
        QCOMPARE(names, QStringList({"白色衬衫", "黑色外套", "红色上衣", "灰色围巾", "蓝色裤子", "绿色帽子"}));

        // 查找: the find window opens; the keyword typed into it and Next make the matching row the
        // current one, and leave the ticks as they are.
        input::ClickCell(Grid(), 1, 1);
        input::ClickLink(m_window->Control(ctl::FindLink));
        CDlgFind* find = m_window->FindDialog();
        QVERIFY(find);
        QVERIFY(QTest::qWaitForWindowExposed(find));
        input::Click(find->KeywordBox());
        input::Type(find, QStringLiteral("衬衫"));
        input::Click(find->findChild<QPushButton*>(QStringLiteral("1006")));
        const int shirtRow = names.indexOf(QStringLiteral("白色衬衫")) + 1;
        QTRY_COMPARE(Grid()->currentRow(), shirtRow);
        const int firstAlbum = Grid()->item(1, 0)->data(CMyGridCtrl::kAlbumRole).toInt();
        QCOMPARE(Grid()->SelectedAlbums(), QList<int>({firstAlbum}));
        // Esc closes Find as × does: the grid ticks many rows again.
        input::Key(find, Qt::Key_Escape);
        QTRY_VERIFY(!find->isVisible());
        input::ClickCell(Grid(), 2, 1);
        QCOMPARE(Grid()->SelectedAlbums().size(), 2);
        input::ClickCell(Grid(), 1, 1);
        input::ClickCell(Grid(), 2, 1); // back to none ticked
        // Two albums the filter below hides are ticked first.
        input::ClickCell(Grid(), names.indexOf(QStringLiteral("红色上衣")) + 1, 1);
        input::ClickCell(Grid(), names.indexOf(QStringLiteral("白色衬衫")) + 1, 1);
        QCOMPARE(Grid()->SelectedAlbums().size(), 2);

        // 筛选: the filter window asks for a keyword; only matching albums stay.
        input::WhenModalShows<CDlgFind>([](CDlgFind* filter) {
            input::Click(filter->KeywordBox());
            input::Type(filter, QStringLiteral("色裤"));
            input::Key(filter, Qt::Key_Return);
        });
        input::ClickLink(m_window->Control(ctl::FilterLink));
        QTRY_COMPARE(Grid()->rowCount(), 1 + 1);
        QCOMPARE(Grid()->item(1, 1)->text(), QStringLiteral("蓝色裤子"));
        QCOMPARE(m_window->ControlText(ctl::AlbumFrame), QStringLiteral("相册列表(显示1个/共6个，已选2个)"));
        // Ticking the one shown: the caption counts every ticked album, and the download takes them all.
        input::ClickCell(Grid(), 1, 1);
        QTRY_COMPARE(m_window->ControlText(ctl::AlbumFrame), QStringLiteral("相册列表(显示1个/共6个，已选3个)"));
        QCOMPARE(m_window->SelectedAlbums().size(), 3);
        input::ClickCell(Grid(), 1, 1);

        // 导出: a typed name without extension becomes .csv; a second export asks before replacing it.
        const QString csvBase = Dir() + QStringLiteral("/albums");
        const QString csvFile = csvBase + QStringLiteral(".csv");
        const QByteArray expectedCsv = UnicodeToGbk(QStringLiteral("0001,蓝色裤子,"));
        for (int round = 0; round < 2; ++round) {
            input::WhenModalShows<QFileDialog>([csvBase](QFileDialog* dialog) {
                input::Click(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")));
                input::Type(dialog, csvBase);
                input::Key(dialog, Qt::Key_Return);
            });
            input::ClickLink(m_window->Control(ctl::ExportLink));
            QTRY_VERIFY(!QApplication::activeModalWidget());
            QFile csv(csvFile);
            QVERIFY(csv.open(QIODevice::ReadOnly));
            QVERIFY(csv.readAll().startsWith(expectedCsv));
            csv.close();
            if (round == 0) {
                QCOMPARE(m_answerer->texts, QStringList());
                QVERIFY(csv.open(QIODevice::WriteOnly)); // the second export must replace this
                csv.write("old");
            }
        }
        QCOMPARE(m_answerer->texts.size(), 1); // the replace question, answered Yes
        // A name with an extension of its own keeps it.
        input::WhenModalShows<QFileDialog>([this](QFileDialog* dialog) {
            input::Click(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")));
            input::Type(dialog, Dir() + QStringLiteral("/a.txt"));
            input::Key(dialog, Qt::Key_Return);
        });
        input::ClickLink(m_window->Control(ctl::ExportLink));
        QTRY_VERIFY(QFile::exists(Dir() + QStringLiteral("/a.txt")));
        QVERIFY(!QFile::exists(Dir() + QStringLiteral("/a.txt.csv")));

        // 预览图: the grid shows the covers (every album, the filter gone); a click on one ticks that album.
        input::Click(m_window->Control(ctl::ThumbnailBox));
        QTRY_COMPARE_WITH_TIMEOUT(m_window->State().ThumbState.load(), 0, 60000);
        QVERIFY(static_cast<QCheckBox*>(m_window->Control(ctl::ThumbnailBox))->isChecked());
        QCOMPARE(Grid()->rowCount(), 1); // six albums in one row of six, no header
        QCOMPARE(m_window->ThumbImages().size(), 6);
        // The two the filter hid kept their ticks: 红色上衣 and 白色衬衫.
        const auto ticked = [this] {
            QList<int> albums = Grid()->SelectedAlbums();
            std::sort(albums.begin(), albums.end());
            return albums;
        };
        QCOMPARE(ticked(), QList<int>({0, 2}));
        const int fourth = Grid()->item(0, 3)->data(CMyGridCtrl::kAlbumRole).toInt();
        input::ClickCell(Grid(), 0, 3);
        QList<int> expected = {0, 2};
        if (!expected.contains(fourth))
            expected << fourth;
        std::sort(expected.begin(), expected.end());
        QCOMPARE(ticked(), expected);
        Screenshot(QStringLiteral("journey-thumbnails"));
    }

    void settingsDialogsAndLogin() {
        // 下载参数设置: nine threads, saved by OK.
        WhenSettingsShow<CDlgDownSet>(1002, QStringLiteral("9"));
        QVERIFY(input::ClickMenuItem(m_window->MenuBar(), QStringLiteral("<设置>"), cmd::DownloadSettings));
        const QString softDat = Dir() + QStringLiteral("/soft.dat");
        ST_SOFTDATA saved{};
        QTRY_VERIFY(LoadSoftData(softDat, saved) && saved.downSets[11].wThreads == 9);

        // 文件名设置: a file-name prefix, saved by OK.
        WhenSettingsShow<CDlgSaveSet>(1000, QStringLiteral("图_"));
        QVERIFY(input::ClickMenuItem(m_window->MenuBar(), QStringLiteral("<设置>"), cmd::FileNameSettings));
        QTRY_VERIFY(LoadSoftData(softDat, saved) && FieldText(saved.saveSets[11].szFilePrefix) == QStringLiteral("图_"));
        QCOMPARE(saved.downSets[11].wThreads, uint16_t(9));

        // 用浏览器读取页面: a ticked option, saved at once.
        QVERIFY(input::ClickMenuItem(m_window->MenuBar(), QStringLiteral("<辅助功能>"), cmd::RenderPages));
        QTRY_VERIFY(LoadSoftData(softDat, saved) && (saved.saveSets[11].wFlags & SAVE_RENDER_PAGES));

        // 淘宝 login: the login window opens on the sign-in page; Escape closes it.
        QString opened;
        input::WhenModalShows<CDlgWebOpen>([&opened](CDlgWebOpen* browser) {
            opened = browser->AddressBox()->text();
            input::Key(browser, Qt::Key_Escape);
        });
        qunsetenv("http_proxy");
        QVERIFY(input::ClickMenuItem(m_window->MenuBar(), QStringLiteral("<登录>"), cmd::LoginTaobao));
        QTRY_COMPARE(opened, QStringLiteral("https://login.taobao.com/member/login.jhtml"));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        Screenshot(QStringLiteral("journey-settings"));
    }

    // 页面间隔 through the menu: the value typed is saved, and once the dialog is gone the screen shows
    // the window as it draws itself (nothing of the dialog left under it or along the bottom edge).
    void pagePauseDialogLeavesNoTrace() {
        GetAlbums();
        QScreen* screen = m_window->screen();
        // Offscreen at a scale other than 1, the screen's grab holds the window alone.
        const bool canCompareScreen = m_window->devicePixelRatio() == 1 || QGuiApplication::platformName() != u"offscreen";
        QRect dialogArea;
        bool dialogSeenOnScreen = false; // the comparison below can tell a dialog from the window
        input::WhenModalShows<QInputDialog>([&](QInputDialog* dialog) {
            dialogArea = dialog->frameGeometry();
            const QRect covered(m_window->mapFromGlobal(dialogArea.topLeft()), dialogArea.size());
            dialogSeenOnScreen = canCompareScreen && QTest::qWaitFor([&] { return !ScreenShowsWindowAt(screen, covered); }, 5000);
            auto* spin = dialog->findChild<QSpinBox*>();
            input::Click(spin);
            input::Key(dialog, Qt::Key_A, Qt::ControlModifier);
            input::Type(dialog, QStringLiteral("3"));
            input::Click(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
        });
        QVERIFY(input::ClickMenuItem(m_window->MenuBar(), QStringLiteral("<辅助功能>"), cmd::PagePause));
        QTRY_COMPARE(ReadPagePause(Dir() + u'/'), 3);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(!dialogArea.isEmpty());
        if (!canCompareScreen)
            QSKIP("the offscreen screen at a scale other than 1 does not show the dialog's pixels");
        QVERIFY(dialogSeenOnScreen);

        // What the window draws, against what the screen holds where the dialog was and along the
        // window's bottom edge. The address box's caret may blink, so the comparison leaves the top.
        const QRect inWindow(m_window->mapFromGlobal(dialogArea.topLeft()), dialogArea.size());
        const QRect bottomEdge(0, m_window->height() - 24, m_window->width(), 24);
        QTRY_VERIFY_WITH_TIMEOUT(ScreenShowsWindowAt(screen, inWindow) && ScreenShowsWindowAt(screen, bottomEdge), 5000);
        Screenshot(QStringLiteral("journey-page-pause-closed"));
    }

    // 帮助 → 语言 / Language: English chosen with the keyboard is saved for the next start, and the
    // window says when it takes effect; this start stays Chinese.
    void languageChoiceSavedForTheNextStart() {
        QStringList choices;
        input::WhenModalShows<QInputDialog>([&choices](QInputDialog* dialog) {
            choices = dialog->comboBoxItems();
            QCOMPARE(dialog->findChild<QComboBox*>(), QApplication::focusWidget()); // the choice has the keys
            input::Key(dialog, Qt::Key_Up); // from 跟随系统 (nothing set) to English
            QCOMPARE(dialog->textValue(), QStringLiteral("English"));
            input::Click(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
        });
        QVERIFY(input::ClickMenuItem(m_window->MenuBar(), QStringLiteral("<帮助>"), cmd::Language));
        QTRY_COMPARE(ReadLanguageSetting(Dir() + u'/'), QStringLiteral("en"));
        QCOMPARE(choices, QStringList({QStringLiteral("中文"), QStringLiteral("English"), QStringLiteral("跟随系统")}));
        QTRY_COMPARE(m_answerer->texts, QStringList({QStringLiteral("界面语言将在下次启动程序时改变。")}));
        QCOMPARE(m_window->ControlText(ctl::GetAlbumsButton), QStringLiteral("获取相册"));
    }

    // Every control a user can click gets the click wherever inside it the mouse is.
    void clicksReachEveryControl() {
        GetAlbums();
        struct Target {
            int id;
            QWidget* widget;
        };
        QList<Target> targets;
        for (int id : {ctl::SavePathBox, ctl::AddressBox, ctl::SiteSelector, ctl::GetAlbumsButton, ctl::DownloadButton,
                       ctl::SetPathButton, ctl::OpenPathButton, ctl::SelectAllBox, ctl::ThumbnailBox, ctl::FindLink,
                       ctl::FilterLink, ctl::ExportLink, ctl::MakerLink})
            targets.append({id, m_window->Control(id)});
        targets.append({ctl::AlbumGrid, Grid()->viewport()});
        targets.append({ctl::AlbumGrid, Grid()->horizontalHeader()});
        // The table holds every control a click can do something on.
        for (QWidget* control : m_window->findChildren<QWidget*>()) {
            const int id = control->objectName().toInt();
            if (id < 1000 || id > 1037 || !control->isVisible() || !control->isEnabled() ||
                control->testAttribute(Qt::WA_TransparentForMouseEvents))
                continue;
            const bool listed = std::any_of(targets.begin(), targets.end(), [&](const Target& t) { return t.id == id; });
            QVERIFY2(listed, qPrintable(QString::number(id)));
        }
        for (const Target& target : targets) {
            QWidget* w = target.widget;
            QVERIFY2(w->isVisible() && w->isEnabled(), qPrintable(QString::number(target.id)));
            const QRect r = w->rect().adjusted(2, 2, -2, -2);
            for (const QPoint& at : {r.center(), r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
                QWidget* routed = input::RoutedTarget(w, at);
                const QString where = QString::number(target.id) + u'@' + QString::number(at.x()) + u',' +
                                      QString::number(at.y()) + QStringLiteral(" got ") +
                                      (routed ? routed->metaObject()->className() + (u' ' + routed->objectName())
                                              : QStringLiteral("nothing"));
                QVERIFY2(routed && (routed == w || w->isAncestorOf(routed)), qPrintable(where));
            }
        }
    }

    void escapeClosesThroughTheCloseHandling() {
        QSignalSpy finished(m_window.get(), &QDialog::finished);
        struct CloseSeen : QObject {
            bool seen = false;
            bool eventFilter(QObject*, QEvent* event) override {
                seen = seen || event->type() == QEvent::Close;
                return false;
            }
        } closeSeen;
        m_window->installEventFilter(&closeSeen);
        input::Key(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!m_window->isVisible());
        QVERIFY(closeSeen.seen);
        QVERIFY(!Grid()->updatesEnabled()); // the window's own close handling ran
        QCOMPARE(finished.size(), 1);
        m_window->removeEventFilter(&closeSeen);
    }

    void folderDroppedOnAHistoryBox() {
        const QString folder = Dir() + QStringLiteral("/dropped");
        QVERIFY(QDir().mkpath(folder));
        QFile file(folder + QStringLiteral("/photo.jpg"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        struct Case {
            int boxId;
            QString dropped;
        } cases[] = {{ctl::AddressBox, folder}, {ctl::SavePathBox, file.fileName()}};
        for (const Case& c : cases) {
            m_window->SetControlText(ctl::SavePathBox, QString());
            QWidget* box = m_window->Control(c.boxId);
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(c.dropped)});
            const QPoint at = input::InWindow(box, box->rect().center());
            QWindow* window = input::WindowOf(box);
            QWindowSystemInterface::handleDrag(window, &data, at, Qt::CopyAction, Qt::LeftButton, Qt::NoModifier);
            QWindowSystemInterface::handleDrop(window, &data, at, Qt::CopyAction, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::processEvents();
            QCOMPARE(m_window->ControlText(ctl::SavePathBox), folder + u'/');
            QVERIFY(!m_window->ControlText(ctl::AddressBox).contains(QStringLiteral("file:")));
        }
    }

    void loginAddressEnterLoadsOnce() {
        qunsetenv("http_proxy");
        ScriptedServer server;
        server.on("/page", ScriptedServer::Reply(200, "<html><body>page</body></html>", "Content-Type: text/html\r\n"));
        CDlgWebOpen browser{QStringLiteral("about:blank")};
        browser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        input::Click(browser.AddressBox());
        input::Key(&browser, Qt::Key_A, Qt::ControlModifier);
        input::Type(&browser, server.url("/page"));
        input::Key(&browser, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(browser.Browser()->url().path() == QStringLiteral("/page"), 60000);
        QTest::qWait(1500); // a second load would come now
        int loads = 0;
        for (const ScriptedServer::Request& request : server.requests())
            loads += request.path == "/page";
        QCOMPARE(loads, 1);
    }
};

int main(int argc, char** argv) {
    return RunWebEngineTest<UserJourneyTest>(argc, argv);
}
#include "UserJourneyTest.moc"
