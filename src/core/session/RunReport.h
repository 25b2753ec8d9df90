// What happened during one list fetch or one download pass, beyond its albums and pictures: the
// site's blocks, network failures, items that are gone, pages no reader knew, pictures that failed.
// The front ends read it at the end for their message and exit status. Any thread.
#pragma once

#include <QString>
#include <QStringList>

#include <mutex>

enum class BlockKind { None, SignIn, RobotCheck };

class RunReport {
public:
    // What an earlier run of the same command met (a download's list fetch): kept as this run's too.
    void Include(const RunReport& earlier);

    // A page or a picture answered: the site was reached.
    void Reached();
    // A page that could not be reached (no connection, a time-out): a failed page too.
    void NetworkFailure(const QString& address);
    // A page over https whose certificate did not verify: a network failure of its own kind.
    void CertificateFailure(const QString& address);
    QString CertificateFailureAddress() const;
    // A page an album needed that answered with an error status or past the cap.
    void PageFailed(const QString& address);
    // An album that missed a page or a picture: named at the end, not recorded.
    void AlbumIncomplete(const QString& albumName);
    void Gone(const QString& address);
    void UnknownLayout();
    void TooLargePage(const QString& address);
    void NotMarketplace(const QString& address);
    // The site asked to sign in or to pass a check; where: the page it sent. Returns whether this is
    // the first block of the run (the one the user is asked about).
    bool Blocked(BlockKind kind, const QString& where);
    // The user declined to sign in (or a front end cannot): the run ends with what it found.
    void EndByBlock();
    void PictureFailed(const QString& address, const QString& albumName);
    // The save path (or an album's folder below it) could not be made or written: its own outcome.
    void SavePathFailed();

    BlockKind Block() const;
    QString BlockAddress() const;
    bool EndedByBlock() const;
    bool HadNetworkFailure() const;
    // Every page failed for network reasons: nothing of the run could be reached.
    bool NothingReached() const;
    // The pages that failed (network, error status, past the cap), each once, in the order met.
    QStringList FailedPages() const;
    QString NetworkFailureAddress() const;
    QStringList GoneItems() const;
    bool HadUnknownLayout() const;
    QString TooLargePageAddress() const;
    QStringList NotMarketplaceAddresses() const;
    QStringList FailedPictures() const;
    QStringList AlbumsWithFailures() const;
    bool HadSavePathFailure() const;

private:
    // The values of one run, started afresh by Start.
    struct Values {
        bool reached = false;
        BlockKind block = BlockKind::None;
        QString blockAddress;
        bool endedByBlock = false;
        QString networkFailure; // the first address that could not be reached
        QString certificateFailure;
        QStringList gone;
        bool layout = false;
        QString tooLarge;
        QStringList notMarketplace;
        QStringList failedPages;
        QStringList failedPictures;
        QStringList failedAlbums;
        bool savePath = false;
    };
    mutable std::mutex m_lock;
    Values m_v;
};
