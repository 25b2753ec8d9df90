#include "PartFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kPrefix = QStringLiteral(".vantrel-");
const QString kSuffix = QStringLiteral(".part");
constexpr int kRandomDigits = 12;

} // namespace

bool PartFile::Open(const QString& target, int mode) {
    Discard();
    m_target = QFile::encodeName(target);
    const QString folder = QFileInfo(target).path();
    for (int attempt = 0; attempt < 16; ++attempt) {
        QString random = QString::number(QRandomGenerator::global()->generate64(), 36).right(kRandomDigits);
        random = random.rightJustified(kRandomDigits, u'0');
        m_part = QFile::encodeName(folder + u'/' + kPrefix + random + kSuffix);
        m_fd = ::open(m_part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 0777);
        if (m_fd >= 0 || errno != EEXIST)
            break;
    }
    if (m_fd >= 0 && (mode & 0777) != 0666)
        ::fchmod(m_fd, mode_t(mode & 0777)); // exactly these bits, whatever the umask
    if (m_fd < 0)
        m_part.clear();
    m_size = 0;
    return m_fd >= 0;
}

bool PartFile::Write(const char* data, qint64 size) {
    if (m_fd < 0)
        return false;
    for (qint64 done = 0; done < size;) {
        const ssize_t n = ::write(m_fd, data + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false; // a full disk shows here
        done += n;
    }
    m_size += size;
    return true;
}

bool PartFile::Commit(bool sync) {
    if (m_fd < 0)
        return false;
    const bool synced = !sync || ::fsync(m_fd) == 0;
    const bool closed = ::close(m_fd) == 0 && synced;
    m_fd = -1;
    if (closed && std::rename(m_part.constData(), m_target.constData()) == 0) {
        m_part.clear();
        return true;
    }
    ::unlink(m_part.constData());
    m_part.clear();
    return false;
}

void PartFile::Discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_part.isEmpty()) {
        ::unlink(m_part.constData());
        m_part.clear();
    }
}

bool PartFile::IsPartName(const QString& fileName) {
    return fileName.size() == kPrefix.size() + kRandomDigits + kSuffix.size() && fileName.startsWith(kPrefix) &&
           fileName.endsWith(kSuffix);
}

void RemoveStalePartFiles(const QString& folder) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList({kPrefix + u'*' + kSuffix}, QDir::Files | QDir::Hidden | QDir::System)) {
        if (PartFile::IsPartName(name))
            QFile::remove(dir.filePath(name));
    }
}
