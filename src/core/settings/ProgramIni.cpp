#include "ProgramIni.h"

#include "IniText.h"
#include "text/WholeFile.h"
#include "text/Translate.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <cerrno>
#include <sys/stat.h>

namespace {

const QString kFileName = QStringLiteral("vantrel.ini");
struct IniKey {
    QString section, name;
    QString path() const { return section + u'/' + name; } // as QSettings names it
};
const IniKey kPagePauseKey{QStringLiteral("Pages"), QStringLiteral("PauseSeconds")};
const IniKey kWindowGeometryKey{QStringLiteral("Window"), QStringLiteral("Geometry")};
const IniKey kLoginBrowserKey{QStringLiteral("LoginBrowser"), QStringLiteral("Geometry")};
const IniKey kLanguageKey{QStringLiteral("Interface"), QStringLiteral("Language")};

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

// A key's value, read only from a file that may be read whole (invalid when there is none).
QVariant IniValue(const QString& programDir, const IniKey& key) {
    const QString path = programDir + kFileName;
    if (IniFileAt(path) != IniFile::Usable)
        return QVariant();
    return QSettings(path, QSettings::IniFormat).value(key.path());
}

// Sets one key of vantrel.ini: the file's text with the key's line set, written whole by the
// program's writer (a link at the path is replaced, never followed; QSettings' writer would follow
// it). False when it cannot be written.
bool SetIniValue(const QString& programDir, const IniKey& key, const QByteArray& value) {
    const QString path = programDir + kFileName;
    const IniFile at = IniFileAt(path);
    if (at == IniFile::NotRegular)
        return false; // not ours to replace
    QByteArray text;
    QFile current(path);
    // A link is no file of ours; a damaged one is not carried over.
    if (at == IniFile::Usable && !QFileInfo(path).isSymLink() && current.open(QIODevice::ReadOnly))
        text = current.readAll();
    return WriteWholeFile(path, WithIniValue(text, key.section, key.name, value));
}

} // namespace

QString CheckProgramIni(const QString& programDir) {
    const QString path = programDir + kFileName;
    switch (IniFileAt(path)) {
    case IniFile::TooLarge: {
        const QString kept = KeepAside(path);
        if (kept.isEmpty())
            return Ui::tr("设置文件已损坏(过大)，已改用默认设置：") + path;
        return Ui::tr("设置文件已损坏(过大)，已改用默认设置。原文件已保存为：") + kept;
    }
    case IniFile::NotRegular:
        return Ui::tr("设置文件不是普通文件，已改用默认设置，设置不会保存：") + path;
    default:
        return QString();
    }
}

int ReadPagePause(const QString& programDir) {
    bool ok = false;
    const int seconds = IniValue(programDir, kPagePauseKey).toInt(&ok);
    return ok ? std::clamp(seconds, 0, kMostPagePauseSeconds) : 0;
}

bool WritePagePause(const QString& programDir, int seconds) {
    if (seconds < 0 || seconds > kMostPagePauseSeconds)
        return false;
    return SetIniValue(programDir, kPagePauseKey, QByteArray::number(seconds));
}

QSize ReadLoginBrowserSize(const QString& programDir) {
    const QSize size = IniValue(programDir, kLoginBrowserKey).toSize();
    return size.isValid() && size.width() < 100000 && size.height() < 100000 ? size : QSize();
}

void WriteLoginBrowserSize(const QString& programDir, const QSize& size) {
    SetIniValue(programDir, kLoginBrowserKey,
                "@Size(" + QByteArray::number(size.width()) + ' ' + QByteArray::number(size.height()) + ')');
}

QByteArray ReadWindowGeometry(const QString& programDir) {
    const QVariant saved = IniValue(programDir, kWindowGeometryKey);
    if (saved.typeId() == QMetaType::QByteArray)
        return saved.toByteArray(); // as QSettings wrote it before ("@ByteArray(…)")
    const auto decoded = QByteArray::fromBase64Encoding(saved.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

QString ReadLanguageSetting(const QString& programDir) {
    const QString language = IniValue(programDir, kLanguageKey).toString().trimmed().toLower();
    return language == u"zh" || language == u"en" ? language : QString();
}

bool WriteLanguageSetting(const QString& programDir, const QString& language) {
    if (!language.isEmpty() && language != u"zh" && language != u"en")
        return false;
    return SetIniValue(programDir, kLanguageKey, language.toLatin1());
}

void WriteWindowGeometry(const QString& programDir, const QByteArray& geometry) {
    SetIniValue(programDir, kWindowGeometryKey, geometry.toBase64()); // plain text in the ini
}
