// The window in English (vantrel.ini Interface/Language=en), as a user meets it: its labels and menus,
// a message box, Qt's own folder picker, and a download into the English kind folders. Its own
// program: the language is chosen once per process.

#include "CMyGridCtrl.h"
#include "CVantrelDlg.h"
#include "DlgDownSet.h"
#include "MarketSim.h"
#include "TestWindow.h"
#include "WebEngineTestMain.h"
#include "WindowInput.h"
#include "session/ControlIds.h"
#include "settings/Language.h"
#include "settings/SoftData.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Matches any single character of the Unicode Han script, so any text that contains a match is
// still showing Chinese somewhere.
const QRegularExpression kHan(QStringLiteral("\\p{Han}"));

// Builds the simulated catalogue: one taobao shop with two items. With option pictures turned on,
// the first item gives 2 main, 1 description and 2 option pictures plus a 64 KB video, and the
// second adds 1 main picture. That is the 6 pictures and 1 video the download test expects.
sim::Catalogue KindsShop() {
    sim::Shop shop;
    shop.kind = QStringLiteral("taobao");
    shop.host = QStringLiteral("kinds.taobao.com");
    shop.nick = QStringLiteral("种类店");
    sim::Item today;
    today.id = QStringLiteral("830001");
    today.name = QStringLiteral("今日宝贝");
    today.pictures = 2;
    today.descriptionPictures = 1;
    today.pictureKB = 2;
    today.era = QStringLiteral("today");
    today.videoKB = 64;
    // Both options share one option name, so their pictures end up side by side in one sku folder
    // and are named from name and value.
    today.options = {{QStringLiteral("颜色分类"), QStringLiteral("红色")}, {QStringLiteral("颜色分类"), QStringLiteral("蓝色")}};
    shop.items.append(today);
    sim::Item plain;
    plain.id = QStringLiteral("830002");
    plain.name = QStringLiteral("昨日宝贝");
    plain.pictures = 1;
    plain.descriptionPictures = 0;
    plain.pictureKB = 2;
    shop.items.append(plain);
    sim::Catalogue catalogue;
    catalogue.shops.append(shop);
    return catalogue;
}

// The texts a widget shows: labels, buttons, group captions, menus.
QStringList ShownTexts(QWidget* top) {
    QStringList texts;
    // findChildren searches recursively, so widgets nested inside frames and group boxes are
    // included.
    for (QWidget* widget : top->findChildren<QWidget*>()) {
        // Hidden widgets are skipped, so texts of controls the user cannot currently see never
        // fail the checks.
        if (!widget->isVisible())
            continue;
        // The casts are tried in order. A group box is neither label nor button, so its title is
        // read in the last branch. Other widgets, such as line edits, contribute nothing.
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts << label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts << button->text();
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            texts << group->title();
    }
    return texts;
}

// Returns the texts that hold at least one Han character, in their original order. An empty result
// means nothing shown is Chinese.
QStringList WithHan(const QStringList& texts) {
    QStringList found;
    for (const QString& text : texts) {
        if (text.contains(kHan))
            found << text;
    }
    return found;
}

// Answers the next message box with its OK and keeps what it said and its buttons' texts.
struct SeenBox {
    QString text;
    QStringList buttons;
};
// Must be called before the action that opens the box. The lambda copies the text and every
// button's caption, then answers OK so the modal box closes and the test can go on.
void AnswerNextBox(SeenBox* seen) {
    input::WhenModalShows<QMessageBox>([seen](QMessageBox* box) {
        seen->text = box->text();
        for (QAbstractButton* button : box->buttons())
            seen->buttons << button->text();
        // The texts are read first because the box goes away once it is answered.
        input::Click(box->button(QMessageBox::Ok));
    });
}

} // namespace

// The slots run in declaration order and share one window, one simulator and one temporary folder.
// Each slot waits until no modal widget is active, so the next slot starts from the bare window.
class EnglishJourneyTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Simulated market serving KindsShop. It is reached through the http_proxy variable set in
    // initTestCase.
    std::unique_ptr<sim::MarketSim> m_market;
    // Reset in cleanupTestCase before the market, and only after its threads have finished.
    std::unique_ptr<CVantrelDlg> m_window;

    // Ctrl+A selects whatever the box already holds, so the typed text replaces it rather than
    // being appended.
    void TypeInto(int boxId, const QString& text) {
        input::Click(m_window->Control(boxId));
        input::Key(m_window.get(), Qt::Key_A, Qt::ControlModifier);
        input::Type(m_window.get(), text);
    }

private slots:
    // vantrel.ini is written into the temporary folder before the window starts, because the
    // language is read once per process.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QFile ini(m_dir.filePath(QStringLiteral("vantrel.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Interface]\nLanguage=en\n");
        ini.close();
        m_market = std::make_unique<sim::MarketSim>(KindsShop());
        QVERIFY(m_market->Start());
        // The simulator's address becomes the proxy, so a shop address typed later is answered by
        // the simulator.
        qputenv("http_proxy", m_market->address().toUtf8());
        m_window = StartTestWindow(m_dir.path(), nullptr); // real message boxes
        m_window->activateWindow();
        // Simulated clicks and keys only reach an active window, so every later step depends on
        // this wait.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // Confirms the ini took effect before any caption is checked.
        QCOMPARE(CurrentLanguage(), UiLanguage::English);
    }
    // Threads are joined before the window is destroyed. The window goes before the market, so no
    // fetch is left talking to a stopped simulator.
    void cleanupTestCase() {
        if (m_window)
            m_window->WaitForThreads();
        m_window.reset();
        qunsetenv("http_proxy");
        m_market.reset();
    }

    // Checks fixed English captions, then checks that the longer texts still lay out.
    void labelsAndMenusInEnglish() {
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Vantrel Picture Downloader"));
        QCOMPARE(m_window->ControlText(ctl::GetAlbumsButton), QStringLiteral("Get albums"));
        QCOMPARE(m_window->ControlText(ctl::DownloadButton), QStringLiteral("Download"));
        QCOMPARE(m_window->ControlText(ctl::SelectAllBox), QStringLiteral("Select all"));
        QCOMPARE(m_window->ControlText(ctl::ThumbnailBox), QStringLiteral("Thumbnails"));
        // The longer English texts push their neighbours aside, never over them or out of the frame.
        QList<QWidget*> row;
        for (int id : {ctl::ExportLink, ctl::FilterLink, ctl::FindLink, ctl::ThumbnailBox, ctl::SelectAllBox})
            row << m_window->Control(id);
        // Pairwise in listed order: each right edge must lie strictly left of the next control's
        // left edge. A failure reports that control's objectName.
        for (qsizetype i = 1; i < row.size(); ++i)
            QVERIFY2(row[i - 1]->geometry().right() < row[i]->geometry().left(), qPrintable(row[i]->objectName()));
        // The last control of the row must end inside the album frame.
        QVERIFY(row.last()->geometry().right() <= m_window->Control(ctl::AlbumFrame)->geometry().right());
        QVERIFY(m_window->Control(ctl::SiteSelector)->geometry().right() < m_window->Control(ctl::AddressBox)->geometry().left());
        QStringList texts = ShownTexts(m_window.get());
        QVERIFY(texts.contains(QStringLiteral("Save to:")));
        QStringList menus;
        // Top-level menu titles feed both the Han check and the check that Help and Tools exist.
        // The angle brackets are part of the titles as the program gives them.
        for (QAction* top : m_window->MenuBar()->actions()) {
            texts << top->text();
            menus << top->text();
            // A top-level action without a submenu contributes only its title.
            for (QAction* item : top->menu() ? top->menu()->actions() : QList<QAction*>()) {
                if (item->data().toInt() != cmd::Language) // named in both languages
                    texts << item->text();
            }
        }
        QVERIFY2(menus.contains(QStringLiteral("<Help>")) && menus.contains(QStringLiteral("<Tools>")), qPrintable(menus.join(u'|')));
        // The failure message lists every Chinese text found, joined by '|'.
        QVERIFY2(WithHan(texts).isEmpty(), qPrintable(WithHan(texts).join(u'|')));
    }

    // Two modal checks, one after the other. Each ends by waiting until no modal widget is active,
    // so the second check cannot catch a leftover box.
    void aMessageBoxAndTheFolderPickerInEnglish() {
        // 获取相册 with no address: the program's message, Qt's own OK.
        SeenBox seen;
        // Armed before the click that opens the box.
        AnswerNextBox(&seen);
        TypeInto(ctl::AddressBox, QString());
        input::Click(m_window->Control(ctl::GetAlbumsButton));
        // A non-empty text shows the handler ran. QTRY keeps the event loop turning while it
        // polls.
        QTRY_VERIFY(!seen.text.isEmpty());
        QVERIFY2(seen.text.startsWith(QStringLiteral("Type or paste")), qPrintable(seen.text));
        // Exactly one button, whose caption comes from Qt itself.
        QCOMPARE(seen.buttons, QStringList({QStringLiteral("OK")}));
        QTRY_VERIFY(!QApplication::activeModalWidget());

        // The save path's button opens Qt's folder picker, in English; Esc closes it.
        QStringList pickerTexts;
        // Copies the picker's visible texts, then presses Esc, which cancels the picker so the
        // save path stays unchanged.
        input::WhenModalShows<QFileDialog>([&pickerTexts](QFileDialog* picker) {
            pickerTexts = ShownTexts(picker);
            input::Key(picker, Qt::Key_Escape);
        });
        input::Click(m_window->Control(ctl::SetPathButton));
        QTRY_VERIFY(!pickerTexts.isEmpty());
        // Cancel is one of Qt's own buttons, so this shows Qt's dialog speaks English too.
        QVERIFY2(pickerTexts.contains(QStringLiteral("Cancel")), qPrintable(pickerTexts.join(u'|')));
        QCOMPARE(m_window->ControlText(ctl::SetPathButton), QStringLiteral("Browse…"));
        QVERIFY2(WithHan(pickerTexts).isEmpty(), qPrintable(pickerTexts.join(u'|')));
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }

    // The settings dialogs in English: every label, button and caption shows its whole text.
    void settingsDialogsShowTheirWholeEnglish() {
        // Collects every text that is clipped or contains Han. Both dialogs share this one list,
        // so a single failure message names them all.
        QStringList cut;
        const auto look = [&cut](QDialog* dialog) {
            for (QWidget* widget : dialog->findChildren<QWidget*>()) {
                const bool textual = qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget);
                // A text counts as cut when its preferred width is more than the width it was
                // given. For example, a label that wants 120 px but gets 100 px is cut.
                if (textual && widget->isVisible() && widget->sizeHint().width() > widget->width())
                    cut << widget->property("text").toString();
            }
            // Only the first group box found is checked, by measuring its title against its width.
            if (auto* group = dialog->findChild<QGroupBox*>(); group && group->fontMetrics().horizontalAdvance(group->title()) > group->width())
                cut << group->title();
            cut << WithHan(ShownTexts(dialog));
            // When VANTREL_SCREENSHOTS names a folder, each dialog is saved there as
            // english-<class name>.png.
            if (const QByteArray dir = qgetenv("VANTREL_SCREENSHOTS"); !dir.isEmpty())
                dialog->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/english-") + dialog->metaObject()->className() + QStringLiteral(".png"));
            // Esc closes the dialog, so the next menu click is not blocked by it.
            input::Key(dialog, Qt::Key_Escape);
        };
        // Each handler is armed for its dialog type before the menu click that opens that dialog.
        input::WhenModalShows<CDlgDownSet>(look);
        QVERIFY(input::ClickMenuItem(m_window->MenuBar(), QStringLiteral("<Settings>"), cmd::DownloadSettings));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        input::WhenModalShows<CDlgSaveSet>(look);
        QVERIFY(input::ClickMenuItem(m_window->MenuBar(), QStringLiteral("<Settings>"), cmd::FileNameSettings));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'|')));
    }

    // Turns on option pictures, the main video and kind folders from Tools, then fetches the
    // simulated shop and downloads all of it.
    void downloadIntoEnglishKindFolders() {
        for (int command : {cmd::SkuPictures, cmd::MainVideo, cmd::KindFolders})
            QVERIFY(input::ClickMenuItem(m_window->MenuBar(), QStringLiteral("<Tools>"), command));
        // Polls until the kind-folders flag shows up in the window's stored save settings.
        QTRY_VERIFY(m_window->State().Settings.SaveSet(11).wFlags & SAVE_KIND_FOLDERS);
        // The trailing slash matters: the album path below is built by appending to savePath
        // directly.
        const QString savePath = m_dir.filePath(QStringLiteral("pictures/"));
        TypeInto(ctl::SavePathBox, savePath);
        TypeInto(ctl::AddressBox, QStringLiteral("http://kinds.taobao.com/"));
        input::Click(m_window->Control(ctl::GetAlbumsButton));
        // Waits up to 60 s for the fetch state to return to 0. The threads are then joined so the
        // status line is final.
        QTRY_COMPARE_WITH_TIMEOUT(m_window->State().ListFetchState.load(), uint8_t(0), 60000);
        m_window->WaitForThreads();
        // Two albums, one for each item in KindsShop.
        QCOMPARE(m_window->ControlText(ctl::StatusLine), QStringLiteral("Albums ready, 2 found"));
        input::Click(m_window->Control(ctl::SelectAllBox));
        input::Click(m_window->Control(ctl::DownloadButton));
        // Waits up to 120 s for the download state to return to 0.
        QTRY_COMPARE_WITH_TIMEOUT(m_window->State().DownloadState.load(), uint8_t(0), 120000);
        m_window->WaitForThreads();
        const QString status = m_window->ControlText(ctl::StatusLine);
        // 6 pictures and 1 video: the first item's 2 main, 1 description and 2 option pictures,
        // plus the second item's 1 main picture. Only the first item has a video.
        QCOMPARE(status, QStringLiteral("Download finished, saved 6 pictures and 1 video"));
        // Select all ticked both albums.
        QCOMPARE(m_window->ControlText(ctl::AlbumFrame), QStringLiteral("Albums (2, 2 ticked)"));
        // The album keeps the page's name; the kinds and pictures are named in English; the options
        // keep the page's texts.
        const QDir album(savePath + QStringLiteral("种类店/今日宝贝"));
        // entryList sorts by name, so each expected list is written in alphabetical order.
        QCOMPARE(album.entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList({QStringLiteral("description"), QStringLiteral("main"), QStringLiteral("sku"), QStringLiteral("video")}));
        QCOMPARE(QDir(album.filePath(QStringLiteral("main"))).entryList(QDir::Files),
                 QStringList({QStringLiteral("main_1.jpg"), QStringLiteral("main_2.jpg")}));
        QCOMPARE(QDir(album.filePath(QStringLiteral("description"))).entryList(QDir::Files), QStringList({QStringLiteral("description_1.jpg")}));
        // The video gets a fixed name rather than a numbered one.
        QCOMPARE(QDir(album.filePath(QStringLiteral("video"))).entryList(QDir::Files), QStringList({QStringLiteral("main-video.mp4")}));
        // Each option picture is named from option name and value, joined by an underscore.
        QCOMPARE(QDir(album.filePath(QStringLiteral("sku"))).entryList(QDir::Files),
                 QStringList({QStringLiteral("颜色分类_红色.jpg"), QStringLiteral("颜色分类_蓝色.jpg")}));
        // A screenshot of the finished window, taken only when the screenshot folder is set.
        if (const QByteArray dir = qgetenv("VANTREL_SCREENSHOTS"); !dir.isEmpty())
            m_window->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/journey-english.png"));
    }
};

// Returns RunWebEngineTest's result as the process exit code.
int main(int argc, char** argv) {
    return RunWebEngineTest<EnglishJourneyTest>(argc, argv);
}
#include "EnglishJourneyTest.moc"
