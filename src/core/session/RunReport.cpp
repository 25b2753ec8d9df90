#include "RunReport.h"

#include <QRandomGenerator>

void RunReport::Start(double pagePauseSeconds) {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_v = Values{};
    m_v.pause = pagePauseSeconds;
}

void RunReport::NetworkFailure(const QString& address) {
    const std::lock_guard<std::mutex> lock(m_lock);
    if (m_v.networkFailure.isEmpty())
        m_v.networkFailure = address;
}

void RunReport::Gone(const QString& address) {
    const std::lock_guard<std::mutex> lock(m_lock);
    if (!m_v.gone.contains(address))
        m_v.gone << address;
}

void RunReport::UnknownLayout() {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_v.layout = true;
}

void RunReport::TooLargePage(const QString& address) {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_v.tooLarge = address;
}

QString RunReport::TooLargePageAddress() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_v.tooLarge;
}

void RunReport::NotMarketplace(const QString& address) {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_v.notMarketplace << address;
}

bool RunReport::Blocked(BlockKind kind, const QString& where) {
    const std::lock_guard<std::mutex> lock(m_lock);
    ++m_v.blocks;
    const bool first = m_v.block == BlockKind::None;
    m_v.block = kind;
    m_v.blockAddress = where;
    return first;
}

void RunReport::EndByBlock() {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_v.endedByBlock = true;
}

void RunReport::SavePathFailed() {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_v.savePath = true;
}

bool RunReport::HadSavePathFailure() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_v.savePath;
}

void RunReport::PictureFailed(const QString& address, const QString& albumName) {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_v.failedPictures << address;
    if (!m_v.failedAlbums.contains(albumName))
        m_v.failedAlbums << albumName;
}

bool RunReport::PagesPaused() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_v.pause > 0 || m_v.blocks > 0;
}

double RunReport::NextPagePause() {
    const std::lock_guard<std::mutex> lock(m_lock);
    if (!m_v.pageFetched) {
        m_v.pageFetched = true;
        return 0;
    }
    double pause = m_v.pause;
    if (m_v.blocks > 0)
        pause = std::max(pause, 3.0) * double(1 << std::min(m_v.blocks - 1, 5));
    if (pause <= 0)
        return 0;
    return pause * (0.5 + QRandomGenerator::global()->generateDouble()); // as wget's --random-wait
}

BlockKind RunReport::Block() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_v.block;
}

QString RunReport::BlockAddress() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_v.blockAddress;
}

bool RunReport::EndedByBlock() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_v.endedByBlock;
}

bool RunReport::HadNetworkFailure() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return !m_v.networkFailure.isEmpty();
}

QString RunReport::NetworkFailureAddress() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_v.networkFailure;
}

QStringList RunReport::GoneItems() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_v.gone;
}

bool RunReport::HadUnknownLayout() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_v.layout;
}

QStringList RunReport::NotMarketplaceAddresses() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_v.notMarketplace;
}

QStringList RunReport::FailedPictures() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_v.failedPictures;
}

QStringList RunReport::AlbumsWithFailures() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_v.failedAlbums;
}
