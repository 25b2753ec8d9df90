// The main window: dialog 102 with its controls and menu, the owner of the program's state, and the
// window port through which the engine's threads reach the controls (every call carried out on the
// user-interface thread).
#pragma once

#include "session/VantrelState.h"
#include "session/WindowPort.h"
#include "sites/NoticeComponent.h"

#include <QCoreApplication>
#include <QDialog>
#include <QSet>
#include <QTimer>
#include <QHash>
#include <QPixmap>

#include <atomic>
#include <functional>
#include <thread>

class CComboBox2;
struct DialogUnits;
class CDlgFind;
class CMyGridCtrl;
class CSplashScreenEx;
class QComboBox;
class QMenu;
class QMenuBar;

class CVantrelDlg : public QDialog, public WindowPort {
    Q_OBJECT
public:
    struct Options {
        QString programDir;   // empty: the working directory
        bool programDirPerUser = false; // the per-user folder of an installed program
        QString documentsDir; // empty: the user's documents folder
        std::function<NoticeData()> notices = FetchNoticeData;
        bool showSplash = true;
        // Tests: answers message boxes instead of showing them.
        std::function<MessageAnswer(const QString& text)> answerMessage;
        // Tests: takes the addresses the program would open in the browser.
        std::function<void(const QString& address)> openAddress;
        // Starts the start-up thread (tests replace it to see a thread that cannot be made).
        std::function<std::thread(std::function<void()>)> startStartupThread = [](std::function<void()> body) {
            return std::thread(std::move(body));
        };
        // Ends the program's event loop with this status once it runs (the program's exec returns it).
        std::function<void(int)> endEventLoop = [](int status) {
            QTimer::singleShot(0, qApp, [status] { QCoreApplication::exit(status); });
        };
    };

    explicit CVantrelDlg(Options options);
    explicit CVantrelDlg() : CVantrelDlg(Options{}) {}
    ~CVantrelDlg() override;

    // Builds the controls, loads the settings, shows the splash and starts the start-up thread. The
    // window shows itself when that thread reports.
    void Initialise();

    VantrelState& State() { return m_state; }
    QWidget* Control(int id) const { return m_controls.value(id); }
    CComboBox2* AddressBox() const { return m_addressBox; }
    CComboBox2* SavePathBox() const { return m_savePathBox; }
    CMyGridCtrl* AlbumGrid() const { return m_grid; }
    QMenuBar* MenuBar() const { return m_menuBar; }
    QMenu* SystemMenu() const { return m_systemMenu; }
    CSplashScreenEx* Splash() const { return m_splash; }
    CDlgFind* FindDialog() const { return m_findDialog; }
    const QList<QPixmap>& ThumbImages() const { return m_thumbImages; }
    class CDlgWebOpen* LoginBrowser() const { return m_loginBrowser; }
    // Filters the list view to the albums whose names contain the keyword (the filter dialog's OK).
    void ApplyFilter(const QString& keyword);
    // Writes every row of the grid from the second on as CSV lines.
    bool WriteGridCsv(const QString& fileName);
    // Waits for the start-up thread (tests).
    void JoinStartupThread();
    // Waits, answering the threads' calls, until no list fetch or other engine thread runs (tests
    // and destruction; the program itself ends without waiting).
    void WaitForThreads();

    // WindowPort
    void SetControlText(int id, const QString& text) override;
    QString ControlText(int id) override;
    void EnableControl(int id, bool enabled) override;
    void ShowControl(int id, bool shown) override;
    void SetChecked(int id, bool checked) override;
    void SetComboItems(int id, const QStringList& items) override;
    void SelectComboItem(int id, int index) override;
    int ComboSelection(int id) override;
    void SetRecentEntries(int boxId, const QStringList& entries) override;
    void AddRecentEntry(int boxId, const QString& entry) override;
    MessageAnswer MessageBox(const QString& text, const QString& caption, MessageButtons buttons) override;
    void OpenAddress(const QString& address) override;
    void OpenFolder(const QString& path) override;
    void ShowAlbum(int albumIndex) override;
    QList<int> SelectedAlbums() override;
    void ResetAlbumGrid() override;
    void RefreshAlbumGrid() override;
    void SelectAllAlbums() override;
    void AlbumChanged(int albumIndex) override;
    bool IsControlShown(int id) override;
    void StartDownload() override;
    void StartupDone() override;
    void EndProgram(int exitCode) override;
    bool SignInAfterBlock(BlockKind kind, const QString& message, const QString& address) override;
    bool CanRenderPages() override { return true; }
    bool RenderPage(const QString& address, QString& html, const std::function<bool()>& stopped) override;
    class PageRenderer* Renderer() const { return m_renderer; }

signals:
    void startupFinished();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateControls();
    // Places the controls for the window's size: the grid takes the room gained or lost, the
    // right-hand controls follow the right edge, the bottom row the bottom edge.
    void LayOutControls();
    void FitNameColumn();
    void FitStatusLine();
    void FitAddressBox();
    void FitListHeaderRow(const DialogUnits& du);
    // Where an album's cell goes in the thumbnail view: the list's order when it was left.
    int ThumbnailPosition(int albumIndex) const;
    // A double-click's album page: an http or https address to the browser, any other (or no browser)
    // in a message box that lets it be copied.
    void OpenAlbumPage(const QString& address);
    // Every ticked album: those shown (in the grid's order), then those a filter hides.
    QList<int> TickedAlbums() const;
    // Opens at the size remembered in vantrel.ini, else the designed one, never beyond the screen.
    void RestoreWindowGeometry();
    void CreateMenus();
    void ConnectControls();
    void SetupAlbumGrid();
    // Appends the album's row or cell; in the thumbnail view it first makes a missing thumbnail
    // unless the calling thread has just tried.
    void ShowAlbumNow(int albumIndex, bool makeMissingThumbnail = true);
    void RefillAlbumGrid();
    // "相册列表(共n个，已选m个)", or while a filter hides albums "相册列表(显示k个/共n个，已选m个)".
    void UpdateAlbumCaption();
    void OnGetAlbums();
    void OnDownload();
    void OnSetPath();
    void OnOpenPath();
    void OnSortLink(int linkId);
    void OnExportCsv();
    void OnFind();
    void OnThumbnailBox(bool ticked);
    void StartGridRefill();
    // Makes the album's thumbnail when it has none, on the calling thread; the image list and the
    // record change on the user-interface thread, while the list is still of that generation.
    void EnsureThumbnail(int albumIndex, uint64_t generation);
    void OnLoginCommand(int commandId);
    void OnFilter();
    void OnDownloadSettings();
    void OnPagePause();
    void OnLanguage();
    void OnFileNameSettings();
    void LoadSettings();
    void ShowSplash();
    void OnMenuCommand(int commandId);
    void OnPopupOpening(QMenu* popup);
    void ShowAbout();
    void OnStartupDone();

    template <typename F> void RunOnUi(F&& call);
    // Starts an engine thread that the window counts while it runs; false when it cannot start.
    bool StartEngineThread(std::function<void()> body);
    template <typename R, typename F> R CallOnUi(F&& call);

    Options m_options;
    VantrelState m_state;
    QHash<int, QWidget*> m_controls;
    QWidget* m_client = nullptr;
    QHash<QWidget*, QRect> m_designedRects; // each control's rectangle at the designed size
    QSize m_designedSize;
    bool m_captionCounts = false; // the caption shows the list's counts
    QList<int> m_viewOrder;           // the list view's order when it was left for the thumbnails
    int m_listSortColumn = -1;        // and its sort, applied again when the list view comes back
    bool m_listSortAscending = true;
    class QProgressBar* m_passProgress = nullptr; // the whole download pass, beside control 1006
    class QTimer* m_passProgressTimer = nullptr;
    void UpdatePassProgress();
    // Ticked albums (by position) that a refill, a sort or a filter must not forget.
    QSet<int> m_keptTicks;
    // Before the grid is emptied for a refill: the ticks shown join those of albums not shown.
    void KeepTicks();
    CComboBox2* m_addressBox = nullptr;
    CComboBox2* m_savePathBox = nullptr;
    CMyGridCtrl* m_grid = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QMenu* m_systemMenu = nullptr;
    CSplashScreenEx* m_splash = nullptr;
    CDlgFind* m_findDialog = nullptr;
    QList<QPixmap> m_thumbImages;
    class CDlgWebOpen* m_loginBrowser = nullptr;
    class PageRenderer* m_renderer = nullptr; // pages built by script, in the login browser's engine
    std::thread m_startupThread;
    std::atomic<bool> m_startupThreadDone{false};
    std::atomic<int> m_engineThreads{0};
};
