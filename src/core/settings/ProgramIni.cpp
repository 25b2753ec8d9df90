#include "ProgramIni.h"

#include <QSettings>

namespace {

const QString kFileName = QStringLiteral("vantrel.ini");
const QString kPagePauseKey = QStringLiteral("Pages/PauseSeconds");

} // namespace

int ReadPagePause(const QString& programDir) {
    const QSettings ini(programDir + kFileName, QSettings::IniFormat);
    bool ok = false;
    const int seconds = ini.value(kPagePauseKey, 0).toInt(&ok);
    return ok ? std::clamp(seconds, 0, kMostPagePauseSeconds) : 0;
}

bool WritePagePause(const QString& programDir, int seconds) {
    if (seconds < 0 || seconds > kMostPagePauseSeconds)
        return false;
    QSettings ini(programDir + kFileName, QSettings::IniFormat);
    ini.setValue(kPagePauseKey, seconds);
    ini.sync();
    return ini.status() == QSettings::NoError;
}
