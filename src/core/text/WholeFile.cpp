#include "WholeFile.h"

#include <QFile>
#include <QSaveFile>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>

bool WriteWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // Unbuffered, so a full disk shows in the write itself: a buffered flush that fails inside
    // commit() is not reported there, and the short file would replace the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (file.write(bytes) != bytes.size() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool WriteFileAtOnce(const QString& path, const QByteArray& bytes) {
    static std::atomic<unsigned> counter{0};
    const QByteArray target = QFile::encodeName(path);
    const QByteArray part = target + '.' + QByteArray::number(qint64(::getpid())) + '-' +
                            QByteArray::number(++counter) + ".vantrel-part";
    const int fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool ok = true;
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false; // a full disk shows here
            break;
        }
        done += n;
    }
    ok = ::close(fd) == 0 && ok;
    if (ok && std::rename(part.constData(), target.constData()) == 0)
        return true;
    ::unlink(part.constData());
    return false;
}
