#include "DownProc.h"

#include "session/WindowPort.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder with the system's reason on a line of its own ("Permission denied", "Not a directory").
void SayWhy(WindowPort& port, const QString& folder, int error) {
    port.MessageBox(folder + u'\n' + QString::fromLocal8Bit(std::strerror(error)), QString(), MessageButtons::Ok);
}

} // namespace

bool CreateFolderTree(QString& path, WindowPort& port) {
    path = path.trimmed();
    if (!path.endsWith(u'/'))
        path += u'/';
    // Each level from the top: an existing file or folder of that name is taken as it is.
    for (qsizetype slash = path.indexOf(u'/', 1); slash > 0; slash = path.indexOf(u'/', slash + 1)) {
        const QString level = path.left(slash);
        if (QFileInfo::exists(level))
            continue;
        if (::mkdir(QFile::encodeName(level).constData(), 0777) == 0 || errno == EEXIST)
            continue;
        SayWhy(port, level, errno);
        return false;
    }
    // Made, but the pictures must be written there too.
    const QByteArray folder = QFile::encodeName(path);
    struct stat info {};
    if (::stat(folder.constData(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        SayWhy(port, path, ENOTDIR);
        return false;
    }
    if (::access(folder.constData(), W_OK | X_OK) != 0) {
        SayWhy(port, path, errno);
        return false;
    }
    return true;
}
