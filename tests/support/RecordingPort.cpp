/*
 * Stands in for the window: each call made through the port is stored in the public fields a test
 * reads, behind one mutex that the test can also take through lock(). Queries answer from the same
 * fields, so a test can both arrange the answers (nextAnswer, selected, render, signIn) and check
 * what was done. ResetAlbumGrid, ShowAlbum and SelectAllAlbums share shownAlbums: a reset empties
 * it, and select-all copies it into selected. Text copies are kept apart from callers' data
 * because the engine's threads call in while the test reads.
 */
#include "RecordingPort.h"

using Guard = std::lock_guard<std::mutex>;

// The hook runs after the lock is released, so it can call back into the port (for example
// ControlText) without locking the non-recursive mutex twice.
void RecordingPort::SetControlText(int id, const QString& text) {
    {
        Guard g(m_lock);
        texts[id] = QString(text.constData(), text.size()); // kept apart from the caller's data, as below
    }
    if (onText)
        onText(id, text);
}
QString RecordingPort::ControlText(int id) {
    Guard g(m_lock);
    // A copy of its own: callers on other threads never share the text's data with the recorder.
    const QString& text = texts[id];
    return QString(text.constData(), text.size());
}
void RecordingPort::EnableControl(int id, bool enabled) {
    Guard g(m_lock);
    // Enabling removes the id from the disabled set; disabling adds it. Repeating either call
    // changes nothing.
    if (enabled)
        disabled.remove(id);
    else
        disabled.insert(id);
}
void RecordingPort::ShowControl(int id, bool shown) {
    Guard g(m_lock);
    if (shown)
        hidden.remove(id);
    else
        hidden.insert(id);
}
bool RecordingPort::IsControlShown(int id) {
    Guard g(m_lock);
    return !hidden.contains(id);
}
void RecordingPort::SetChecked(int id, bool on) {
    Guard g(m_lock);
    checked[id] = on;
}
void RecordingPort::SetComboItems(int id, const QStringList& items) {
    Guard g(m_lock);
    comboItems[id] = items;
    // A new item list leaves nothing selected.
    comboSelection[id] = -1;
}
void RecordingPort::SelectComboItem(int id, int index) {
    Guard g(m_lock);
    // Like a real drop-down list: an index outside the items selects nothing.
    comboSelection[id] = index >= 0 && index < comboItems.value(id).size() ? index : -1;
}
int RecordingPort::ComboSelection(int id) {
    Guard g(m_lock);
    // −1 for an id that never had items or a selection.
    return comboSelection.value(id, -1);
}
void RecordingPort::SetRecentEntries(int boxId, const QStringList& entries) {
    Guard g(m_lock);
    recent[boxId] = entries;
}
void RecordingPort::AddRecentEntry(int boxId, const QString& entry) {
    Guard g(m_lock);
    recent[boxId].append(entry);
}
MessageAnswer RecordingPort::MessageBox(const QString& text, const QString& caption, MessageButtons buttons) {
    Guard g(m_lock);
    // Each message is recorded and gets the same preset answer.
    messages.append({text, caption, buttons});
    return nextAnswer;
}
void RecordingPort::OpenAddress(const QString& address) {
    Guard g(m_lock);
    openedAddresses.append(address);
}
void RecordingPort::OpenFolder(const QString& path) {
    Guard g(m_lock);
    openedFolders.append(path);
}
void RecordingPort::ShowAlbum(int albumIndex) {
    Guard g(m_lock);
    shownAlbums.append(albumIndex);
}
QList<int> RecordingPort::SelectedAlbums() {
    Guard g(m_lock);
    return selected;
}
void RecordingPort::StartDownload() {
    Guard g(m_lock);
    ++downloadsStarted;
}
void RecordingPort::StartupDone() {
    Guard g(m_lock);
    ++startupDoneCount;
}
void RecordingPort::EndProgram(int code) {
    Guard g(m_lock);
    exitCode = code;
}
void RecordingPort::ResetAlbumGrid() {
    Guard g(m_lock);
    ++gridResets;
    shownAlbums.clear();
    // Forgets the shown albums, so a later select-all sees only albums shown after this reset, and
    // records control 1012 as unchecked.
    checked[1012] = false;
}
void RecordingPort::RefreshAlbumGrid() {
    Guard g(m_lock);
    ++gridRefreshes;
}
void RecordingPort::SelectAllAlbums() {
    Guard g(m_lock);
    ++selectAllCount;
    // Select-all ticks exactly the albums shown since the last reset, in the order they were
    // shown.
    selected = shownAlbums;
}

bool RecordingPort::RenderPage(const QString& address, QString& html, const std::function<bool()>& stopped) {
    {
        Guard g(m_lock);
        renderedAddresses << address;
    }
    // The address is recorded even when no page is rendered. The result is false when no renderer
    // is set or when the stop check is already true; in both cases render is not called.
    return render && !stopped() && render(address, html);
}
