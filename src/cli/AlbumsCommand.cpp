/*
 * Runs the albums command. It prepares an engine state for a command-line run, fetches the album
 * list through a terminal port as the Get Albums button does, prints one line per album
 * (tab-separated or JSON), then reports the end notes and returns an exit status.
 * PrepareCommandLineState must run first: it points g_stoppable at the state and installs the
 * SIGINT and SIGTERM handler. RunAlbumsCommand clears the pointer again before returning. The
 * handler and StopSignalled share g_stopSignals, so the exit status can tell that a run was
 * stopped.
 */
#include "AlbumsCommand.h"

#include "commands/GetAlbums.h"
#include "commands/RunMessages.h"
#include "http/CookieJar.h"
#include "session/VantrelState.h"
#include "settings/ProgramIni.h"
#include "sites/SiteTable.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <atomic>
#include <csignal>
#include <cstdlib>

namespace {

// The state a signal should stop. It is atomic so the handler reads a whole pointer; it is set by
// PrepareCommandLineState and cleared at the end of RunAlbumsCommand.
std::atomic<VantrelState*> g_stoppable{nullptr};
// How many stop signals have arrived; any count above zero means a stop was asked.
std::atomic<int> g_stopSignals{0};

// Ctrl-C asks for a stop as the buttons do; a second one ends at once.
void OnStopSignal(int) {
    // fetch_add returns the count before this signal, so the first signal sees 0 and goes on,
    // while the second sees 1 and exits at once.
    if (g_stopSignals.fetch_add(1) > 0)
        std::_Exit(kExitStopped);
    VantrelState* state = g_stoppable.load();
    // With no state to stop (before preparation or after the command cleared the pointer), the
    // process exits immediately.
    if (!state)
        std::_Exit(kExitStopped);
    // Only a list fetch that is still running (value 1) is moved to 2 and has its pacer stopped;
    // compare_exchange leaves any other value untouched.
    uint8_t running = 1;
    if (state->ListFetchState.compare_exchange_strong(running, 2))
        state->Pacer.Stop();
    if (state->DownloadState.load() != 0)
        StopDownload(*state);
}

// What loading the settings found (a damaged or refused file), told once as a message is.
void SayProgramNotes(VantrelState& state) {
    // Both notes are gathered each time; an empty one prints nothing.
    for (const QString& note : {state.Settings.TakeNote(), CheckProgramIni(state.ProgramDir)}) {
        if (!note.isEmpty())
            QTextStream(stderr) << "message: " << note << Qt::endl;
    }
}

} // namespace

bool StopSignalled() {
    return g_stopSignals.load() > 0;
}

void PrepareCommandLineState(VantrelState& state, const QString& programDir, const CommandLine& line) {
    if (!line.wait.isEmpty())
        state.PagePauseOverride = line.wait.toInt();
    // The pointer is set before the handlers are installed, so a signal arriving right after
    // installation already finds the state.
    g_stoppable = &state;
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    state.ProgramDir = programDir;
    state.Settings.SetPath(programDir + QStringLiteral("soft.dat"));
    state.Settings.Load();
    SayProgramNotes(state);
    LoadCookieJar(programDir);
    state.SiteNumber = kMarketplaceSite;
    state.Ready = 1;
}

bool FetchListForCommandLine(VantrelState& state, TerminalPort& port) {
    // As the Get Albums button does it, without a thread of its own.
    state.Albums.EmptyAlbums();
    // Marking the fetch as running (1) is what lets OnStopSignal's compare-exchange turn it to 2
    // on Ctrl-C.
    state.ListFetchState = 1;
    state.ListPageKind = -1;
    FetchAlbumList(state, port);
    port.FinishLine();
    // The result only says whether any album was listed; errors met on the way stay in
    // state.Report for the exit status.
    return !state.Albums.isEmpty();
}

namespace {

QString AlbumJson(int row, const ST_PERLISTRECORD& album) {
    const QJsonObject object{{QStringLiteral("index"), row},
                             {QStringLiteral("name"), album.strName},
                             {QStringLiteral("address"), album.strAddress},
                             {QStringLiteral("cover"), album.strCoverAddress},
                             {QStringLiteral("sales"), album.nSales}};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

int RunAlbumsCommand(const QString& programDir, const QString& address, const CommandLine& line, Verbosity verbosity) {
    const bool json = line.json;
    VantrelState state;
    PrepareCommandLineState(state, programDir, line);
    TerminalPort port(address, programDir, verbosity);
    const bool found = FetchListForCommandLine(state, port);
    QTextStream out(stdout);
    int row = 0;
    // Rows count from 1 and print as four digits, so the third album is 0003; these are the row
    // numbers that download --pick takes.
    for (const ST_PERLISTRECORD& album : state.Albums.snapshot()) {
        ++row;
        if (json)
            out << AlbumJson(row, album) << '\n';
        else
            out << QString::asprintf("%04d", row) << '\t' << OneLine(album.strName) << '\t' << OneLine(album.strAddress)
                << '\t' << OneLine(album.strCoverAddress) << '\t' << album.nSales << '\n';
    }
    out.flush();
    for (const QString& note : EndNotes(*state.Report))
        port.Say(note);
    // Cleared before the state goes away, so a signal from here on exits at once instead of
    // reaching a destroyed state.
    g_stoppable = nullptr;
    return ExitStatusOf(*state.Report, found, 0, StopSignalled());
}
