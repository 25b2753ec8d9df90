#include "DlgWebOpen.h"

#include "PageRenderer.h"

#include "DialogUnits.h"
#include "BrowserProfile.h"
#include "WebCookies.h"
#include "http/CookieJar.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineView>

CDlgWebOpen::CDlgWebOpen(const QString& address, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("登录成功后手动关闭对话框"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setFont(DialogFont());
    const DialogUnits du = DialogUnits::FromFont(font());
    auto* label = new QLabel(QStringLiteral("网址："), this);
    label->setGeometry(du.rect(2, 4, 24, 9));
    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("1001"));
    m_address->setGeometry(du.rect(27, 2, 410, 12));
    m_open = new QPushButton(QStringLiteral("打开"), this);
    m_open->setObjectName(QStringLiteral("1026"));
    m_open->setDefault(true);
    m_open->setGeometry(du.rect(438, 1, 32, 14));
    BridgeCookies(QWebEngineProfile::defaultProfile());
    PresentAsBrowser(QWebEngineProfile::defaultProfile());
    UseEnvironmentProxy(); // the proxy the program's fetches use
    m_browser = new QWebEngineView(this);
    m_browser->setObjectName(QStringLiteral("1025"));
    m_browser->setGeometry(du.rect(0, 17, 470, 364));
    resize(du.x(470), du.y(381));
    connect(m_open, &QPushButton::clicked, this, &CDlgWebOpen::Open);
    // Enter in the address box presses the default button 打开, which opens the page once.

    if (parent)
        move(parent->geometry().center() - rect().center());
    if (!address.isEmpty()) {
        m_address->setText(address);
        Open();
    } else {
        m_address->setText(QGuiApplication::clipboard()->text());
    }
}

void CDlgWebOpen::Open() {
    m_browser->setUrl(QUrl(m_address->text()));
}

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
    QRect box = m_address->geometry();
    box.setRight(open.left() - 5 - 1);
    m_address->setGeometry(box);
}

void CDlgWebOpen::closeEvent(QCloseEvent* event) {
    SaveCookieJar(); // the sign-in survives a restart
    QDialog::closeEvent(event);
}
