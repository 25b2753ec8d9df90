/*
 * Gates a run's page fetches. Workers call TakeTurn before a page and EndTurn after it. Every
 * change to the shared state under m_lock wakes the waiters through m_changed. MayGoLocked decides
 * from rank order, the paused state, collecting and m_active, and BlockMet and EndTurn move
 * m_nextStart later.
 */
#include "RunPacer.h"

#include <QRandomGenerator>

#include <algorithm>

void RunPacer::Begin(double pauseSeconds, bool stopped) {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_stop = stopped;
    m_pause = pauseSeconds;
    m_blocks = 0;
    m_collecting = false;
    // The zero time point lets the first page of a paused run start at once.
    m_nextStart = Clock::time_point{};
    m_active = 0;
    m_waiting.clear();
}

void RunPacer::BlockMet() {
    const std::lock_guard<std::mutex> lock(m_lock);
    ++m_blocks;
    // The page after a block waits its longer pause.
    m_nextStart = std::max(m_nextStart, Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                           std::chrono::duration<double>(PauseAfterPageLocked())));
    m_changed.notify_all();
}

bool RunPacer::PagesPaused() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return PausedLocked();
}

double RunPacer::PauseAfterPage() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return PauseAfterPageLocked();
}

double RunPacer::PauseAfterPageLocked() const {
    double pause = m_pause;
    // For example, a user pause of 0 with 2 blocks gives 3 × 2 = 6 s. The factor doubles with each
    // further block and stops at 32 from the sixth block on.
    if (m_blocks > 0)
        pause = std::max(pause, 3.0) * double(1 << std::min(m_blocks - 1, 5));
    // With no user pause and no block there is no pause and no spread.
    if (pause <= 0)
        return 0;
    // generateDouble is in [0, 1), so the pause is spread to between 0.5 and 1.5 times; 6 s
    // becomes 3 to 9 s.
    return pause * (0.5 + QRandomGenerator::global()->generateDouble());
}

void RunPacer::SetCollecting(bool collecting) {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_collecting = collecting;
    m_changed.notify_all();
}

bool RunPacer::MayGoLocked(const std::pair<int, uint64_t>& ticket, Clock::time_point now) const {
    // Only the head of the ordered set may go, which is the lowest rank and then the earliest
    // ticket. kCurrentAlbum, at -1, sorts before every album index.
    if (m_waiting.empty() || *m_waiting.begin() != ticket)
        return false; // a page of a lower rank, or one that came before, goes first
    if (!PausedLocked())
        return m_active < kPagesAtOnce;
    // While paused, read-ahead pages wait as long as the album being collected is fetching.
    if (ticket.first != kCurrentAlbum && m_collecting)
        return false;
    return m_active == 0 && now >= m_nextStart;
}

bool RunPacer::TakeTurn(int rank) {
    std::unique_lock<std::mutex> lock(m_lock);
    // Tickets only grow, so equal ranks keep their arrival order.
    const std::pair<int, uint64_t> ticket{rank, m_tickets++};
    m_waiting.insert(ticket);
    // Polled in beats as well: a stop only stores its flag.
    while (!Stopped() && !MayGoLocked(ticket, Clock::now()))
        m_changed.wait_for(lock, kBeat);
    m_waiting.erase(ticket);
    m_changed.notify_all(); // the next in line looks again
    // On a stop m_active is not raised, so no EndTurn may follow; Turn calls it only when granted.
    if (Stopped())
        return false;
    ++m_active;
    return true;
}

void RunPacer::EndTurn(bool pageFetched) {
    const std::lock_guard<std::mutex> lock(m_lock);
    --m_active;
    // An unused turn sets no pause; a fetched page's pause counts from when it ended.
    if (pageFetched && PausedLocked())
        m_nextStart = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(PauseAfterPageLocked()));
    m_changed.notify_all();
}
