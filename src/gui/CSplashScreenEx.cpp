/*
 * Shows a frameless splash window that draws a bitmap with text over it. A mask built from the
 * bitmap leaves out the pixels whose colour matches kTransparentColour. The owner sets the bitmap,
 * which also sizes and centres the window, then the text settings, and then calls Show. Hide fades
 * out when the style asks for it and the platform allows it. Closing deletes the window through
 * WA_DeleteOnClose, and m_hiding makes Hide do its work only once.
 */
#include "CSplashScreenEx.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>

#include <unistd.h>

// The window has no parent, so it stands alone; m_owner is used only for centring.
CSplashScreenEx::CSplashScreenEx(QWidget* owner, const QString& text)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), m_owner(owner),
      m_text(text) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::ClickFocus);
    // The window stays at zero size until SetBitmap sizes it.
    resize(0, 0);
    m_font = QFont(QStringLiteral("Noto Sans CJK SC"));
    m_font.setPointSize(10);
}

QRegion CSplashScreenEx::ShapeRegion(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QRegion region;
    for (int y = rgb.height() - 1; y >= 0; --y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        int runStart = -1;
        // The extra step past the right edge closes a run that reaches the last pixel. With width
        // 5 and pixels 1 to 3 opaque, the run opens at x=1 and closes at x=4, adding QRect(1, y,
        // 3, 1). Only the RGB bits are compared; alpha is ignored.
        for (int x = 0; x <= rgb.width(); ++x) {
            const bool opaque = x < rgb.width() && (line[x] & 0xFFFFFF) != (kTransparentColour & 0xFFFFFF);
            if (opaque && runStart < 0)
                runStart = x;
            if (!opaque && runStart >= 0) {
                region += QRect(runStart, y, x - runStart, 1);
                runStart = -1;
            }
        }
    }
    return region;
}

bool CSplashScreenEx::SetBitmap(const QString& resource) {
    QImage image(resource);
    if (image.isNull())
        return false;
    m_bitmap = QPixmap::fromImage(image);
    resize(m_bitmap.size());
    QRect area;
    // The window is centred on the owner's frame when CenterParent is set and there is an owner,
    // else on the primary screen. A 300-wide bitmap over an area at x=100 that is 1000 wide lands
    // at x=450.
    if ((m_style & CenterParent) && m_owner)
        area = m_owner->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->geometry();
    if (area.isValid())
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    setMask(ShapeRegion(image));
    return true;
}

// Each setter repaints at once, so text settings may also change after Show.
void CSplashScreenEx::SetTextFont(const QFont& font) {
    m_font = font;
    update();
}
void CSplashScreenEx::SetTextRect(const QRect& rect) {
    m_textRect = rect;
    update();
}
void CSplashScreenEx::SetTextColour(const QColor& colour) {
    m_textColour = colour;
    update();
}
void CSplashScreenEx::SetTextFormat(int qtAlignmentFlags) {
    m_textFormat = qtAlignmentFlags;
    update();
}

bool CSplashScreenEx::CanFade() {
    // Window opacity needs a compositing window system; the offscreen and plain X servers have none.
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void CSplashScreenEx::Show() {
    if ((m_style & FadeIn) && CanFade()) {
        // Opacity is set to 0 before show, so the first frame is not drawn fully opaque. The
        // animation is the window's child and deletes itself when it stops.
        setWindowOpacity(0.0);
        show();
        auto* fade = new QPropertyAnimation(this, "windowOpacity", this);
        fade->setDuration(500);
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        show();
    }
    // The timeout counts from Show, fade-in included. Zero or less means no automatic hide.
    if (m_timeoutMs > 0)
        QTimer::singleShot(m_timeoutMs, this, &CSplashScreenEx::Hide);
}

void CSplashScreenEx::Hide() {
    if (m_hiding)
        return;
    m_hiding = true;
    // A window that is not visible closes at once. After the fade, close() deletes the window.
    if ((m_style & FadeOut) && CanFade() && isVisible()) {
        auto* fade = new QPropertyAnimation(this, "windowOpacity", this);
        fade->setDuration(200);
        fade->setStartValue(windowOpacity());
        fade->setEndValue(0.0);
        connect(fade, &QPropertyAnimation::finished, this, &QWidget::close);
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        close();
    }
}

void CSplashScreenEx::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_bitmap);
    painter.setFont(m_font);
    painter.setPen(m_textColour);
    painter.drawText(m_textRect, m_textFormat, m_text);
}

void CSplashScreenEx::keyPressEvent(QKeyEvent* event) {
    // With HideOnClick, every key only hides the splash, Escape included.
    if (m_style & HideOnClick) {
        Hide();
        return;
    }
    if (event->key() == Qt::Key_Escape)
        ::_exit(0); // abandons start-up at once; nothing is saved
    QWidget::keyPressEvent(event);
}

void CSplashScreenEx::mousePressEvent(QMouseEvent* event) {
    if (m_style & HideOnClick) {
        Hide();
        return;
    }
    QWidget::mousePressEvent(event);
}
