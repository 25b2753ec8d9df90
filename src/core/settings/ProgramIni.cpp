#include "ProgramIni.h"

#include "text/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>
#include <QDateTime>

#include <cerrno>
#include <sys/stat.h>

namespace {

const QString kFileName = QStringLiteral("vantrel.ini");
const QString kPagePauseKey = QStringLiteral("Pages/PauseSeconds");
const QString kWindowGeometryKey = QStringLiteral("Window/Geometry");
const QString kLoginBrowserKey = QStringLiteral("LoginBrowser/Geometry");

enum class IniFile { Missing, Usable, TooLarge, NotRegular };

// What is at the path, without opening it (a FIFO would block a read).
IniFile IniFileAt(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT ? IniFile::Missing : IniFile::NotRegular;
    if (!S_ISREG(info.st_mode))
        return IniFile::NotRegular;
    return info.st_size > kMostIniBytes ? IniFile::TooLarge : IniFile::Usable;
}

// The keys are read only from a file that may be read whole.
bool Readable(const QString& path) {
    return IniFileAt(path) == IniFile::Usable;
}

// Sets one key of vantrel.ini. QSettings writes through a link at its path, so it writes a copy of the
// file under a temporary name of the program's own making, and the program's writer puts that in
// place (a link at the path is replaced, never followed). False when it cannot be written.
bool SetIniValue(const QString& programDir, const QString& key, const QVariant& value) {
    const QString path = programDir + kFileName;
    const IniFile at = IniFileAt(path);
    if (at == IniFile::NotRegular)
        return false; // not ours to replace
    QTemporaryFile copy(programDir + QStringLiteral("vantrel.ini.XXXXXX"));
    if (!copy.open())
        return false;
    QFile current(path);
    // A link is no file of ours; a damaged one is not carried over.
    if (at == IniFile::Usable && !QFileInfo(path).isSymLink() && current.open(QIODevice::ReadOnly))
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

QString CheckProgramIni(const QString& programDir) {
    const QString path = programDir + kFileName;
    switch (IniFileAt(path)) {
    case IniFile::TooLarge: {
        const QString kept = path + QStringLiteral(".bad-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
        if (!RenameWithoutReplacing(path, kept))
            return QStringLiteral("设置文件已损坏(过大)，已改用默认设置：") + path;
        return QStringLiteral("设置文件已损坏(过大)，已改用默认设置。原文件已保存为：") + kept;
    }
    case IniFile::NotRegular:
        return QStringLiteral("设置文件不是普通文件，已改用默认设置，设置不会保存：") + path;
    default:
        return QString();
    }
}

int ReadPagePause(const QString& programDir) {
    if (!Readable(programDir + kFileName))
        return 0;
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

QSize ReadLoginBrowserSize(const QString& programDir) {
    if (!Readable(programDir + kFileName))
        return QSize();
    const QSettings ini(programDir + kFileName, QSettings::IniFormat);
    const QSize size = ini.value(kLoginBrowserKey).toSize();
    return size.isValid() && size.width() < 100000 && size.height() < 100000 ? size : QSize();
}

void WriteLoginBrowserSize(const QString& programDir, const QSize& size) {
    SetIniValue(programDir, kLoginBrowserKey, size);
}

QByteArray ReadWindowGeometry(const QString& programDir) {
    if (!Readable(programDir + kFileName))
        return QByteArray();
    const QSettings ini(programDir + kFileName, QSettings::IniFormat);
    return ini.value(kWindowGeometryKey).toByteArray();
}

void WriteWindowGeometry(const QString& programDir, const QByteArray& geometry) {
    SetIniValue(programDir, kWindowGeometryKey, geometry);
}
