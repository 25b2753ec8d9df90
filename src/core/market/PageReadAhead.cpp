/*
 * Every reader thread runs Run, claiming the next album index under m_lock and waiting on
 * m_changed until that index falls inside the window that SetCurrent moves. ReadPage waits for a
 * pacer turn, then marks the address in flight, fetches it, and keeps the answer under its album.
 * Take waits until the address is no longer in flight, then hands over the kept answer and erases
 * it. Every change to the shared members is made under m_lock and followed by notify_all, which
 * wakes both the readers and a waiting Take.
 */
#include "PageReadAhead.h"

#include "ItemReaders.h"
#include "PageAnswers.h"

#include "session/VantrelState.h"

PageReadAhead::PageReadAhead(VantrelState& state, PageFetcher fetch, QStringList addresses, bool followUps)
    : m_state(state), m_fetch(std::move(fetch)), m_addresses(std::move(addresses)), m_followUps(followUps) {
    try {
        for (int reader = 0; reader < kReaders; ++reader)
            m_threads.emplace_back([this] { Run(); });
    } catch (const std::system_error&) {
        // fewer readers, or none: the parsers fetch what is not read ahead
    }
}

PageReadAhead::~PageReadAhead() {
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        // m_quit releases the waits in Run and Take; join then waits for any reader still inside a
        // fetch.
        m_quit = true;
        m_changed.notify_all();
    }
    for (std::thread& reader : m_threads)
        reader.join();
}

void PageReadAhead::SetCurrent(int index) {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_current = index;
    // lower_bound keeps the current album's own answers and drops only earlier ones.
    m_kept.erase(m_kept.begin(), m_kept.lower_bound(index));
    // m_next never moves back: with m_next 3, SetCurrent(5) makes it 6, so the albums passed over
    // are never read.
    m_next = std::max(m_next, index + 1);
    m_changed.notify_all();
}

bool PageReadAhead::Take(const QString& address, ST_HTTPRESPONSE& response) {
    std::unique_lock<std::mutex> lock(m_lock);
    // Answers are keyed by album, not address, so the search is linear.
    m_changed.wait(lock, [&] { return m_quit || !m_inFlight.contains(address); });
    for (auto kept = m_kept.begin(); kept != m_kept.end(); ++kept) {
        if (kept->second.first == address) {
            response = std::move(kept->second.second);
            m_kept.erase(kept);
            return true;
        }
    }
    return false;
}

void PageReadAhead::Forget() {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_kept.clear();
    // Setting m_halted closes Run's wait and ReadPage's wanted test, so no further page is read.
    m_halted = true;
    m_changed.notify_all();
}

bool PageReadAhead::StopAsked() const {
    return m_state.Pacer.Stopped() || m_state.DownloadState == kDownloadStopRequested;
}

bool PageReadAhead::ReadPage(int album, const QString& address, ST_HTTPRESPONSE& response) {
    // The current album is never read here; its parser fetches its page itself.
    const auto wanted = [&] { return !m_quit && !m_halted && album > m_current; };
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        if (!wanted())
            return false; // the album collected fetches what it has not found here itself
    }
    ST_HTTPREQUEST request = PageRequest();
    request.strUrl = address;
    request.pStop = m_state.Pacer.StopToken();
    bool fetched = false;
    {
        RunPacer::Turn turn(m_state.Pacer, album);
        if (!turn.Granted())
            return false;
        {
            // Only now is the page in flight: the parser waits for it from here on, never for a turn.
            const std::lock_guard<std::mutex> lock(m_lock);
            if (!wanted() || StopAsked()) {
                // The turn was granted but is not used, so it is marked as such before returning.
                turn.Unused();
                return false;
            }
            m_inFlight << address;
        }
        fetched = m_fetch(request, response, 0);
    }
    if (fetched)
        m_state.Report->Reached();
    // A failed fetch is kept for nobody: the parser tries the page once more itself.
    const bool keep = fetched && !response.bNetworkFailure;
    const std::lock_guard<std::mutex> lock(m_lock);
    m_inFlight.removeOne(address);
    // An album that has become current meanwhile still keeps its answer for its parser; one
    // already passed by SetCurrent is dropped.
    if (keep && !m_halted && album >= m_current)
        m_kept.emplace(album, std::make_pair(address, response));
    m_changed.notify_all();
    return keep;
}

void PageReadAhead::Run() {
    for (;;) {
        int album;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_changed.wait(lock, [&] {
                // With m_current at 2, albums up to 8 may be claimed.
                return m_quit || (!m_halted && m_next < m_addresses.size() && m_next <= m_current + kAlbumsReadAhead);
            });
            if (m_quit)
                return;
            album = m_next++;
        }
        const QString address = m_addresses.value(album);
        // The index is still used up, so an empty address or a stop skips that album for good.
        if (address.isEmpty() || StopAsked())
            continue;
        ST_HTTPRESPONSE response;
        if (!ReadPage(album, address, response))
            continue;
        QString page;
        if (!DecodeBody(response, page, kLaterPageDecoding))
            continue;
        const PageAnswer answer = ReadAnswer(address, response, page, false).answer;
        if (answer == PageAnswer::SignIn || answer == PageAnswer::RobotCheck) {
            // Its parser reads the block when it takes the page; the pages after it would be blocked too.
            const std::lock_guard<std::mutex> lock(m_lock);
            // The blocked page stays kept for its parser; only further reading stops.
            m_halted = true;
            continue;
        }
        if (answer != PageAnswer::Page || !m_followUps)
            continue;
        const QString followUp = DescriptionToFetch(page, address, false);
        ST_HTTPRESPONSE followUpResponse;
        // The description page is kept under the same album; its result is not needed here.
        if (!followUp.isEmpty())
            ReadPage(album, followUp, followUpResponse);
    }
}
