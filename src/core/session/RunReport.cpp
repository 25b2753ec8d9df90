#include "RunReport.h"

#include <QRandomGenerator>

void RunReport::Start(double pagePauseSeconds) {
    const std::lock_guard<std::mutex> lock(m_lock);
    *this = RunReport{};
    m_pause = pagePauseSeconds;
}

// Copying a report copies its values under a new, free lock.
RunReport& RunReport::operator=(const RunReport& other) {
    m_pause = other.m_pause;
    m_blocks = other.m_blocks;
    m_pageFetched = other.m_pageFetched;
    m_block = other.m_block;
    m_blockAddress = other.m_blockAddress;
    m_endedByBlock = other.m_endedByBlock;
    m_networkFailure = other.m_networkFailure;
    m_network = other.m_network;
    m_gone = other.m_gone;
    m_layout = other.m_layout;
    m_tooLarge = other.m_tooLarge;
    m_notMarketplace = other.m_notMarketplace;
    m_failedPictures = other.m_failedPictures;
    m_failedAlbums = other.m_failedAlbums;
    return *this;
}

void RunReport::NetworkFailure(const QString& address) {
    const std::lock_guard<std::mutex> lock(m_lock);
    if (!m_network)
        m_networkFailure = address;
    m_network = true;
}

void RunReport::Gone(const QString& address) {
    const std::lock_guard<std::mutex> lock(m_lock);
    if (!m_gone.contains(address))
        m_gone << address;
}

void RunReport::UnknownLayout() {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_layout = true;
}

void RunReport::TooLargePage(const QString& address) {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_tooLarge = address;
}

QString RunReport::TooLargePageAddress() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_tooLarge;
}

void RunReport::NotMarketplace(const QString& address) {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_notMarketplace << address;
}

bool RunReport::Blocked(BlockKind kind, const QString& where) {
    const std::lock_guard<std::mutex> lock(m_lock);
    ++m_blocks;
    const bool first = m_block == BlockKind::None;
    m_block = kind;
    m_blockAddress = where;
    return first;
}

void RunReport::EndByBlock() {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_endedByBlock = true;
}

void RunReport::PictureFailed(const QString& address, const QString& albumName) {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_failedPictures << address;
    if (!m_failedAlbums.contains(albumName))
        m_failedAlbums << albumName;
}

double RunReport::NextPagePause() {
    const std::lock_guard<std::mutex> lock(m_lock);
    if (!m_pageFetched) {
        m_pageFetched = true;
        return 0;
    }
    double pause = m_pause;
    if (m_blocks > 0)
        pause = std::max(pause, 3.0) * double(1 << std::min(m_blocks - 1, 5));
    if (pause <= 0)
        return 0;
    return pause * (0.5 + QRandomGenerator::global()->generateDouble()); // as wget's --random-wait
}

BlockKind RunReport::Block() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_block;
}

QString RunReport::BlockAddress() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_blockAddress;
}

bool RunReport::EndedByBlock() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_endedByBlock;
}

bool RunReport::HadNetworkFailure() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_network;
}

QString RunReport::NetworkFailureAddress() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_networkFailure;
}

QStringList RunReport::GoneItems() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_gone;
}

bool RunReport::HadUnknownLayout() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_layout;
}

QStringList RunReport::NotMarketplaceAddresses() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_notMarketplace;
}

QStringList RunReport::FailedPictures() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_failedPictures;
}

QStringList RunReport::AlbumsWithFailures() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_failedAlbums;
}
