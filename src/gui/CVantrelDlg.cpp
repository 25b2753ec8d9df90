/*
 * Builds and runs the program's main window. Initialise installs the language, menus and controls,
 * loads settings and cookies, and fills the address and save-path boxes. It can show the splash,
 * then starts the start-up thread and keeps the window hidden. That thread works on m_state, then
 * sets m_startupThreadDone and emits startupFinished. OnStartupDone hides the splash, restores the
 * geometry and shows the window. Engine work runs on detached threads counted in m_engineThreads,
 * and the destructor waits for both kinds of thread while still processing events.
 */
#include "CVantrelDlg.h"
#include "settings/Language.h"
#include "settings/ProgramIni.h"
#include <QGuiApplication>
#include <QScreen>
#include <QCoreApplication>
#include <QMessageBox>
#include "PageRenderer.h"

#include "CAboutDlg.h"
#include "CComboBox2.h"
#include "CMyGridCtrl.h"
#include "CSplashScreenEx.h"
#include "WindowFrame.h"
#include "DialogUnits.h"
#include "LinkLabel.h"
#include "MainMenu.h"
#include "ProductTitle.h"
#include "commands/OptionFlags.h"
#include "commands/SiteSelection.h"
#include "commands/StartupThread.h"
#include "http/CookieJar.h"
#include "session/ControlIds.h"
#include "session/StartupRules.h"
#include "text/StoredTexts.h"
#include "text/Translate.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStandardPaths>
#include <QUrl>

#include <chrono>

namespace {

// The program's texts in the language chosen for it; Qt's own (the pickers, the message boxes'
// buttons) in Chinese when the program speaks Chinese.
void InstallProgramLanguage(const QString& programDir) {
    // The second list names Qt's own translation catalogues, loaded next to the program's texts.
    InstallLanguage(LanguageFor(ReadLanguageSetting(programDir)), {QStringLiteral("qtbase_zh_CN"), QStringLiteral("qtwebengine_zh_CN")});
}

} // namespace

// With no parent this is a top-level window; the renderer is its child and goes with it.
CVantrelDlg::CVantrelDlg(Options options) : QDialog(nullptr), m_options(std::move(options)) {
    setFont(DialogFont());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setAcceptDrops(true);
    m_renderer = new PageRenderer(this);
}

CVantrelDlg::~CVantrelDlg() {
    // The start-up thread is joined first, then the engine threads are awaited. Both waits process
    // events, so a thread blocked on a queued call to this window can finish.
    JoinStartupThread();
    WaitForThreads();
}

void CVantrelDlg::WaitForThreads() {
    // Events run in slices of up to 20 ms so that queued calls from the threads still execute.
    // Otherwise a thread waiting on this window would never lower the count.
    while (m_engineThreads.load() > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents(); // their last queued calls
}

bool CVantrelDlg::StartEngineThread(std::function<void()> body) {
    // The count rises before the thread exists, so WaitForThreads cannot miss one that has not
    // started yet. If std::thread throws, the count is restored and false means no work runs. The
    // thread uses this, which the destructor's wait keeps alive.
    ++m_engineThreads;
    try {
        std::thread([this, body = std::move(body)] {
            body();
            --m_engineThreads;
        }).detach();
        return true;
    } catch (const std::system_error&) {
        --m_engineThreads;
        return false;
    }
}

void CVantrelDlg::JoinStartupThread() {
    if (!m_startupThread.joinable())
        return;
    // The thread may be waiting for this thread to answer a call of the window port.
    while (!m_startupThreadDone.load())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // join() comes only after the done flag. Joining at once could block the event loop the thread
    // may be waiting on.
    m_startupThread.join();
    QCoreApplication::processEvents(); // its last queued calls
}

void CVantrelDlg::Initialise() {
    // An empty programDir option falls back to the current directory. WithTrailingSlash lets file
    // names be appended, as LoadSettings does with soft.dat.
    const QString programDir = WithTrailingSlash(
        m_options.programDir.isEmpty() ? QDir::currentPath() : QDir(m_options.programDir).absolutePath());
    // The language comes first, so the menus and controls built next get the translated texts.
    InstallProgramLanguage(programDir);
    CreateMenus();
    setWindowIcon(QIcon(QStringLiteral(":/vantrel/icon.png")));
    setWindowTitle(ProductTitle());
    CreateControls();
    ConnectControls();
    SetControlText(ctl::StartupNotice, Deciphered(stored::kStartupNoticeText));
    SetupAlbumGrid();

    const QString clipboard = ClipboardAddress(QGuiApplication::clipboard()->text());
    if (!clipboard.isEmpty())
        m_addressBox->setEditText(clipboard);

    // ProgramDir must be set before LoadSettings, which builds the settings path from it.
    m_state.ProgramDir = programDir;
    const QString documents = m_options.documentsDir.isEmpty()
                                  ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                  : m_options.documentsDir;
    LoadSettings();
    LoadCookieJar(programDir);
    // The save path depends on the settings just loaded.
    m_savePathBox->setEditText(InitialSavePath(programDir, documents, m_state.Settings.Copy(), m_options.programDirPerUser));
    if (m_state.ThumbMode == 1)
        SetChecked(ctl::ThumbnailBox, true);

    if (m_options.showSplash)
        ShowSplash();
    try {
        // m_startupThreadDone is set before startupFinished is emitted, so a JoinStartupThread
        // started by the signal does not spin.
        m_startupThread = m_options.startStartupThread([this] {
            RunStartupThread(m_state, *this, m_options.notices,
                             [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); });
            m_startupThreadDone = true;
            emit startupFinished();
        });
    } catch (const std::system_error&) {
        // Nothing else would show the window: say so and end the program.
        if (m_splash)
            m_splash->Hide();
        MessageBox(QStringLiteral("Create thread:StartupFunc failed."), QString(), MessageButtons::Ok);
        // The failure path sets the same flag and emits the same signal, so code waiting on either
        // one behaves as after a normal start-up.
        m_startupThreadDone = true;
        m_options.endEventLoop(1);
        emit startupFinished();
        return;
    }
    // The window stays hidden until start-up has finished.
    hide();
    EnableControl(ctl::MakerLink, true);
}

void CVantrelDlg::LoadSettings() {
    m_state.Settings.SetPath(m_state.ProgramDir + QStringLiteral("soft.dat"));
    m_state.Settings.Load();
    // Notes from loading soft.dat and from the program ini check each become one message. They are
    // queued so they appear once the event loop runs; empty notes are skipped.
    for (const QString& note : {m_state.Settings.TakeNote(), CheckProgramIni(m_state.ProgramDir)}) {
        if (!note.isEmpty()) // once the window shows
            QTimer::singleShot(0, this, [this, note] { MessageBox(note, QString(), MessageButtons::Ok); });
    }
    const ST_SOFTDATA settings = m_state.Settings.Copy();
    SetRecentEntries(ctl::AddressBox, RecentEntries(settings, RECENT_ADDRESSES));
    SetRecentEntries(ctl::SavePathBox, RecentEntries(settings, RECENT_SAVE_PATHS));
}

void CVantrelDlg::ShowSplash() {
    m_splash = new CSplashScreenEx(this, Deciphered(stored::kSplashText));
    m_splash->SetBitmap(QStringLiteral(":/vantrel/splash.png"));
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPointSize(10);
    m_splash->SetTextFont(font);
    m_splash->SetTextRect(QRect(QPoint(30, 50), QPoint(291, 160)));
    m_splash->SetTextColour(Qt::white);
    m_splash->SetTextFormat(Qt::TextWordWrap | Qt::AlignVCenter | Qt::AlignLeft);
    // The splash deletes itself when closed, so the pointer is reset here. Later code tests
    // m_splash before each use.
    connect(m_splash, &QObject::destroyed, this, [this] { m_splash = nullptr; });
    m_splash->Show();
}

void CVantrelDlg::RestoreWindowGeometry() {
    const QByteArray saved = ReadWindowGeometry(m_state.ProgramDir);
    // Saved geometry wins when it exists and restoreGeometry accepts it. Otherwise the designed
    // size shrinks to fit the screen's available area but never goes below the minimum size.
    if (!saved.isEmpty() && restoreGeometry(saved))
        return;
    QSize size = m_designedSize;
    // A small screen shows it all, the window manager's frame and the bottom edge included.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(MostClientSize(screen->availableGeometry())).expandedTo(minimumSize());
    resize(size);
}

void CVantrelDlg::OnStartupDone() {
    if (m_splash)
        m_splash->Hide();
    RestoreWindowGeometry();
    show();
    // Ready is set only once the window is shown.
    m_state.Ready = 1;
}

void CVantrelDlg::CreateMenus() {
    m_menuBar = new QMenuBar(this);
    // The menu bar is drawn inside the window instead of as a native bar.
    m_menuBar->setNativeMenuBar(false);
    BuildMainMenu(m_menuBar);
    for (QAction* top : m_menuBar->actions()) {
        QMenu* popup = top->menu();
        if (!popup)
            continue;
        // Each popup refreshes its option items just before it opens, so checks follow m_state
        // changes made elsewhere.
        connect(popup, &QMenu::aboutToShow, this, [this, popup] { OnPopupOpening(popup); });
        // The command id travels in each action's data.
        for (QAction* action : CommandActions(popup))
            connect(action, &QAction::triggered, this, [this, action] { OnMenuCommand(action->data().toInt()); });
    }
    // The system menu: Alt+Space or a right click on the window's surface.
    m_systemMenu = new QMenu(this);
    m_systemMenu->addAction(Ui::tr("最小化"), this, &QWidget::showMinimized);
    m_systemMenu->addAction(Ui::tr("关闭"), this, &QWidget::close);
    m_systemMenu->addSeparator();
    QAction* about = m_systemMenu->addAction(Ui::tr("关于"), this, &CVantrelDlg::ShowAbout);
    about->setData(cmd::About);
    auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
    // Alt+Space opens the system menu at the window's top-left corner.
    connect(shortcut, &QShortcut::activated, this, [this] { m_systemMenu->popup(mapToGlobal(QPoint(0, 0))); });
}

void CVantrelDlg::contextMenuEvent(QContextMenuEvent* event) {
    m_systemMenu->popup(event->globalPos());
}

void CVantrelDlg::OnPopupOpening(QMenu* popup) {
    for (QAction* action : CommandActions(popup)) {
        const int id = action->data().toInt();
        // Only commands with an option flag are updated; the others keep their state.
        if (OptionFlagOfCommand(id) == 0)
            continue;
        const OptionMenuItem item = OptionMenuItemState(m_state, id);
        action->setCheckable(true);
        action->setChecked(item.checked);
        action->setEnabled(item.enabled);
    }
}

void CVantrelDlg::OnMenuCommand(int commandId) {
    // Option commands are fully handled by the toggle. Any id not listed below goes to
    // OnLoginCommand.
    if (ToggleOptionFlag(m_state, commandId))
        return;
    switch (commandId) {
    case cmd::Feedback:
        OpenAddress(QStringLiteral("https://vantrel.example/feedback"));
        break;
    case cmd::Consultation:
        OpenAddress(Deciphered(stored::kConsultationAddress));
        break;
    case cmd::Instructions:
        OpenAddress(Deciphered(stored::kInstructionsAddress));
        break;
    case cmd::FileProcessing:
        OpenAddress(Deciphered(stored::kFileProcessingAddress));
        break;
    case cmd::VersionInfo:
        ShowAbout();
        break;
    case cmd::DownloadSettings:
        OnDownloadSettings();
        break;
    case cmd::FileNameSettings:
        OnFileNameSettings();
        break;
    case cmd::PagePause:
        OnPagePause();
        break;
    case cmd::Language:
        OnLanguage();
        break;
    default:
        OnLoginCommand(commandId);
        break;
    }
}

void CVantrelDlg::ShowAbout() {
    CAboutDlg about(this);
    about.exec();
}

void CVantrelDlg::keyPressEvent(QKeyEvent* event) {
    // Escape closes the program the way the close box does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CVantrelDlg::closeEvent(QCloseEvent* event) {
    // Work is not lost by a key: while a list fetch or a download runs, closing asks first.
    const bool fetching = m_state.ListFetchState != 0, downloading = m_state.DownloadState != 0;
    if (fetching || downloading) {
        const QString question = fetching ? Ui::tr("正在获取相册列表，确定退出吗？") : Ui::tr("正在下载，确定退出吗？");
        // When answerMessage is set it answers instead of a message box. The box's default button
        // is No. A running fetch decides the question when both a fetch and a download run.
        const bool yes = m_options.answerMessage
                             ? m_options.answerMessage(question) == MessageAnswer::Yes
                             : QMessageBox::question(this, ProductTitle(), question, QMessageBox::Yes | QMessageBox::No,
                                                     QMessageBox::No) == QMessageBox::Yes;
        if (!yes) {
            // Ignoring the event keeps the window open, and no geometry is written.
            event->ignore();
            return;
        }
    }
    // Geometry is saved only when the close goes ahead.
    WriteWindowGeometry(m_state.ProgramDir, saveGeometry()); // the next start opens so
    // No repaint may touch the grid while the window goes away.
    m_grid->setUpdatesEnabled(false);
    QDialog::closeEvent(event);
}
