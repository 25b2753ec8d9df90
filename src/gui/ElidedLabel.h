// A one-line label for texts longer than its room (the status line): the text is cut in the middle
// with "…", the whole of it in the tooltip. A reason in brackets near the start ("已中断(网站要求…)")
// is never cut while it fits: the part after it is cut instead.
#pragma once

#include <QLabel>

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text, QWidget* parent = nullptr);
    void SetFullText(const QString& text);
    QString FullText() const { return m_full; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Elide();

    QString m_full;
};
