// The window port of the main window: the engine's calls carried out on the user-interface thread.
// A call that returns something waits for it there; a call that only sets something is queued in
// order.
#include "CComboBox2.h"
#include "albums/AlbumRows.h"
#include "CMyGridCtrl.h"
#include "CVantrelDlg.h"
#include "DlgWebOpen.h"
#include "http/CookieJar.h"
#include "VantrelDlgUi.h"
#include "LinkLabel.h"
#include "ElidedLabel.h"
#include "ProductTitle.h"
#include "session/ControlIds.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>

#include "PageRenderer.h"
#include "text/Translate.h"
#include <QThread>
#include <QUrl>

#include <unistd.h>

// Finds the widget by id and sets its text through the setter of its kind. The order of the checks
// decides which setter a widget matching several kinds gets. An id with no widget matches none of
// the casts, so nothing is set.
void CVantrelDlg::SetControlText(int id, const QString& text) {
    RunOnUi([this, id, text] {
        if (id == ctl::AlbumFrame) {
            // Once a list is there (the caption is no longer the plain one), it counts what is shown
            // and ticked.
            m_captionCounts = !text.isEmpty() && text != Ui::tr("相册列表");
            // With counting on, the given text is dropped. The caption is built from the grid's
            // shown, ticked and total counts, and the widget switch below is skipped.
            if (m_captionCounts) {
                UpdateAlbumCaption();
                return;
            }
        }
        // A combo box takes the text only when it is editable; a fixed list keeps its current
        // entry.
        QWidget* widget = m_controls.value(id);
        if (auto* link = qobject_cast<LinkLabel*>(widget))
            link->SetMarkup(text);
        else if (auto* elided = qobject_cast<ElidedLabel*>(widget))
            elided->SetFullText(text);
        else if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(text);
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setText(text);
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            group->setTitle(text);
        else if (auto* box = qobject_cast<QComboBox*>(widget); box && box->isEditable())
            box->setEditText(text);
        // Runs after the new text is in place, so the status line is fitted to it.
        if (id == ctl::ProgressLine)
            FitStatusLine();
    });
}

// Reads on the window thread in the same kind order as SetControlText: a link's markup, an elided
// label's full uncut text, a combo box's current text whether editable or not. An id with no
// widget, or a widget of another kind, gives an empty string.
QString CVantrelDlg::ControlText(int id) {
    return CallOnUi<QString>([this, id]() -> QString {
        QWidget* widget = m_controls.value(id);
        if (auto* link = qobject_cast<LinkLabel*>(widget))
            return link->Markup();
        if (auto* elided = qobject_cast<ElidedLabel*>(widget))
            return elided->FullText();
        if (auto* label = qobject_cast<QLabel*>(widget))
            return label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            return button->text();
        if (auto* group = qobject_cast<QGroupBox*>(widget))
            return group->title();
        if (auto* box = qobject_cast<QComboBox*>(widget))
            return box->currentText();
        return QString();
    });
}

void CVantrelDlg::EnableControl(int id, bool enabled) {
    RunOnUi([this, id, enabled] {
        if (QWidget* widget = m_controls.value(id))
            widget->setEnabled(enabled);
    });
}

void CVantrelDlg::ShowControl(int id, bool shown) {
    RunOnUi([this, id, shown] {
        QWidget* widget = m_controls.value(id);
        if (!widget)
            return;
        widget->setVisible(shown);
        if (id == ctl::SubSiteBox)
            FitAddressBox();
    });
}

void CVantrelDlg::SetChecked(int id, bool checked) {
    RunOnUi([this, id, checked] {
        // Any checkable button kind is accepted; another widget or a missing id is ignored.
        if (auto* box = qobject_cast<QAbstractButton*>(m_controls.value(id))) {
            const QSignalBlocker quiet(box); // only a user's click is a command
            box->setChecked(checked);
        }
    });
}

// Replaces every item and leaves none selected, so ComboSelection gives -1 until the user or
// SelectComboItem picks one.
void CVantrelDlg::SetComboItems(int id, const QStringList& items) {
    RunOnUi([this, id, items] {
        if (auto* box = qobject_cast<QComboBox*>(m_controls.value(id))) {
            box->clear();
            box->addItems(items);
            box->setCurrentIndex(-1);
        }
    });
}

void CVantrelDlg::SelectComboItem(int id, int index) {
    RunOnUi([this, id, index] {
        if (auto* box = qobject_cast<QComboBox*>(m_controls.value(id)))
            box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
    });
}

// -1 means both "nothing selected" and "no combo box with this id".
int CVantrelDlg::ComboSelection(int id) {
    return CallOnUi<int>([this, id] {
        auto* box = qobject_cast<QComboBox*>(m_controls.value(id));
        return box ? box->currentIndex() : -1;
    });
}

void CVantrelDlg::SetRecentEntries(int boxId, const QStringList& entries) {
    RunOnUi([this, boxId, entries] {
        // Any id other than the address box's goes to the save-path box. The old entries are
        // cleared, then the new ones are added in the given order.
        CComboBox2* box = boxId == ctl::AddressBox ? m_addressBox : m_savePathBox;
        box->ClearEntries();
        for (const QString& entry : entries)
            box->AddEntry(entry);
    });
}

void CVantrelDlg::AddRecentEntry(int boxId, const QString& entry) {
    RunOnUi([this, boxId, entry] { (boxId == ctl::AddressBox ? m_addressBox : m_savePathBox)->AddEntry(entry); });
}

// An empty caption becomes the product title before the call moves to the window thread. When the
// options carry an answerMessage hook, it answers instead of a dialog and the buttons are not
// consulted. Otherwise YesNo gives Yes or No, and every other kind shows an information box and
// answers Ok.
MessageAnswer CVantrelDlg::MessageBox(const QString& text, const QString& caption, MessageButtons buttons) {
    return CallOnUi<MessageAnswer>([this, text, caption = caption.isEmpty() ? ProductTitle() : caption, buttons] {
        if (m_options.answerMessage)
            return m_options.answerMessage(text);
        if (buttons == MessageButtons::YesNo) {
            return QMessageBox::question(this, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes
                       ? MessageAnswer::Yes
                       : MessageAnswer::No;
        }
        QMessageBox::information(this, caption, text);
        return MessageAnswer::Ok;
    });
}

// Gives false when the question is declined. It gives true only after the login browser has been
// shown modally, closed, and the cookie jar saved. With the answerMessage hook, a Yes answer still
// opens the real browser.
bool CVantrelDlg::SignInAfterBlock(BlockKind, const QString& message, const QString& address) {
    return CallOnUi<bool>([this, message, address] {
        if (m_options.answerMessage) {
            if (m_options.answerMessage(message) != MessageAnswer::Yes)
                return false;
        } else if (QMessageBox::question(this, ProductTitle(), message, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
            return false;
        }
        // The page the site sent, in the login browser; the blocked page is fetched again once it closes.
        delete m_loginBrowser;
        // Any kept login browser is deleted and its pointer cleared before this one is made for
        // the given address.
        m_loginBrowser = nullptr;
        CDlgWebOpen browser(address, this, m_state.ProgramDir);
        browser.exec();
        // Runs right after the modal browser returns, so the sign-in's cookies are saved before
        // the page is fetched again.
        SaveCookieJar();
        return true;
    });
}

void CVantrelDlg::OpenAddress(const QString& address) {
    RunOnUi([this, address] {
        // The address goes on as given, with no scheme check, to the hook or else to the desktop's
        // default handler.
        if (m_options.openAddress)
            m_options.openAddress(address);
        else
            QDesktopServices::openUrl(QUrl(address));
    });
}

void CVantrelDlg::OpenAlbumPage(const QString& address) {
    // The address came from a page: only http and https go to the browser.
    QString text = address.trimmed();
    if (text.startsWith(QStringLiteral("//")))
        text.prepend(QStringLiteral("https:")); // an address without its scheme, as pages give them
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Stays false when the check fails or the desktop reports failure; the hook counts as having
    // opened the address.
    bool opened = false;
    // Strict parsing must succeed, the address must have a host, and the scheme, in any case, must
    // be http or https. A mailto address or a bare path falls through to the box.
    if (url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https")) {
        if (m_options.openAddress) {
            m_options.openAddress(url.toString());
            opened = true;
        } else {
            opened = QDesktopServices::openUrl(url);
        }
    }
    if (opened)
        return;
    // No browser, or an address no browser should get: shown, to be copied.
    QMessageBox box(QMessageBox::Information, ProductTitle(), Ui::tr("无法在浏览器中打开这个地址，可以复制后自行打开：\n") + address,
                    QMessageBox::Ok, this);
    // Plain text, so markup in the address shows as written, and selectable so it can be copied.
    // The address is shown untrimmed, as received.
    box.setTextFormat(Qt::PlainText);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}

void CVantrelDlg::OpenFolder(const QString& path) {
    // The path becomes a file URL for the desktop's handler of local files; a failure shows
    // nothing.
    RunOnUi([path] { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
}

void CVantrelDlg::ShowAlbum(int albumIndex) {
    // The cover is fetched on the calling thread (the list fetch's, or the refill's), not the window's.
    const bool elsewhere = QThread::currentThread() != thread();
    // Only a worker thread makes the cover here. On the window thread the flag asks ShowAlbumNow
    // to make a missing thumbnail itself. Either way, the cell is added on the window thread.
    if (m_state.ThumbMode == 1 && elsewhere)
        EnsureThumbnail(albumIndex, m_state.Albums.Generation());
    RunOnUi([this, albumIndex, elsewhere] { ShowAlbumNow(albumIndex, !elsewhere); });
}

QList<int> CVantrelDlg::SelectedAlbums() {
    // The grid's ticks in grid order, then the kept ticks of albums a filter hides.
    return CallOnUi<QList<int>>([this] { return TickedAlbums(); });
}

void CVantrelDlg::ResetAlbumGrid() {
    RunOnUi([this] {
        SetupAlbumGrid();
        m_thumbImages.clear();
        m_keptTicks.clear(); // a new list: nothing ticked, no order of the old one
        m_viewOrder.clear();
        // With -1, no list sort is reapplied when a refill ends.
        m_listSortColumn = -1;
    });
}

// For cells changed in place: row heights follow the new contents and the viewport repaints.
void CVantrelDlg::RefreshAlbumGrid() {
    RunOnUi([this] {
        m_grid->resizeRowsToContents();
        m_grid->viewport()->update();
    });
}

void CVantrelDlg::AlbumChanged(int albumIndex) {
    RunOnUi([this, albumIndex] {
        if (m_state.ThumbMode == 1)
            return; // the thumbnails show no count
        const QString count = PictureCountText(m_state.Albums.at(albumIndex).nPictureCount);
        // After a sort, row and album index differ, so each row's number cell is checked for the
        // album role. Every row showing this album gets the new count in column 2, and rows
        // without a number item are passed over.
        for (int row = 0; row < m_grid->rowCount(); ++row) {
            const QTableWidgetItem* number = m_grid->item(row, 0);
            if (number && number->data(CMyGridCtrl::kAlbumRole).toInt() == albumIndex && m_grid->item(row, 2))
                m_grid->item(row, 2)->setText(count);
        }
    });
}

void CVantrelDlg::SelectAllAlbums() {
    RunOnUi([this] { m_grid->SelectAllAlbums(); });
}

bool CVantrelDlg::IsControlShown(int id) {
    return CallOnUi<bool>([this, id] {
        QWidget* widget = m_controls.value(id);
        // isHidden reflects setVisible(false) even while the window itself is not yet shown,
        // unlike isVisible.
        return widget && !widget->isHidden();
    });
}

void CVantrelDlg::StartDownload() {
    RunOnUi([this] { OnDownload(); }); // as if the button were pressed
}

void CVantrelDlg::StartupDone() {
    RunOnUi([this] { OnStartupDone(); });
}

bool CVantrelDlg::RenderPage(const QString& address, QString& html, const std::function<bool()>& stopped) {
    // Called directly rather than moved to the window thread: Render handles both callers on the
    // engine's own thread and callers on other threads.
    return m_renderer->Render(address, html, stopped);
}

// _exit ends the process at once, with no destructors, no atexit handlers and no flushing of stdio
// buffers.
void CVantrelDlg::EndProgram(int exitCode) {
    ::_exit(exitCode);
}
