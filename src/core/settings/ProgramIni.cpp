#include "ProgramIni.h"

#include "text/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>

namespace {

const QString kFileName = QStringLiteral("vantrel.ini");
const QString kPagePauseKey = QStringLiteral("Pages/PauseSeconds");
const QString kWindowGeometryKey = QStringLiteral("Window/Geometry");

// Sets one key of vantrel.ini. QSettings writes through a link at its path, so it writes a copy of the
// file under a temporary name of the program's own making, and the program's writer puts that in
// place (a link at the path is replaced, never followed). False when it cannot be written.
bool SetIniValue(const QString& programDir, const QString& key, const QVariant& value) {
    const QString path = programDir + kFileName;
    QTemporaryFile copy(programDir + QStringLiteral("vantrel.ini.XXXXXX"));
    if (!copy.open())
        return false;
    QFile current(path);
    if (!QFileInfo(path).isSymLink() && current.open(QIODevice::ReadOnly)) // a link is no file of ours
        copy.write(current.readAll());
    copy.close();
    QSettings ini(copy.fileName(), QSettings::IniFormat);
    ini.setValue(key, value);
    ini.sync();
    if (ini.status() == QSettings::AccessError) // a damaged file is written anew, with this key
        return false;
    QFile written(copy.fileName());
    return written.open(QIODevice::ReadOnly) && WriteWholeFile(path, written.readAll());
}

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
    return SetIniValue(programDir, kPagePauseKey, seconds);
}

QByteArray ReadWindowGeometry(const QString& programDir) {
    const QSettings ini(programDir + kFileName, QSettings::IniFormat);
    return ini.value(kWindowGeometryKey).toByteArray();
}

void WriteWindowGeometry(const QString& programDir, const QByteArray& geometry) {
    SetIniValue(programDir, kWindowGeometryKey, geometry);
}
