// The download's live line on a terminal and its closing summary, both made from the pass's tally.
#pragma once

#include "session/DownloadTally.h"

#include <QString>

// "album 2/5  pictures 34/120  12.3 MiB  4.1 MiB/s  0:03"
QString MeterLine(const DownloadTallySnapshot& tally);

// "done: albums 3/4 (1 failed), pictures 43 found, 40 saved (5452595 bytes, 5.2 MiB), skipped 1 downloaded
// before and 2 outside the size limits, 1 failed, 1.8 s"
// The run's end: "done", "stopped" (the user's stop) or "blocked" (the site's), then the counts.
QString SummaryLine(const DownloadTallySnapshot& tally, int picturesFound, const QString& ending = QStringLiteral("done"));

// 1536 -> "1.5 KiB"
QString ByteSize(double bytes);
