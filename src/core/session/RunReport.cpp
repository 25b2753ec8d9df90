/*
 * Collects what went wrong in a run for its summary: network and certificate failures, blocks,
 * vanished items, unknown layouts, oversized pages and save-path trouble. Every setter and getter
 * works under one mutex, and getters return copies. Most single values keep the first address
 * recorded, and most lists hold each entry once. Include merges an earlier report into this one by
 * the same rules, and this report's own values win.
 */
#include "RunReport.h"

namespace {

void AddOnce(QStringList& list, const QString& text) {
    if (!list.contains(text))
        list << text;
}

void AddEachOnce(QStringList& list, const QStringList& texts) {
    for (const QString& text : texts)
        AddOnce(list, text);
}

} // namespace

// The earlier report is copied under its own lock, which is released before this report's lock is
// taken. The two locks are therefore never held together, and including a report into itself does
// not deadlock.
void RunReport::Include(const RunReport& earlier) {
    Values e;
    {
        const std::lock_guard<std::mutex> lock(earlier.m_lock);
        e = earlier.m_v;
    }
    const std::lock_guard<std::mutex> lock(m_lock);
    m_v.reached = m_v.reached || e.reached;
    // The block and its address travel together; they come from the earlier report only when this
    // one has met no block.
    if (m_v.block == BlockKind::None) {
        m_v.block = e.block;
        m_v.blockAddress = e.blockAddress;
    }
    m_v.endedByBlock = m_v.endedByBlock || e.endedByBlock;
    // Single addresses are filled from the earlier report only where this one has none.
    if (m_v.networkFailure.isEmpty())
        m_v.networkFailure = e.networkFailure;
    if (m_v.certificateFailure.isEmpty())
        m_v.certificateFailure = e.certificateFailure;
    // Lists gain the earlier entries they lack, after their own entries.
    AddEachOnce(m_v.gone, e.gone);
    m_v.layout = m_v.layout || e.layout;
    if (m_v.tooLarge.isEmpty())
        m_v.tooLarge = e.tooLarge;
    AddEachOnce(m_v.notMarketplace, e.notMarketplace);
    AddEachOnce(m_v.failedPages, e.failedPages);
    // Failed pictures are joined with duplicates kept, the earlier report's entries first.
    m_v.failedPictures = e.failedPictures + m_v.failedPictures;
    AddEachOnce(m_v.failedAlbums, e.failedAlbums);
    m_v.savePath = m_v.savePath || e.savePath;
}

void RunReport::Reached() {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_v.reached = true;
}

void RunReport::NetworkFailure(const QString& address) {
    const std::lock_guard<std::mutex> lock(m_lock);
    // Only the first network failure's address is kept, but every failing address goes into
    // failedPages once.
    if (m_v.networkFailure.isEmpty())
        m_v.networkFailure = address;
    AddOnce(m_v.failedPages, address);
}

void RunReport::CertificateFailure(const QString& address) {
    // The lock is not held over this call because std::mutex is not recursive and NetworkFailure
    // takes it too.
    NetworkFailure(address);
    const std::lock_guard<std::mutex> lock(m_lock);
    if (m_v.certificateFailure.isEmpty())
        m_v.certificateFailure = address;
}

QString RunReport::CertificateFailureAddress() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_v.certificateFailure;
}

void RunReport::PageFailed(const QString& address) {
    const std::lock_guard<std::mutex> lock(m_lock);
    // A failed page still means the site answered.
    m_v.reached = true; // it answered
    AddOnce(m_v.failedPages, address);
}

void RunReport::AlbumIncomplete(const QString& albumName) {
    const std::lock_guard<std::mutex> lock(m_lock);
    AddOnce(m_v.failedAlbums, albumName);
}

bool RunReport::NothingReached() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    // True only when a network failure was recorded and nothing answered. A run with no failure at
    // all does not count as reaching nothing.
    return !m_v.networkFailure.isEmpty() && !m_v.reached;
}

QStringList RunReport::FailedPages() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_v.failedPages;
}

void RunReport::Gone(const QString& address) {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_v.reached = true;
    if (!m_v.gone.contains(address))
        m_v.gone << address;
}

void RunReport::UnknownLayout() {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_v.layout = true;
}

void RunReport::TooLargePage(const QString& address) {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_v.reached = true;
    // Unlike networkFailure, each later call replaces the address.
    m_v.tooLarge = address;
    AddOnce(m_v.failedPages, address);
}

QString RunReport::TooLargePageAddress() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_v.tooLarge;
}

void RunReport::NotMarketplace(const QString& address) {
    const std::lock_guard<std::mutex> lock(m_lock);
    // Entries are appended as they come, duplicates included.
    m_v.notMarketplace << address;
}

bool RunReport::Blocked(BlockKind kind, const QString& where) {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_v.reached = true;
    const bool first = m_v.block == BlockKind::None;
    // The latest block and address always replace the former ones. The result is true only for the
    // first block this report records.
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
    // A picture is listed every time it fails, while its album is named once.
    m_v.failedPictures << address;
    AddOnce(m_v.failedAlbums, albumName);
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
