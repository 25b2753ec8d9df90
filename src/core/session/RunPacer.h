// The pace of one run (a list fetch or a download pass): the pause between its pages and its back-off
// after blocks, how many pages go at once and in which order, and the run's stop. Begin starts a run;
// nothing else clears its stop, so waits of the run's late workers still see it. Any thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <utility>

class RunPacer {
public:
    // Pages at once without a pause (the album being collected and the pages read ahead): as many as
    // a browser opens to one site, enough to keep a shop's pages ahead of its pictures also where the
    // site spends 150 ms on every page (with 4, such a shop took 1.35 x a curl pipeline; with 6, 1.04 x).
    static constexpr int kPagesAtOnce = 6;
    // The rank of a page of the album being collected: before every page read ahead.
    static constexpr int kCurrentAlbum = -1;
    // How often a wait looks at the stop.
    static constexpr std::chrono::milliseconds kBeat{50};

    // A new run with the user's pause (seconds); stopped when a stop was asked before it began.
    void Begin(double pauseSeconds, bool stopped);

    // The run's stop (the stop button, Esc, a signal, a block that ends the run). Only stores a flag:
    // safe in a signal handler. Waits see it within a beat.
    void Stop() { m_stop.store(true); }
    bool Stopped() const { return m_stop.load(); }
    // For transfers: a fetch that sees it set aborts.
    const std::atomic<bool>* StopToken() const { return &m_stop; }

    // A block was met: pages are paused from now on, at least 3 s, doubled with each further block.
    void BlockMet();
    // Whether pages are paused (the user's pause, or a block met): then they go one at a time.
    bool PagesPaused() const;
    // The pause after a page: the user's pause (at least 3 s after a block, doubled with each further
    // block) spread by ±50 %, as wget's --random-wait. Seconds.
    double PauseAfterPage() const;

    // Whether the album being collected is fetching its pages now. While it is and pages are paused,
    // no page is read ahead: the pause between pages is the album's.
    void SetCollecting(bool collecting);

    // Waits for a page's turn. rank: kCurrentAlbum, or the index of the album a page is read ahead
    // for; the lowest rank waiting goes first (equal ranks in the order they came), at most
    // kPagesAtOnce at once. Paused, one at a time, each a pause after the one before ended; the run's
    // first page goes at once. False on the stop, with no turn held.
    bool TakeTurn(int rank);
    // pageFetched false: the turn was given back unused, and the next page needs no pause for it.
    void EndTurn(bool pageFetched = true);

    // A page turn held for a scope.
    class Turn {
    public:
        Turn(RunPacer& pacer, int rank) : m_pacer(pacer), m_granted(pacer.TakeTurn(rank)) {}
        ~Turn() {
            if (m_granted)
                m_pacer.EndTurn(m_used);
        }
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        bool Granted() const { return m_granted; }
        // No page was fetched in this turn after all.
        void Unused() { m_used = false; }

    private:
        RunPacer& m_pacer;
        const bool m_granted;
        bool m_used = true;
    };

private:
    using Clock = std::chrono::steady_clock;
    bool PausedLocked() const { return m_pause > 0 || m_blocks > 0; }
    double PauseAfterPageLocked() const;
    bool MayGoLocked(const std::pair<int, uint64_t>& ticket, Clock::time_point now) const;

    std::atomic<bool> m_stop{false};
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    double m_pause = 0;
    int m_blocks = 0;
    bool m_collecting = false;
    Clock::time_point m_nextStart{}; // paused: no page starts before
    int m_active = 0;
    uint64_t m_tickets = 0;
    std::set<std::pair<int, uint64_t>> m_waiting; // (rank, arrival)
};
