// The main window's buttons, links, check boxes and dropped folders.
#include "CComboBox2.h"
#include "CMyGridCtrl.h"
#include "CVantrelDlg.h"
#include "DlgDownSet.h"
#include "DlgFind.h"
#include "DlgWebOpen.h"
#include <QTimer>
#include <QProgressBar>
#include "settings/ProgramIni.h"

#include <QInputDialog>
#include "http/CookieJar.h"
#include "sites/SiteTable.h"
#include "LinkLabel.h"
#include "commands/Download.h"
#include "commands/GetAlbums.h"
#include "commands/SavePath.h"
#include "commands/SiteSelection.h"
#include "commands/StartupThread.h"
#include "session/ControlIds.h"
#include "sites/NoticeComponent.h"
#include "text/StoredTexts.h"
#include "text/Translate.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMimeData>
#include <QPushButton>

#include <thread>

namespace {
// The cast is unchecked: each call must name the class that CreateControls built for that id, or
// the result is undefined.
template <typename Widget> Widget* As(QWidget* widget) {
    return static_cast<Widget*>(widget);
}
} // namespace

// Reads m_controls, m_grid and both history boxes, so it can only run after CreateControls has
// filled them.
void CVantrelDlg::ConnectControls() {
    connect(m_addressBox, &CComboBox2::editChanged, this, [this] { ClassifyAddress(m_state, *this); });
    // The picked entry goes into the edit field first, so that ClassifyAddress sees the new text.
    connect(m_addressBox, &CComboBox2::historyPicked, this, [this](const QString& text) {
        m_addressBox->setEditText(text);
        ClassifyAddress(m_state, *this);
    });
    connect(As<QComboBox>(m_controls[ctl::SiteSelector]), qOverload<int>(&QComboBox::activated), this,
            [this] { ApplySiteSelection(m_state, *this); });
    connect(As<QPushButton>(m_controls[ctl::GetAlbumsButton]), &QPushButton::clicked, this, &CVantrelDlg::OnGetAlbums);
    connect(As<QPushButton>(m_controls[ctl::DownloadButton]), &QPushButton::clicked, this, &CVantrelDlg::OnDownload);
    connect(As<QPushButton>(m_controls[ctl::SetPathButton]), &QPushButton::clicked, this, &CVantrelDlg::OnSetPath);
    connect(As<QPushButton>(m_controls[ctl::OpenPathButton]), &QPushButton::clicked, this, &CVantrelDlg::OnOpenPath);
    // QCheckBox::clicked fires only on user clicks. Ticking the box from allAlbumsSelected below
    // therefore does not loop back into SelectAllAlbums.
    connect(As<QCheckBox>(m_controls[ctl::SelectAllBox]), &QCheckBox::clicked, this, [this](bool ticked) {
        if (ticked)
            m_grid->SelectAllAlbums();
        else
            m_grid->clearSelection();
    });
    connect(m_grid, &CMyGridCtrl::allAlbumsSelected, this, [this] { SetChecked(ctl::SelectAllBox, true); });
    connect(m_grid, &QTableWidget::itemSelectionChanged, this, [this] { UpdateAlbumCaption(); });
    // A double-click opens the album's item page and leaves the ticks as they were: its first press
    // toggled the tick, which is toggled back here.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        // In the thumbnail view (ThumbMode 1) each cell is an album. In the list, column 0 carries
        // the album index whatever column was clicked.
        const bool thumbnails = m_state.ThumbMode == 1;
        const QTableWidgetItem* cell = m_grid->item(row, thumbnails ? column : 0);
        if (!cell || !cell->data(CMyGridCtrl::kAlbumRole).isValid())
            return;
        // In the thumbnail view only the cell is toggled, since NoUpdate is zero and adds nothing.
        // In the list the whole row is toggled.
        m_grid->selectionModel()->select(m_grid->model()->index(row, column),
                                         QItemSelectionModel::Toggle | (thumbnails ? QItemSelectionModel::NoUpdate : QItemSelectionModel::Rows));
        // The kAlbumRole data is an index into m_state.Albums.
        OpenAlbumPage(m_state.Albums.at(cell->data(CMyGridCtrl::kAlbumRole).toInt()).strAddress);
    });
    connect(As<QCheckBox>(m_controls[ctl::ThumbnailBox]), &QCheckBox::clicked, this, &CVantrelDlg::OnThumbnailBox);
    connect(As<LinkLabel>(m_controls[ctl::GoodReviewLink]), &LinkLabel::clicked, this,
            [this] { OnSortLink(ctl::GoodReviewLink); });
    connect(As<LinkLabel>(m_controls[ctl::DiscoveryOrderLink]), &LinkLabel::clicked, this,
            [this] { OnSortLink(ctl::DiscoveryOrderLink); });
    connect(As<LinkLabel>(m_controls[ctl::ExportLink]), &LinkLabel::clicked, this, &CVantrelDlg::OnExportCsv);
    connect(As<LinkLabel>(m_controls[ctl::FindLink]), &LinkLabel::clicked, this, &CVantrelDlg::OnFind);
    connect(As<LinkLabel>(m_controls[ctl::FilterLink]), &LinkLabel::clicked, this, &CVantrelDlg::OnFilter);
    connect(As<LinkLabel>(m_controls[ctl::UpdateLink]), &LinkLabel::clicked, this,
            [this] { OpenAddress(m_options.notices().updateAddress); });
    connect(As<LinkLabel>(m_controls[ctl::MakerLink]), &LinkLabel::clicked, this,
            [this] { OpenAddress(Deciphered(stored::kMakerAddress)); });
    // Closing the dialog, accepted or rejected, ends the application's event loop.
    connect(this, &QDialog::finished, qApp, &QCoreApplication::quit);
}

void CVantrelDlg::OnGetAlbums() {
    // PressGetAlbums receives a starter, not a running thread. The list fetch begins on the engine
    // thread when that starter is called.
    PressGetAlbums(m_state, *this, [this] { return StartEngineThread([this] { FetchAlbumList(m_state, *this); }); });
}

void CVantrelDlg::OnDownload() {
    PressDownload(m_state, *this, [this] { return StartEngineThread([this] { RunDownloadPass(m_state, *this); }); });
    // The polling timer is made once and reused by later passes.
    if (!m_passProgressTimer) {
        m_passProgressTimer = new QTimer(this);
        connect(m_passProgressTimer, &QTimer::timeout, this, &CVantrelDlg::UpdatePassProgress);
    }
    // The timer starts only when the press left a pass running (DownloadState nonzero).
    // UpdatePassProgress stops it once the pass is over.
    if (m_state.DownloadState != 0)
        m_passProgressTimer->start(200);
}

void CVantrelDlg::UpdatePassProgress() {
    const DownloadTallySnapshot tally = m_state.Tally->Snapshot();
    if (m_state.DownloadState == 0) {
        // The pass is over: the bar shows how it ended until the next pass.
        m_passProgressTimer->stop();
        if (tally.albumsPicked <= 0) {
            m_passProgress->hide();
            // FitStatusLine follows every show or hide, because the status line's width depends on
            // whether the bar is visible.
            FitStatusLine();
            return;
        }
        // Example: with 5 picked, 3 done, 1 failed and 1 stopped, the bar stands at 4 of 5 and the
        // text reads 3/5. The min keeps the value inside the range.
        const int ended = tally.albumsDone + tally.albumsFailed; // the stopped ones did not end
        m_passProgress->setRange(0, tally.albumsPicked);
        m_passProgress->setValue(std::min(ended, tally.albumsPicked));
        m_passProgress->setFormat(Ui::tr("已完成%1/%2个图集").arg(QString::number(tally.albumsDone), QString::number(tally.albumsPicked)));
        m_passProgress->show();
        FitStatusLine();
        return;
    }
    if (tally.albumsPicked <= 0)
        return; // nothing picked: no pass to show
    // Pictures done of the pictures found so far; the albums in its text.
    const int done = tally.saved + tally.sizeSkipped + tally.failed;
    // found is never below done, so the value stays inside the range, and the range is at least 1.
    // With 0 found and 0 done it is 0..1, not 0..0, which QProgressBar draws as busy.
    const int found = std::max(done, tally.picturesFound);
    m_passProgress->setRange(0, std::max(1, found));
    m_passProgress->setValue(done);
    // An albumNumber below 1 is shown as 1.
    m_passProgress->setFormat(Ui::tr("第%1/%2个图集").arg(QString::number(std::max(1, tally.albumNumber)), QString::number(tally.albumsPicked)));
    m_passProgress->show();
    FitStatusLine();
}

void CVantrelDlg::OnSetPath() {
    const QString folder = QFileDialog::getExistingDirectory(this, Ui::tr("请选择文件保存目录："),
                                                             m_savePathBox->currentText());
    // An empty result means the chooser was cancelled, and the save path stays as it was.
    if (folder.isEmpty())
        return;
    // Save paths are kept with a trailing slash: "/home/u/pics" becomes "/home/u/pics/".
    UseSavePath(m_state, *this, folder.endsWith(u'/') ? folder : folder + u'/');
}

void CVantrelDlg::OnOpenPath() {
    // While pictures download, the album's own folder.
    const QString path = m_state.WorkersRunning ? m_state.JobFolder.Get() : m_savePathBox->currentText();
    // An empty path opens nothing.
    if (!path.isEmpty())
        OpenFolder(path);
}

void CVantrelDlg::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags that carry URLs are accepted. Without this acceptance, dropEvent is never called.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CVantrelDlg::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty())
        return;
    // Only the first dropped item counts. toLocalFile turns its URL into a local path for
    // DroppedSavePath.
    UseSavePath(m_state, *this, DroppedSavePath(urls.first().toLocalFile()));
    event->acceptProposedAction();
}

void CVantrelDlg::OnFind() {
    if (!m_findDialog)
        m_findDialog = new CDlgFind(this, true); // kept for the rest of the run
    // The grid and single-row selection are set on every open, not only when the dialog is made.
    m_findDialog->Grid = m_grid;
    m_grid->SetSingleRowSelection(true);
    m_findDialog->SetFindMode(true);
    m_findDialog->show();
    // Centred over the main window: the window's centre minus the centre of the dialog's own
    // rectangle.
    m_findDialog->move(geometry().center() - m_findDialog->rect().center());
}

void CVantrelDlg::OnFilter() {
    // Hiding the find dialog keeps the find and filter dialogs from being open together.
    if (m_findDialog)
        m_findDialog->hide();
    // A parentless filter dialog that lives only for this call. Its Keyword is read only after it
    // is accepted.
    CDlgFind filter(nullptr, false);
    if (filter.exec() == QDialog::Accepted)
        ApplyFilter(filter.Keyword);
}

void CVantrelDlg::ApplyFilter(const QString& keyword) {
    {
        // The filter text in m_state is written under TextLock.
        const std::lock_guard<std::mutex> lock(m_state.TextLock);
        m_state.AlbumFilter = keyword;
    }
    KeepTicks(); // hidden albums keep their ticks for when the filter is cleared
    // Cutting back to the fixed rows drops every album row, and the refill rebuilds them under the
    // new filter.
    m_grid->setRowCount(m_grid->FixedRows());
    RefillAlbumGrid();
}

void CVantrelDlg::OnDownloadSettings() {
    // The current site is clamped into the settings slots: -1 uses slot 0, and a too-large index
    // uses the last slot.
    const int site = std::clamp(m_state.CurrentSite(), 0, kSiteSlots - 1);
    CDlgDownSet dialog(m_state.Settings.DownSet(site), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The slot is written only after the dialog is accepted, and only inside Settings.Change.
    m_state.Settings.Change([&](ST_SOFTDATA& data) {
        data.downSets[site] = dialog.Slot();
        return true;
    });
}

void CVantrelDlg::OnFileNameSettings() {
    const int site = std::clamp(m_state.CurrentSite(), 0, kSiteSlots - 1);
    CDlgSaveSet dialog(m_state.Settings.SaveSet(site), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_state.Settings.Change([&](ST_SOFTDATA& data) {
        // The flags are the menu's: only the dialog's own fields change.
        const uint16_t flags = data.saveSets[site].wFlags;
        data.saveSets[site] = dialog.Slot();
        data.saveSets[site].wFlags = flags;
        return true;
    });
}

void CVantrelDlg::OnLoginCommand(int commandId) {
    // The sub-site box's index is passed along with the address text to choose the login page.
    const QString page = LoginPageAddress(commandId, m_addressBox->currentText(),
                                          As<QComboBox>(m_controls[ctl::SubSiteBox])->currentIndex());
    if (page.isEmpty())
        return; // not a login command (the import and export items do nothing)
    if (m_loginBrowser) {
        // One login window at a time: the one kept open beside the window goes first.
        delete m_loginBrowser;
        m_loginBrowser = nullptr;
    }
    // A modeless login window stays open beside the main window and is kept in m_loginBrowser. A
    // modal one blocks here, and the cookie jar is saved as soon as it closes.
    if (IsModelessLogin(commandId)) {
        m_loginBrowser = new CDlgWebOpen(page, this, m_state.ProgramDir);
        m_loginBrowser->show();
        return;
    }
    CDlgWebOpen browser(page, this, m_state.ProgramDir);
    browser.exec();
    SaveCookieJar();
}

void CVantrelDlg::OnLanguage() {
    // Each choice names itself in its own language.
    const QString setting = ReadLanguageSetting(m_state.ProgramDir);
    const QStringList choices = {QStringLiteral("中文"), QStringLiteral("English"), Ui::tr("跟随系统")};
    const QStringList values = {QStringLiteral("zh"), QStringLiteral("en"), QString()};
    bool ok = false;
    const QString chosen = QInputDialog::getItem(this, QStringLiteral("语言 / Language"), Ui::tr("界面语言(下次启动时生效)："),
                                                 choices, int(values.indexOf(setting)), false, &ok);
    if (!ok)
        return;
    // The chosen text is mapped back to its value by its position in choices. The empty value goes
    // with the third choice.
    const QString value = values.value(choices.indexOf(chosen));
    if (!WriteLanguageSetting(m_state.ProgramDir, value)) {
        MessageBox(Ui::tr("无法保存设置文件 vantrel.ini"), QString(), MessageButtons::Ok);
        return;
    }
    // The restart notice appears only when the new value differs from the stored one.
    if (value != setting)
        MessageBox(Ui::tr("界面语言将在下次启动程序时改变。"), QString(), MessageButtons::Ok);
}

void CVantrelDlg::OnPagePause() {
    bool ok = false;
    // The current pause is read from the settings file and offered within 0 to
    // kMostPagePauseSeconds in steps of 1. Cancelling writes nothing.
    const int seconds = QInputDialog::getInt(this, Ui::tr("页面间隔"),
                                             Ui::tr("读取两个页面之间暂停的秒数(0-60，每次随机增减一半)："),
                                             ReadPagePause(m_state.ProgramDir), 0, kMostPagePauseSeconds, 1, &ok);
    if (ok && !WritePagePause(m_state.ProgramDir, seconds))
        MessageBox(Ui::tr("无法保存设置文件 vantrel.ini"), QString(), MessageButtons::Ok);
}
