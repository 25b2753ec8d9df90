#pragma once

#include "TerminalPort.h"

#include <QString>

struct VantrelState;

// Sets up the engine's state for a command-line run in the program directory: settings, cookies,
// site, ready.
void PrepareCommandLineState(VantrelState& state, const QString& programDir);

// Runs the list fetch for the address as Get Albums would; true when it found albums.
bool FetchListForCommandLine(VantrelState& state, TerminalPort& port);

// vantrel-cli albums ADDRESS: one line per album, "NNNN<TAB>name<TAB>address<TAB>cover<TAB>sales",
// or with json one JSON object per album.
int RunAlbumsCommand(const QString& programDir, const QString& address, bool json, Verbosity verbosity);
