/*
 * File-system writes that never leave a torn file or replace what they must not. Whole writes go
 * through PartFile's Open, Write and Commit. Renames refuse to overwrite anything, a damaged file
 * is moved aside under a free name, and lstat checks look at a path without following links.
 * AppendToFile writes in place with O_APPEND.
 */
#include "WholeFile.h"
#include "PartFile.h"

#include <QDateTime>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>

namespace {

bool WriteThroughPart(const QString& path, const QByteArray& bytes, int mode, bool sync) {
    PartFile part;
    // A failed Open or Write skips Commit, and the PartFile destructor then discards the
    // temporary.
    return part.Open(path, mode) && part.Write(bytes.constData(), bytes.size()) && part.Commit(sync);
}

} // namespace

bool WriteWholeFile(const QString& path, const QByteArray& bytes, int mode) {
    // The sync flushes the bytes to disk before the rename makes them visible under the path.
    return WriteThroughPart(path, bytes, mode, true);
}

bool WriteNewFile(const QString& path, const QByteArray& bytes) {
    return WriteThroughPart(path, bytes, 0666, false);
}

bool RenameWithoutReplacing(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from), target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // Only EINVAL and ENOSYS fall back to a link; any other failure keeps its errno, which
    // KeepAside reads.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without RENAME_NOREPLACE: a hard link fails as well when the name is taken.
    return ::link(source.constData(), target.constData()) == 0 && ::unlink(source.constData()) == 0;
}

QString KeepAside(const QString& path) {
    // The first try is "<path>.bad-yyyyMMdd-hhmmss"; the following tries add "-1" up to "-99".
    const QString stem = path + QStringLiteral(".bad-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    for (int k = 0; k < 100; ++k) {
        const QString kept = k == 0 ? stem : stem + u'-' + QString::number(k);
        if (RenameWithoutReplacing(path, kept))
            return kept;
        // Only a taken name moves on to the next suffix; any other error gives up at once.
        if (errno != EEXIST)
            return QString();
    }
    return QString();
}

bool PathTaken(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

bool IsRealFolder(const QString& path) {
    QString folder = path;
    // Trailing slashes are stripped because lstat on "link/" would follow the link; a lone "/"
    // stays.
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    struct stat info {};
    return ::lstat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool AppendToFile(const QString& path, const QByteArray& bytes) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = true;
    // Short writes are continued and EINTR is retried; a zero or failed write stops with false.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += n;
    }
    // A failing close is reported even when every write succeeded.
    return ::close(fd) == 0 && ok;
}
