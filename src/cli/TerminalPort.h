// The window port on a terminal: status texts and progress to standard error, message boxes as
// "message: TEXT", the address and save path boxes holding what the command line gave. On a terminal
// the progress is one live line redrawn in place (a download's meter once its pass has begun); else
// every status and progress text is a line of its own; quiet prints neither.
#pragma once

#include "session/DownloadTally.h"
#include "session/WindowPort.h"

#include <QMap>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

enum class Verbosity { Quiet, Lines, LiveLine };

// The text as one line of a terminal: tabs, line ends, escapes and the other control characters become
// blanks, so that no field makes a row or a line of its own or reaches the terminal as a command.
QString OneLine(QString text);

// LiveLine when standard error is a terminal, else Lines; Quiet when asked.
Verbosity VerbosityFor(bool quiet);

class TerminalPort : public WindowPort {
public:
    TerminalPort(const QString& address, const QString& savePath, Verbosity verbosity);
    ~TerminalPort() override;

    void SetControlText(int id, const QString& text) override;
    QString ControlText(int id) override;
    void EnableControl(int, bool) override {}
    void ShowControl(int, bool) override {}
    bool IsControlShown(int) override { return false; }
    void SetChecked(int, bool) override {}
    void SetComboItems(int, const QStringList&) override {}
    void SelectComboItem(int, int) override {}
    int ComboSelection(int) override { return -1; }
    void SetRecentEntries(int, const QStringList&) override {}
    void AddRecentEntry(int, const QString&) override {}
    MessageAnswer MessageBox(const QString& text, const QString& caption, MessageButtons buttons) override;
    void OpenAddress(const QString&) override {}
    void OpenFolder(const QString&) override {}
    void ShowAlbum(int) override {}
    bool SignInAfterBlock(BlockKind kind, const QString& message, const QString& address) override;
    QList<int> SelectedAlbums() override;
    void ResetAlbumGrid() override {}
    void RefreshAlbumGrid() override {}
    void SelectAllAlbums() override {}
    void StartDownload() override {}
    void StartupDone() override {}
    void EndProgram(int exitCode) override;

    // With --render the program has a browser engine on its main thread; without it none.
    using PageRendering = std::function<bool(const QString& address, QString& html, const std::function<bool()>& stopped)>;
    static void SetPageRendering(PageRendering rendering) { s_rendering = std::move(rendering); }
    bool CanRenderPages() override { return bool(s_rendering); }
    bool RenderPage(const QString& address, QString& html, const std::function<bool()>& stopped) override {
        return s_rendering && s_rendering(address, html, stopped);
    }

    void SetSelection(const QList<int>& albums);
    // From now on the live line is the download's meter, redrawn a few times a second.
    void StartMeter(std::function<DownloadTallySnapshot()> tally);
    // Stops the meter (drawing it a last time) and ends a live line that is still open.
    void FinishLine();
    // A line of its own on standard error unless quiet (above the live line).
    void Say(const QString& text);

private:
    void PrintLineLocked(const QString& text);
    void DrawLiveLineLocked();
    void MeterLoop();

    static inline PageRendering s_rendering;
    std::mutex m_lock;
    QMap<int, QString> m_texts;
    QList<int> m_selection;
    const Verbosity m_verbosity;
    bool m_lineOpen = false;
    std::function<DownloadTallySnapshot()> m_tally; // the current pass's count
    std::thread m_meter;
    std::condition_variable m_meterWake;
    bool m_meterStop = false;
};
