#pragma once

#include "CommandLine.h"
#include "TerminalPort.h"

#include <QList>
#include <QString>

// "1,3,5-7" as album indices from 0 (rows count from 1); false for text that is no such list or
// names a row past the last.
bool ParseRows(const QString& rows, int albumCount, QList<int>* albums);

// vantrel-cli download ADDRESS... [--pick ROWS] [--save-path DIR] [--failed FILE]: the list fetch,
// the pass over the picked rows, a summary and the failed pictures at the end. Returns the exit status.
int RunDownloadCommand(const QString& programDir, const QString& addresses, const CommandLine& line, Verbosity verbosity);
