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
    // A new run: everything forgotten but the pause the user set.
    void Start(double pagePauseSeconds);

    void NetworkFailure(const QString& address);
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

    // The pause before the next page fetch: none before the run's first page; else the user's pause
    // spread by ±50 %, at least 3 s after a block and doubled with each further block. Seconds.
    double NextPagePause();
    // Whether pages are paused at all (the user's pause, or a block met): then they go one at a time.
    bool PagesPaused() const;

    BlockKind Block() const;
    QString BlockAddress() const;
    bool EndedByBlock() const;
    bool HadNetworkFailure() const;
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
        double pause = 0;
        int blocks = 0;
        bool pageFetched = false;
        BlockKind block = BlockKind::None;
        QString blockAddress;
        bool endedByBlock = false;
        QString networkFailure; // the first address that could not be reached
        QStringList gone;
        bool layout = false;
        QString tooLarge;
        QStringList notMarketplace;
        QStringList failedPictures;
        QStringList failedAlbums;
        bool savePath = false;
    };
    mutable std::mutex m_lock;
    Values m_v;
};
