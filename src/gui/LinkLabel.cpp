/*
 * Turns "<a>...</a>" markup into a rich-text link whose activation emits clicked(). While the
 * label is disabled, the same text is shown as plain text.
 */
#include "LinkLabel.h"

#include <QEvent>

LinkLabel::LinkLabel(const QString& markup, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    SetMarkup(markup);
    connect(this, &QLabel::linkActivated, this, [this] { emit clicked(); });
}

void LinkLabel::SetMarkup(const QString& markup) {
    m_markup = markup;
    // Escaping first makes every other "<" literal. Only the escaped <a> and </a> become tags
    // again, or vanish while disabled.
    QString shown = markup.toHtmlEscaped();
    shown.replace(QStringLiteral("&lt;a&gt;"), isEnabled() ? QStringLiteral("<a href=\"#\">") : QString());
    shown.replace(QStringLiteral("&lt;/a&gt;"), isEnabled() ? QStringLiteral("</a>") : QString());
    setText(shown);
}

void LinkLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        SetMarkup(m_markup);
}
