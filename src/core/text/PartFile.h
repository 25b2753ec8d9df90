// A file written piece by piece in its target's folder and given the target's name only once complete,
// so that a failure or a crash never leaves a half-written file under the target's name: an unnamed
// file linked at the target where the file system allows, else a file under a short temporary name
// renamed to the target. Memory stays one piece whatever the file's size. One thread at a time.
#pragma once

#include <QByteArray>
#include <QString>

class PartFile {
public:
    PartFile() = default;
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;
    ~PartFile() { Discard(); }

    // Creates the temporary file (never through a link, never over a file that is there) with the
    // permission bits given, whatever the umask.
    bool Open(const QString& target, int mode = 0666);
    bool IsOpen() const { return m_fd >= 0; }
    // False when the disk took less than the whole piece.
    bool Write(const char* data, qint64 size);
    qint64 Size() const { return m_size; }
    // Closes and renames it to the target, replacing what was there (a link is replaced, not
    // followed). With sync, the bytes reach the disk before the rename.
    bool Commit(bool sync = false);
    // Closes and removes it.
    void Discard();

    // Whether a file name is one of these temporary names (they are short and of a fixed length).
    static bool IsPartName(const QString& fileName);

private:
    // Links the unnamed file at the target, or at a temporary name (m_part) when the target is there.
    bool NameUnnamed();

    int m_fd = -1;
    QString m_folder;
    QByteArray m_part; // the temporary name, when the file has one
    QByteArray m_target;
    qint64 m_size = 0;
};

// Removes the temporary files a killed run left in the folder.
void RemoveStalePartFiles(const QString& folder);
