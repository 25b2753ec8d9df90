#include "ProgramIni.h"

#include <QSettings>

namespace {

const QString kFileName = QStringLiteral("vantrel.ini");
const QString kPagePauseKey = QStringLiteral("Pages/PauseSeconds");
const QString kWindowGeometryKey = QStringLiteral("Window/Geometry");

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

QByteArray ReadWindowGeometry(const QString& programDir) {
    const QSettings ini(programDir + kFileName, QSettings::IniFormat);
    return ini.value(kWindowGeometryKey).toByteArray();
}

void WriteWindowGeometry(const QString& programDir, const QByteArray& geometry) {
    QSettings ini(programDir + kFileName, QSettings::IniFormat);
    ini.setValue(kWindowGeometryKey, geometry);
    ini.sync();
}
