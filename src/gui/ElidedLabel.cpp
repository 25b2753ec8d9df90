/*
 * Keeps the full text in m_full and shows it on one line, cut in the middle when it is wider than
 * the label's contents. Each new text and each resize cuts again from the full text. The tooltip
 * holds the full text only while the shown text differs from it.
 */
#include "ElidedLabel.h"

#include <QFontMetrics>

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    SetFullText(text);
}

void ElidedLabel::SetFullText(const QString& text) {
    m_full = text;
    Elide();
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    Elide();
}

void ElidedLabel::Elide() {
    const QFontMetrics metrics(font());
    const int room = std::max(0, contentsRect().width());
    QString shown = m_full;
    if (metrics.horizontalAdvance(m_full) > room) {
        // The text up to its first bracketed reason stays whole when it fits; the rest is cut.
        const qsizetype close = m_full.indexOf(u')');
        // Example: "Stopped(reason) more" keeps "Stopped(reason)" whole and cuts only " more".
        // With no ")" or no "(" before the first ")", head is empty and the whole text is cut.
        const QString head = close > 0 && m_full.lastIndexOf(u'(', close) >= 0 ? m_full.left(close + 1) : QString();
        const int headWidth = metrics.horizontalAdvance(head);
        if (!head.isEmpty() && headWidth < room)
            shown = head + metrics.elidedText(m_full.mid(head.size()), Qt::ElideMiddle, room - headWidth);
        else
            shown = metrics.elidedText(m_full, Qt::ElideMiddle, room);
    }
    QLabel::setText(shown);
    setToolTip(shown == m_full ? QString() : m_full);
}
