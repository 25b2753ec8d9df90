#include "WholeFile.h"
#include "PartFile.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>

namespace {

bool WriteThroughPart(const QString& path, const QByteArray& bytes, int mode, bool sync) {
    PartFile part;
    return part.Open(path, mode) && part.Write(bytes.constData(), bytes.size()) && part.Commit(sync);
}

} // namespace

bool WriteWholeFile(const QString& path, const QByteArray& bytes, int mode) {
    return WriteThroughPart(path, bytes, mode, true);
}

bool WriteNewFile(const QString& path, const QByteArray& bytes) {
    return WriteThroughPart(path, bytes, 0666, false);
}

bool AppendToFile(const QString& path, const QByteArray& bytes) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = true;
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
    return ::close(fd) == 0 && ok;
}
