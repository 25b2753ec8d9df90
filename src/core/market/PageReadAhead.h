// Item pages read ahead. While an album's pictures download, threads of their own (kReaders) fetch
// the pages of the next albums (at most kAlbumsReadAhead ahead): the item or offer page, then the
// description page it names. Every page waits for its turn from the run's pacer: the album being
// collected first, then the pages read ahead in album order; one at a time when pages are paused.
// When an album's parser asks for one of these pages, FetchPage takes it from here instead of the
// network. Reading ahead only fetches: what the site answered (a sign-in page, a robot check,
// an item that is gone) is read when the parser takes the page, as if it had fetched it then, so every
// side effect of an album still happens when the album becomes the one collected. A page read ahead
// that the parser does not ask for is dropped when the pass moves past its album.
#pragma once

#include "ListContext.h"
#include "session/RunPacer.h"

#include <QList>
#include <QString>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

class PageReadAhead {
public:
    static constexpr int kAlbumsReadAhead = 6;
    // As many readers as the pacer lets pages go at once: pages that wait at the site or behind the
    // pictures on the line do not hold up the next albums', and the connections stay within the
    // picture slots + kReaders.
    static constexpr int kReaders = RunPacer::kPagesAtOnce;

    // addresses: the page of each album of the pass, in pass order (empty: nothing to read for it);
    // followUps: whether the description pages they name are read too.
    PageReadAhead(VantrelState& state, PageFetcher fetch, QStringList addresses, bool followUps);
    ~PageReadAhead(); // waits for the pages being fetched
    PageReadAhead(const PageReadAhead&) = delete;
    PageReadAhead& operator=(const PageReadAhead&) = delete;

    // The album at `index` of the pass is collected now: the pages up to index + kAlbumsReadAhead may
    // be read, and those of earlier albums are dropped.
    void SetCurrent(int index);
    // The answer read ahead for this address, handed over and forgotten here; waits while it is being
    // fetched. False when there is none.
    bool Take(const QString& address, ST_HTTPRESPONSE& response);
    // Drops every answer kept and reads no further (after a sign-in, the pages read before it may be
    // sign-in pages themselves).
    void Forget();

private:
    void Run();
    // Fetches one page for the album and keeps the answer; false when nothing was kept.
    bool ReadPage(int album, const QString& address, ST_HTTPRESPONSE& response);
    bool StopAsked() const;

    VantrelState& m_state;
    const PageFetcher m_fetch;
    const QStringList m_addresses;
    const bool m_followUps;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::multimap<int, std::pair<QString, ST_HTTPRESPONSE>> m_kept; // by album
    QStringList m_inFlight;
    int m_current = 0;
    int m_next = 1; // the first album's page is the parser's own
    bool m_quit = false;
    bool m_halted = false; // a block was met, or the pages were forgotten
    std::vector<std::thread> m_threads;
};
