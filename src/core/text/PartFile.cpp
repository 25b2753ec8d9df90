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

// Whether an unnamed file can be given its name: through its /proc/self/fd entry.
bool CanNameUnnamedFiles() {
    static const bool can = ::access("/proc/self/fd", X_OK) == 0;
    return can;
}

QByteArray RandomPartPath(const QString& folder) {
    QString random = QString::number(QRandomGenerator::global()->generate64(), 36).right(kRandomDigits);
    random = random.rightJustified(kRandomDigits, u'0');
    return QFile::encodeName(folder + u'/' + kPrefix + random + kSuffix);
}

} // namespace

bool PartFile::Open(const QString& target, int mode) {
    Discard();
    m_target = QFile::encodeName(target);
    m_folder = QFileInfo(target).path();
    m_size = 0;
    // An unnamed file in the target's folder, where the file system has them: a failure or a kill
    // leaves nothing of it, and it takes no name in the folder until it is whole.
    if (CanNameUnnamedFiles())
        m_fd = ::open(QFile::encodeName(m_folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode & 0777);
    for (int attempt = 0; m_fd < 0 && attempt < 16; ++attempt) {
        m_part = RandomPartPath(m_folder);
        m_fd = ::open(m_part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 0777);
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        m_part.clear();
        return false;
    }
    if ((mode & 0777) != 0666)
        ::fchmod(m_fd, mode_t(mode & 0777)); // exactly these bits, whatever the umask
    return true;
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

bool PartFile::NameUnnamed() {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
    if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, m_target.constData(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno != EEXIST)
        return false;
    // The target is there (or a link by its name): a temporary name first, renamed over it.
    for (int attempt = 0; attempt < 16; ++attempt) {
        m_part = RandomPartPath(m_folder);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, m_part.constData(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    m_part.clear();
    return false;
}

bool PartFile::Commit(bool sync) {
    if (m_fd < 0)
        return false;
    bool committed = !sync || ::fsync(m_fd) == 0;
    if (committed && m_part.isEmpty())
        committed = NameUnnamed();
    committed = ::close(m_fd) == 0 && committed;
    m_fd = -1;
    if (committed && !m_part.isEmpty())
        committed = std::rename(m_part.constData(), m_target.constData()) == 0;
    if (!committed && !m_part.isEmpty())
        ::unlink(m_part.constData());
    m_part.clear();
    return committed;
}

void PartFile::Discard() {
    if (m_fd >= 0) {
        ::close(m_fd); // an unnamed file goes with it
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
