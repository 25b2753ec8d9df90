// Small real HEIC and AVIF pictures, made with libheif's encoders (x265, aom), for tests and
// market-sim.
#pragma once

#include <QByteArray>

enum class HeifSampleKind { Heic, Avif };

// A picture of width × height: a colour gradient, with a transparent left half when alpha is asked
// for. Empty when the encoder is missing. Made once per kind and size, then handed out again.
QByteArray HeifSample(HeifSampleKind kind, int width = 64, int height = 48, bool alpha = false);
