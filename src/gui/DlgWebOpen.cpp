/*
 * A login browser: an address row and a hint row with 完成, above a web view that fills the rest.
 * The default web profile gets its cookies, browser identity and proxy set up before the view is
 * created. The window's size comes from the program directory when one is given, or from its
 * designed size, and is then fitted to the screen. Closing saves the cookie jar, and done() writes
 * the size back for the next opening.
 */
#include "DlgWebOpen.h"

#include "PageRenderer.h"

#include "DialogUnits.h"
#include "BrowserProfile.h"
#include "WebCookies.h"
#include "http/CookieJar.h"
#include "settings/ProgramIni.h"
#include "WindowFrame.h"
#include "text/Translate.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {
// This is the share of the screen's available area that the window may take, passed to
// MostClientSize.
constexpr double kMostOfTheScreen = 0.9;
}

CDlgWebOpen::CDlgWebOpen(const QString& address, QWidget* parent, const QString& programDir)
    : QDialog(parent), m_programDir(programDir) {
    setWindowTitle(Ui::tr("登录成功后手动关闭对话框"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setFont(DialogFont());
    const DialogUnits du = DialogUnits::FromFont(font());
    auto* label = new QLabel(Ui::tr("网址："), this);
    label->setGeometry(du.rect(2, 4, 24, 9));
    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("1001"));
    m_address->setGeometry(du.rect(27, 2, 410, 12));
    m_open = new QPushButton(Ui::tr("打开"), this);
    m_open->setObjectName(QStringLiteral("1026"));
    m_open->setDefault(true);
    m_open->setGeometry(du.rect(438, 1, 32, 14));
    // The way back, visible even where no title bar is: 完成 closes the window as its close button does.
    m_hint = new QLabel(Ui::tr("登录或完成验证后，点击“完成”继续"), this);
    m_hint->setGeometry(du.rect(2, 18, 400, 12));
    m_done = new QPushButton(Ui::tr("完成"), this);
    m_done->setObjectName(QStringLiteral("done"));
    m_done->setAutoDefault(false);
    m_done->setGeometry(du.rect(438, 17, 32, 14));
    connect(m_done, &QPushButton::clicked, this, &QWidget::close);
    // These run before the web view is created, so the profile is ready when the view first loads.
    BridgeCookies(QWebEngineProfile::defaultProfile());
    PresentAsBrowser(QWebEngineProfile::defaultProfile());
    UseEnvironmentProxy(); // the proxy the program's fetches use
    m_browser = new QWebEngineView(this);
    m_browser->setObjectName(QStringLiteral("1025"));
    m_browser->setGeometry(du.rect(0, 33, 470, 348));
    // With no program directory nothing is read, and the invalid QSize falls back to the designed
    // 470 × 381 units.
    const QSize remembered = programDir.isEmpty() ? QSize() : ReadLoginBrowserSize(programDir);
    resize(remembered.isValid() ? remembered : QSize(du.x(470), du.y(381)));
    connect(m_open, &QPushButton::clicked, this, &CDlgWebOpen::Open);
    // Enter in the address box presses the default button 打开, which opens the page once.
    FitToScreen(parent);
    // The window is fitted to the screen before any page starts loading.
    if (!address.isEmpty()) {
        m_address->setText(address);
        Open();
    } else {
        m_address->setText(QGuiApplication::clipboard()->text());
    }
}

void CDlgWebOpen::FitToScreen(QWidget* parent) {
    QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // The frame (title bar and borders) counts: estimated until the window is shown.
    const QMargins frame = EstimatedWindowFrame();
    const QSize most = MostClientSize(available, kMostOfTheScreen);
    // The size is capped at the largest allowed size but kept no smaller than the minimum size
    // hint, which is itself capped. For example, a largest size of 1000 × 700 turns 1200 × 800
    // into 1000 × 700.
    resize(size().boundedTo(most).expandedTo(minimumSizeHint().boundedTo(most)));
    // The rectangle being placed is the whole window, frame included, so the title bar has to fit
    // on the screen as well.
    QRect placed(QPoint(), size().grownBy(frame));
    placed.moveCenter(parent ? parent->frameGeometry().center() : available.center());
    // Wholly on the screen, its title bar first.
    placed.moveRight(std::min(placed.right(), available.right()));
    placed.moveBottom(std::min(placed.bottom(), available.bottom()));
    placed.moveLeft(std::max(placed.left(), available.left()));
    placed.moveTop(std::max(placed.top(), available.top()));
    move(placed.topLeft());
}

void CDlgWebOpen::Open() {
    // No scheme is added, so text without one gives a QUrl that the view may not load.
    m_browser->setUrl(QUrl(m_address->text()));
}

// The page stretches to the right and bottom edges, and both buttons stay pinned to the right
// edge. At a width of 800, 打开 ends at 799, and the address box ends 5 pixels before it.
void CDlgWebOpen::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int w = width(), h = height();
    QRect browser = m_browser->geometry();
    browser.setRight(w - 1);
    browser.setBottom(h - 1);
    m_browser->setGeometry(browser);
    QRect open = m_open->geometry();
    open.moveRight(w - 1);
    m_open->setGeometry(open);
    QRect done = m_done->geometry();
    done.moveRight(w - 1);
    m_done->setGeometry(done);
    QRect hint = m_hint->geometry();
    hint.setRight(done.left() - 5 - 1);
    m_hint->setGeometry(hint);
    QRect box = m_address->geometry();
    box.setRight(open.left() - 5 - 1);
    m_address->setGeometry(box);
}

void CDlgWebOpen::closeEvent(QCloseEvent* event) {
    SaveCookieJar(); // the sign-in survives a restart
    QDialog::closeEvent(event);
}

void CDlgWebOpen::done(int result) {
    // However it closes (完成, Esc, the close button): its size for the next time.
    if (!m_programDir.isEmpty() && isVisible())
        WriteLoginBrowserSize(m_programDir, size());
    QDialog::done(result);
}
