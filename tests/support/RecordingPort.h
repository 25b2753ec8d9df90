// A window port that records what the engine did to the window, for tests without a screen.
#pragma once

#include "session/WindowPort.h"

#include <QMap>
#include <QSet>

#include <functional>
#include <mutex>

class RecordingPort : public WindowPort {
public:
    struct Message {
        QString text;
        QString caption;
        MessageButtons buttons;
    };

    void SetControlText(int id, const QString& text) override;
    QString ControlText(int id) override;
    void EnableControl(int id, bool enabled) override;
    void ShowControl(int id, bool shown) override;
    bool IsControlShown(int id) override;
    void SetChecked(int id, bool checked) override;
    void SetComboItems(int id, const QStringList& items) override;
    void SelectComboItem(int id, int index) override;
    int ComboSelection(int id) override;
    void SetRecentEntries(int boxId, const QStringList& entries) override;
    void AddRecentEntry(int boxId, const QString& entry) override;
    MessageAnswer MessageBox(const QString& text, const QString& caption, MessageButtons buttons) override;
    void OpenAddress(const QString& address) override;
    void OpenFolder(const QString& path) override;
    void ShowAlbum(int albumIndex) override;
    QList<int> SelectedAlbums() override;
    void ResetAlbumGrid() override;
    void RefreshAlbumGrid() override;
    void SelectAllAlbums() override;
    void StartDownload() override;
    void StartupDone() override;
    void EndProgram(int exitCode) override;
    bool SignInAfterBlock(BlockKind, const QString& message, const QString& address) override {
        return signIn && signIn(message, address);
    }
    bool CanRenderPages() override { return bool(render); }
    bool RenderPage(const QString& address, QString& html, const std::function<bool()>& stopped) override;

    // What the tests read and arrange; guard with lock() when threads are still running.
    std::mutex& lock() { return m_lock; }
    QMap<int, QString> texts;
    QSet<int> disabled;
    QSet<int> hidden;
    QMap<int, bool> checked;
    QMap<int, QStringList> comboItems;
    QMap<int, int> comboSelection;
    QMap<int, QStringList> recent;
    QList<Message> messages;
    MessageAnswer nextAnswer = MessageAnswer::Ok;
    // A browser engine stand-in: the rendered document of an address (none when unset).
    std::function<bool(const QString& address, QString& html)> render;
    // The user's answer to a block: open the login browser on the address and sign in (true).
    std::function<bool(const QString& message, const QString& address)> signIn;
    QStringList renderedAddresses;
    // Called after each text is set, on the setting thread, without the lock: a test acts at that moment.
    std::function<void(int id, const QString& text)> onText;
    QStringList openedAddresses;
    QStringList openedFolders;
    QList<int> shownAlbums;
    QList<int> selected;
    int gridResets = 0;
    int gridRefreshes = 0;
    int selectAllCount = 0;
    int downloadsStarted = 0;
    int startupDoneCount = 0;
    int exitCode = -1;

private:
    std::mutex m_lock;
};
