#pragma once

#include "CommandLine.h"
#include "TerminalPort.h"

#include <QString>

struct VantrelState;

// Sets up the engine's state for a command-line run in the program directory: settings, cookies,
// site, ready, the run's page pause; Ctrl-C (and SIGTERM) ask this state to stop from now on.
void PrepareCommandLineState(VantrelState& state, const QString& programDir, const CommandLine& line);

// Whether Ctrl-C (or SIGTERM) asked this run to stop.
bool StopSignalled();

// Runs the list fetch for the addresses as Get Albums would; true when it found albums.
bool FetchListForCommandLine(VantrelState& state, TerminalPort& port);

// vantrel-cli albums ADDRESS...: one line per album, "NNNN<TAB>name<TAB>address<TAB>cover<TAB>sales",
// or with --json one JSON object per album. Returns the exit status.
int RunAlbumsCommand(const QString& programDir, const QString& addresses, const CommandLine& line, Verbosity verbosity);
