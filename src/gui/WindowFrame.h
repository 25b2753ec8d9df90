#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

// The title bar and borders a window manager puts around a top-level window. Known only once the
// window is shown, so sizes chosen before that leave room for a usual frame.
inline QMargins EstimatedWindowFrame() {
    return QMargins(8, 32, 8, 8);
}

// The largest client size whose framed window fits in `share` of the available area.
inline QSize MostClientSize(const QRect& available, double share = 1.0) {
    const QMargins frame = EstimatedWindowFrame();
    return QSize(int(available.width() * share) - frame.left() - frame.right(),
                 int(available.height() * share) - frame.top() - frame.bottom());
}
