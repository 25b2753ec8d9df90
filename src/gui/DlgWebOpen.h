// The login browser (dialog 133): an address box, an open button and a web view whose cookies are
// the program's cookie jar, both ways, so a sign-in here carries over to every later fetch.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QWebEngineView;

class CDlgWebOpen : public QDialog {
    Q_OBJECT
public:
    // An empty address: the clipboard's text goes into the box, and nothing is opened. With a program
    // directory, its size is remembered there (vantrel.ini). It opens within 90 % of the available
    // area of its parent's screen, centred on the parent.
    CDlgWebOpen(const QString& address, QWidget* parent = nullptr, const QString& programDir = QString());

    QLineEdit* AddressBox() const { return m_address; }
    QPushButton* OpenButton() const { return m_open; }
    QWebEngineView* Browser() const { return m_browser; }
    // The bar above the page: what to do, and 完成, which closes the window.
    QPushButton* DoneButton() const { return m_done; }
    // Navigates to the address box's text exactly as typed.
    void Open();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void FitToScreen(QWidget* parent);

    QString m_programDir;
    QLineEdit* m_address;
    QPushButton* m_done;
    class QLabel* m_hint;
    QPushButton* m_open;
    QWebEngineView* m_browser;
};
