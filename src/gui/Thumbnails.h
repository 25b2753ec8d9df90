// The thumbnail maker: an album's cover fetched into its cache file "tmp/%d.jpg" of the program
// directory, decoded, and scaled to 113 × 120 pixels (the aspect ratio is not kept). Any thread.
#pragma once

#include "http/URLSource2.h"

#include <QImage>
#include <QString>

#include <functional>

using CoverFetcher = std::function<bool(ST_HTTPREQUEST&, ST_HTTPRESPONSE&, int)>;

QString ThumbnailCachePath(const QString& programDir, int albumIndex);

// A null image when the cover cannot be fetched or decoded. The old cache file goes first, so a
// failed fetch never shows an earlier list's cover; the fetch writes a file of its own, which becomes
// the cache file only while stillCurrent() holds (a refill of an older list never writes the new
// list's files).
QImage MakeThumbnailImage(const QString& programDir, int albumIndex, const QString& coverAddress,
                          const std::function<bool()>& stillCurrent, const CoverFetcher& fetch = FetchUrl);
