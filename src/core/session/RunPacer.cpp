#include "RunPacer.h"

#include <QRandomGenerator>

#include <algorithm>
#include <thread>

void RunPacer::Begin(double pauseSeconds, bool stopped) {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_stop = stopped;
    m_pause = pauseSeconds;
    m_blocks = 0;
    m_pageFetched = false;
    m_active = 0;
    m_waiting.clear();
}

void RunPacer::BlockMet() {
    const std::lock_guard<std::mutex> lock(m_lock);
    ++m_blocks;
}

bool RunPacer::PagesPaused() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_pause > 0 || m_blocks > 0;
}

double RunPacer::NextPagePause() {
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

bool RunPacer::MayGoLocked(const std::pair<int, uint64_t>& ticket) const {
    const int most = (m_pause > 0 || m_blocks > 0) ? 1 : kPagesAtOnce;
    return m_active < most && !m_waiting.empty() && *m_waiting.begin() == ticket;
}

bool RunPacer::TakeTurn(int rank) {
    {
        std::unique_lock<std::mutex> lock(m_lock);
        const std::pair<int, uint64_t> ticket{rank, m_tickets++};
        m_waiting.insert(ticket);
        // Polled in beats as well: a stop only stores its flag.
        while (!Stopped() && !MayGoLocked(ticket))
            m_changed.wait_for(lock, kBeat);
        m_waiting.erase(ticket);
        if (Stopped()) {
            m_changed.notify_all(); // the next in line looks again
            return false;
        }
        ++m_active;
        m_changed.notify_all(); // the next in line may go as well
    }
    const double seconds = NextPagePause();
    if (!Sleep(std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds)))) {
        EndTurn();
        return false;
    }
    return true;
}

void RunPacer::EndTurn() {
    const std::lock_guard<std::mutex> lock(m_lock);
    --m_active;
    m_changed.notify_all();
}

bool RunPacer::Sleep(std::chrono::steady_clock::duration duration) const {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + duration;
    while (!Stopped()) {
        const auto left = end - Clock::now();
        if (left <= Clock::duration::zero())
            return true;
        std::this_thread::sleep_for(std::min<Clock::duration>(left, kBeat));
    }
    return false;
}
