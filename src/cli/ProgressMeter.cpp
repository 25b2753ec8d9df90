/*
 * Formats download progress from a DownloadTallySnapshot: a meter line shown during the pass and a
 * summary line at the end. Sizes are in binary units and durations are shown as minutes:seconds.
 */
#include "ProgressMeter.h"

#include <QStringList>

namespace {

// Truncates to whole seconds and never wraps minutes into hours: 125.9 s gives "2:05" and 3725 s
// gives "62:05".
QString Duration(double seconds) {
    const auto whole = qint64(seconds);
    const QString minutes = QString::number(whole / 60);
    const QString rest = QString::number(whole % 60).rightJustified(2, u'0');
    return minutes + u':' + rest;
}

QString Count(int n) {
    return QString::number(n);
}

} // namespace

// Divides by 1024 until under 1024 or at TiB. For example, 1536 gives "1.5 KiB" and 1023 gives
// "1023 B", with whole bytes truncated.
QString ByteSize(double bytes) {
    static const char* const units[] = {"B", "KiB", "MiB", "GiB", "TiB"};
    int unit = 0;
    while (bytes >= 1024 && unit < 4) {
        bytes /= 1024;
        ++unit;
    }
    return (unit == 0 ? QString::number(qint64(bytes)) : QString::number(bytes, 'f', 1)) + u' ' +
           QLatin1String(units[unit]);
}

QString MeterLine(const DownloadTallySnapshot& t) {
    // Average speed over the whole pass so far; it is zero until some time has passed.
    const double speed = t.seconds > 0 ? double(t.bytes) / t.seconds : 0;
    return QStringLiteral("album ") + Count(t.albumNumber) + u'/' + Count(t.albumsPicked) + QStringLiteral("  pictures ") +
           Count(t.albumFinished) + u'/' + Count(t.albumPictures) + QStringLiteral("  ") + ByteSize(double(t.bytes)) +
           QStringLiteral("  ") + ByteSize(speed) + QStringLiteral("/s  ") + Duration(t.seconds);
}

QString SummaryLine(const DownloadTallySnapshot& t, int picturesFound, const QString& ending) {
    // Only exactly one history album reads "album". The size-skipped count has no singular form.
    QString skipped = QStringLiteral("skipped ") + Count(t.historyAlbums) +
                      (t.historyAlbums == 1 ? QStringLiteral(" album") : QStringLiteral(" albums")) +
                      QStringLiteral(" downloaded before and ") + Count(t.sizeSkipped) +
                      QStringLiteral(" outside the size limits");
    // Albums complete of those picked; the others failed (a page or a picture missing) or stopped.
    QStringList notComplete;
    if (t.albumsFailed > 0)
        notComplete << Count(t.albumsFailed) + QStringLiteral(" failed");
    if (t.albumsStopped > 0)
        notComplete << Count(t.albumsStopped) + QStringLiteral(" stopped");
    // For example, 3 done of 5 picked with one failed and one stopped gives "3/5 (1 failed, 1
    // stopped)"; the brackets appear only when something is listed.
    const QString albums = Count(t.albumsDone) + u'/' + Count(t.albumsPicked) +
                           (notComplete.isEmpty() ? QString() : QStringLiteral(" (") + notComplete.join(QStringLiteral(", ")) + u')');
    // The ending word leads, as in "done: albums 3/5, …". Bytes are given both exactly and in
    // units.
    return ending + QStringLiteral(": albums ") + albums +
           QStringLiteral(", pictures ") + Count(picturesFound) + QStringLiteral(" found, ") + Count(t.saved) +
           QStringLiteral(" saved (") + QString::number(t.bytes) + QStringLiteral(" bytes, ") +
           ByteSize(double(t.bytes)) + QStringLiteral("), ") + skipped + QStringLiteral(", ") + Count(t.failed) +
           QStringLiteral(" failed, ") + QString::number(t.seconds, 'f', 2) + QStringLiteral(" s");
}
