// Input as a user gives it: every mouse and key event goes to the top-level window (its QWindow),
// which routes it by position and focus as real input is routed. A control that is covered, hidden
// or disabled does not get the click, so a test through these helpers sees what a user would.
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>

namespace input {

inline QWindow* WindowOf(QWidget* widget) {
    return widget->window()->windowHandle();
}

// A point of the widget in its top-level window's coordinates.
inline QPoint InWindow(QWidget* widget, QPoint local) {
    return widget->mapTo(widget->window(), local);
}

inline void Click(QWidget* widget, QPoint local, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mouseClick(WindowOf(widget), button, modifiers, InWindow(widget, local));
}

inline void Click(QWidget* widget) {
    Click(widget, widget->rect().center());
}

// A link control: on its first character, where the link text is.
inline void ClickLink(QWidget* link) {
    Click(link, QPoint(link->fontMetrics().averageCharWidth(), link->height() / 2));
}

// The widget the window's routing delivers a click at this point to.
inline QWidget* RoutedTarget(QWidget* widget, QPoint local) {
    QWidget* top = widget->window();
    return top->childAt(InWindow(widget, local));
}

inline QPoint CellCentre(QAbstractItemView* view, int row, int column) {
    return view->visualRect(view->model()->index(row, column)).center();
}

inline void ClickCell(QAbstractItemView* view, int row, int column,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton) {
    Click(view->viewport(), CellCentre(view, row, column), button, modifiers);
}

// A press, a move of a few pixels with the button held, and the release there.
inline void DragCell(QAbstractItemView* view, int row, int column, QPoint by) {
    QWindow* window = WindowOf(view);
    const QPoint start = InWindow(view->viewport(), CellCentre(view, row, column));
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(window, start + by / 2);
    QTest::mouseMove(window, start + by);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start + by);
}

inline void ClickHeader(QHeaderView* header, int section) {
    const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2);
    Click(header->viewport(), at);
}

inline void Key(QWidget* anyInWindow, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(WindowOf(anyInWindow), key, modifiers);
}

inline void Type(QWidget* anyInWindow, const QString& text) {
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, WindowOf(anyInWindow), Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Runs the handler once a modal dialog of the type shows (the code that opens it does not return
// until it closes, so the handler is set up before the click that opens it).
template <typename Dialog> void WhenModalShows(std::function<void(Dialog*)> handle) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, handle] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || !dialog->windowHandle() || !dialog->windowHandle()->isExposed())
            return;
        timer->stop();
        timer->deleteLater();
        handle(dialog);
    });
    timer->start();
}

// Opens the menu bar's popup with this title by a click and clicks its item with this command id.
inline bool ClickMenuItem(QMenuBar* bar, const QString& popupTitle, int commandId) {
    for (QAction* top : bar->actions()) {
        if (top->text() != popupTitle || !top->menu())
            continue;
        QMenu* popup = top->menu();
        Click(bar, bar->actionGeometry(top).center());
        if (!QTest::qWaitFor([&] { return popup->isVisible() && popup->windowHandle() && popup->windowHandle()->isExposed(); }))
            return false;
        for (QAction* item : popup->actions()) {
            if (item->data().toInt() == commandId) {
                QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                                  popup->actionGeometry(item).center());
                return true;
            }
        }
    }
    return false;
}

} // namespace input
