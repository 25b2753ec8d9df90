#include "TerminalPort.h"

#include "commands/RunMessages.h"

#include "ProgressMeter.h"
#include "session/ControlIds.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// Standard error takes each piece at once (it is unbuffered): one write a line, in the UTF-8 of the
// terminal.
void Put(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

constexpr char kRedrawLine[] = "\r\x1b[K"; // back to the line's start, and clear it

} // namespace

Verbosity VerbosityFor(bool quiet) {
    if (quiet)
        return Verbosity::Quiet;
    return isatty(STDERR_FILENO) ? Verbosity::LiveLine : Verbosity::Lines;
}

TerminalPort::TerminalPort(const QString& address, const QString& savePath, Verbosity verbosity)
    : m_verbosity(verbosity) {
    m_texts[ctl::AddressBox] = address;
    m_texts[ctl::SavePathBox] = savePath;
}

TerminalPort::~TerminalPort() {
    FinishLine();
}

void TerminalPort::SetControlText(int id, const QString& text) {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_texts[id] = text;
    if (id != ctl::StatusLine && id != ctl::ProgressLine)
        return;
    if (id == ctl::ProgressLine && m_verbosity == Verbosity::LiveLine) {
        if (!m_tally) // else the meter draws the line on its own beat
            DrawLiveLineLocked();
        return;
    }
    if (!text.isEmpty() && m_verbosity != Verbosity::Quiet)
        PrintLineLocked(text);
}

QString OneLine(QString text) {
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u <= 0x9F))
            c = u' ';
    }
    return text;
}

void TerminalPort::PrintLineLocked(const QString& text) {
    Put((m_lineOpen ? QLatin1String(kRedrawLine) : QLatin1String()) + OneLine(text) + u'\n');
    m_lineOpen = false;
    if (m_verbosity == Verbosity::LiveLine)
        DrawLiveLineLocked(); // back below the new line
}

void TerminalPort::DrawLiveLineLocked() {
    QString line = m_texts.value(ctl::ProgressLine);
    if (m_tally) {
        const DownloadTallySnapshot tally = m_tally();
        if (tally.albumNumber > 0) // the pass has begun
            line = MeterLine(tally);
    }
    if (line.isEmpty() && !m_lineOpen)
        return;
    Put(QLatin1String(kRedrawLine) + OneLine(line)); // one line, rewritten in place
    m_lineOpen = !line.isEmpty();
}

void TerminalPort::Say(const QString& text) {
    const std::lock_guard<std::mutex> lock(m_lock);
    if (m_verbosity != Verbosity::Quiet)
        PrintLineLocked(text);
}

QString TerminalPort::ControlText(int id) {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_texts.value(id);
}

MessageAnswer TerminalPort::MessageBox(const QString& text, const QString&, MessageButtons buttons) {
    // A message box is the program's error or question: shown even when quiet.
    const std::lock_guard<std::mutex> lock(m_lock);
    PrintLineLocked(QStringLiteral("message: ") + text);
    return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
}

bool TerminalPort::SignInAfterBlock(BlockKind kind, const QString&, const QString& address) {
    // No login browser here: the user is told where to go in the window program's.
    MessageBox(BlockedElsewhereMessage(kind == BlockKind::SignIn, address), QString(), MessageButtons::Ok);
    return false;
}

QList<int> TerminalPort::SelectedAlbums() {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_selection;
}

void TerminalPort::SetSelection(const QList<int>& albums) {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_selection = albums;
}

void TerminalPort::StartMeter(std::function<DownloadTallySnapshot()> tally) {
    if (m_verbosity != Verbosity::LiveLine)
        return;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_tally = std::move(tally);
        m_meterStop = false;
    }
    try {
        m_meter = std::thread([this] { MeterLoop(); });
    } catch (const std::system_error&) {
        // no live meter: the line is drawn at each status text instead
    }
}

void TerminalPort::MeterLoop() {
    std::unique_lock<std::mutex> lock(m_lock);
    while (!m_meterStop) {
        DrawLiveLineLocked();
        m_meterWake.wait_for(lock, std::chrono::milliseconds(250));
    }
}

void TerminalPort::FinishLine() {
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_meterStop = true;
    }
    m_meterWake.notify_all();
    if (m_meter.joinable())
        m_meter.join();
    const std::lock_guard<std::mutex> lock(m_lock);
    if (m_tally && m_verbosity == Verbosity::LiveLine)
        DrawLiveLineLocked(); // the final count
    m_tally = nullptr;
    if (m_lineOpen)
        Put(QStringLiteral("\n"));
    m_lineOpen = false;
}

void TerminalPort::EndProgram(int exitCode) {
    FinishLine();
    std::_Exit(exitCode);
}
