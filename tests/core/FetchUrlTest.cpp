/*
 * Drives FetchUrl against a ScriptedServer, which plays back per-path scripts of raw bytes,
 * pauses, closes and resets. Each test then checks the returned flag, the ST_HTTPRESPONSE fields,
 * the requests the server recorded and the files left in a TestDir. The cases cover size limits,
 * attempts and retry pauses, start and end marks, whole-file saving, stalls and time-outs,
 * redirects, request headers and bodies, address escaping, the proxy from http_proxy, connection
 * reuse across threads, chunked and compressed bodies, and the run's stop. StallTimer is checked
 * on its own against an explicit clock. Every request comes from Request, so a test sets only the
 * fields it exercises.
 */
#include "Compress.h"
#include "ScriptedServer.h"
#include "TestDir.h"
#include "http/StallTimer.h"
#include "http/URLSource2.h"

#include <QDir>
#include <QElapsedTimer>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

using S = ScriptedServer;

namespace {

// Every field but the URL keeps what the constructor gives, with no save path, so the body is held
// in response.body unless a test sets strSavePath.
ST_HTTPREQUEST Request(const QString& url) {
    ST_HTTPREQUEST r(QString(), QString(), 20000);
    r.strUrl = url;
    return r;
}

// A response that declares no length and ends by closing the connection.
S::Script Undeclared(const QByteArray& body) {
    // With no Content-Length, the body's end is known only when the connection closes, so limits
    // must be checked as bytes arrive rather than from the headers.
    return {S::Send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body), S::Close()};
}

} // namespace

// minKB and maxKB count KiB, with 0 as no limit, and both bounds are inclusive: under a 1 KiB
// maximum, 1024 bytes pass and 1025 fail. A declared length outside the limits fails before any
// body is read (0 kept), even when the real body is larger, as in the case declaring 10 but
// sending 4096.
TEST(FetchUrl, SizeLimits) {
    struct Case {
        const char* what;
        S::Script script;
        uint32_t minKB, maxKB;
        bool ok;
        qsizetype bodyKept; // -1: whatever arrived
    } cases[] = {
        {"declared below the minimum", S::Reply(200, QByteArray(500, 'a')), 1, 0, false, 0},
        {"declared above the maximum", S::Reply(200, QByteArray(3000, 'a')), 0, 1, false, 0},
        {"undeclared above the maximum", Undeclared(QByteArray(3000, 'a')), 0, 1, false, -1},
        {"undeclared below the minimum", Undeclared(QByteArray(1023, 'a')), 1, 0, false, 1023},
        {"exactly the minimum", S::Reply(200, QByteArray(1024, 'a')), 1, 0, true, 1024},
        {"exactly the maximum", S::Reply(200, QByteArray(1024, 'a')), 0, 1, true, 1024},
        {"undeclared exactly the maximum", Undeclared(QByteArray(1024, 'a')), 0, 1, true, 1024},
        {"one above the maximum", S::Reply(200, QByteArray(1025, 'a')), 0, 1, false, 0},
        {"lying length, body shorter", {S::Send(S::Response(200, "short", "Content-Length: 50\r\n")), S::Close()},
         0, 0, false, -1},
        {"lying length below the minimum, big body", {S::Send(S::Response(200, QByteArray(4096, 'a'), "Content-Length: 10\r\n"))},
         1, 0, false, 0},
        {"no limits", S::Reply(200, QByteArray(200000, 'b')), 0, 0, true, 200000},
    };
    for (const Case& c : cases) {
        S server;
        server.on("/p", c.script);
        TestDir dir;
        ST_HTTPREQUEST request = Request(server.url("/p"));
        request.nMinKB = c.minKB;
        request.nMaxKB = c.maxKB;
        request.strSavePath = dir.path("pic.jpg");
        ST_HTTPRESPONSE response;
        EXPECT_EQ(FetchUrl(request, response, 0x03), c.ok) << c.what;
        // Only cases with a known count are checked; for an undeclared oversized body, the point
        // where reading stops is left open.
        if (c.bodyKept >= 0) {
            EXPECT_EQ(response.nBodyBytes, c.bodyKept) << c.what; // counted as they came, not held
        }
        EXPECT_LE(response.body.size(), 1024) << c.what; // a file's bytes go to the file
        // A file exists only after a successful fetch; a failed one leaves nothing at the save
        // path.
        EXPECT_EQ(QFile::exists(request.strSavePath), c.ok) << c.what;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), c.ok ? 1 : 0) << c.what; // no temporary left
    }
}

TEST(FetchUrl, AttemptsAndPauses) {
    S server;
    server.on("/short", S::Reply(200, "ab"));
    ST_HTTPREQUEST none = Request(server.url("/short"));
    // byAttempts 0 means no attempt at all: the fetch fails and no request reaches the server.
    none.byAttempts = 0;
    ST_HTTPRESPONSE response;
    EXPECT_FALSE(FetchUrl(none, response, 0));
    EXPECT_TRUE(server.requests().empty());

    ST_HTTPREQUEST twice = Request(server.url("/short"));
    twice.byAttempts = 2;
    twice.nMinLength = 2; // a body of at most 2 bytes is fetched again
    QElapsedTimer timer;
    timer.start();
    // Both attempts get "ab", which is too short, so the fetch fails and the body of the last
    // attempt is kept.
    EXPECT_FALSE(FetchUrl(twice, response, 0));
    EXPECT_GE(timer.elapsed(), 2000); // the pause follows the last attempt too
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(response.body, "ab");

    int calls = 0;
    // The handler runs for each request: the first reply carries the retry mark and the second
    // does not. The fetch stops at the first reply without the mark, using 2 of its 3 attempts.
    server.on("/mark", [&](const S::Request&) { return S::Reply(200, ++calls == 1 ? "busy, RETRY" : "fine"); });
    ST_HTTPREQUEST marked = Request(server.url("/mark"));
    marked.byAttempts = 3;
    marked.strRetryMark = "RETRY";
    EXPECT_TRUE(FetchUrl(marked, response, 0));
    EXPECT_EQ(response.body, "fine");
    EXPECT_EQ(calls, 2);
}

// The retry mark is hidden in a gzip body. Without FETCH_CACHEWRITE the compressed bytes are
// searched, the mark is not seen and the fetch succeeds. With it, the body is inflated for the
// search, the mark is found on every attempt and the fetch fails. Either way the body is returned
// compressed.
TEST(FetchUrl, RetryTestInflatesOnlyWithCacheWrite) {
    S server;
    const QByteArray hidden = Deflate("please RETRY later");
    server.on("/gz", S::Reply(200, hidden, "Content-Encoding: gzip\r\n"));
    for (int options : {0, int(FETCH_CACHEWRITE)}) {
        ST_HTTPREQUEST request = Request(server.url("/gz"));
        request.strRetryMark = "RETRY";
        // No pause, so the attempts of the failing fetch do not slow the test.
        request.byRetryDelay = 0;
        ST_HTTPRESPONSE response;
        EXPECT_EQ(FetchUrl(request, response, options), options == 0) << options;
        EXPECT_TRUE(response.bGzip);
        EXPECT_EQ(response.body, hidden); // kept compressed
    }
}

// The start mark keeps only what follows its last occurrence, so xSySz gives z. The end mark stops
// reading at its first occurrence, well before the declared 5000 bytes or the 8 s pause.
TEST(FetchUrl, MarksWhileReading) {
    S server;
    server.on("/start", S::Reply(200, "xSySz"));
    server.on("/end", {S::Send("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\naEb"), S::Sleep(8000)});
    server.on("/gz", S::Reply(200, "xSySz", "X-Note: gzip\r\n"));

    ST_HTTPREQUEST start = Request(server.url("/start"));
    start.strStartMark = "S";
    ST_HTTPRESPONSE response;
    ASSERT_TRUE(FetchUrl(start, response, 0));
    EXPECT_EQ(response.body, "z");
    EXPECT_EQ(response.strStartMark, "S");

    ST_HTTPREQUEST end = Request(server.url("/end"));
    end.strEndMark = "E";
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(FetchUrl(end, response, 0));
    EXPECT_EQ(response.body, "a");
    EXPECT_LT(timer.elapsed(), 6000); // reading stopped at the mark

    // A response flagged as gzip is not cut at the start mark, so the full body comes back.
    ST_HTTPREQUEST gz = Request(server.url("/gz"));
    gz.strStartMark = "S";
    ASSERT_TRUE(FetchUrl(gz, response, 0));
    EXPECT_TRUE(response.bGzip); // "gzip" anywhere in the headers
    EXPECT_EQ(response.body, "xSySz");

    TestDir dir;
    // When saving to a file, the start mark cuts neither the file nor the body.
    ST_HTTPREQUEST saved = Request(server.url("/start"));
    saved.strStartMark = "S";
    saved.strSavePath = dir.path("f.txt");
    ASSERT_TRUE(FetchUrl(saved, response, 0));
    EXPECT_EQ(response.body, "xSySz");
    EXPECT_EQ(dir.read("f.txt"), "xSySz");
}

TEST(FetchUrl, Saving) {
    S server;
    server.on("/pic", S::Reply(200, "PICTURE"));
    server.on("/empty", S::Reply(200, ""));
    server.on("/big", S::Reply(200, QByteArray(5000, 'x')));
    TestDir dir;
    ST_HTTPRESPONSE response;

    // A missing folder is not created: the fetch still succeeds with the body in memory, but no
    // file is written.
    ST_HTTPREQUEST missingFolder = Request(server.url("/pic"));
    missingFolder.strSavePath = dir.path("no/such/folder/pic.jpg");
    EXPECT_TRUE(FetchUrl(missingFolder, response, 3));
    EXPECT_EQ(response.body, "PICTURE");
    EXPECT_FALSE(QFile::exists(missingFolder.strSavePath));

    // An empty body still produces a file, of zero bytes.
    ST_HTTPREQUEST empty = Request(server.url("/empty"));
    empty.strSavePath = dir.path("empty.jpg");
    EXPECT_TRUE(FetchUrl(empty, response, 3));
    EXPECT_TRUE(QFile::exists(empty.strSavePath));
    EXPECT_EQ(dir.read("empty.jpg"), "");

    // A failed fetch into an existing file keeps the old content; the successful one below
    // replaces it whole.
    dir.write("old.jpg", "OLD CONTENT");
    ST_HTTPREQUEST tooBig = Request(server.url("/big"));
    tooBig.nMaxKB = 1;
    tooBig.strSavePath = dir.path("old.jpg");
    EXPECT_FALSE(FetchUrl(tooBig, response, 3));
    EXPECT_EQ(dir.read("old.jpg"), "OLD CONTENT");

    ST_HTTPREQUEST replace = Request(server.url("/pic"));
    replace.strSavePath = dir.path("old.jpg");
    EXPECT_TRUE(FetchUrl(replace, response, 3));
    EXPECT_EQ(dir.read("old.jpg"), "PICTURE");
}

// The read time-out limits the wait for each body piece, not the whole body. A body arriving below
// 1 KiB/s over a whole read time-out is a network failure, as is a page past the overall page
// limit, and dwTimeout bounds the wait for the headers.
TEST(FetchUrl, StallsAndTimeouts) {
    S server;
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Length: 60\r\n\r\n";
    server.on("/stall", {S::Send(head + QByteArray(10, 'a')), S::Sleep(8000), S::Send(QByteArray(50, 'b'))});
    // Pieces in time: 16 KiB every half second is fast enough; 10 bytes is a trickle.
    S::Script steady = {S::Send("HTTP/1.1 200 OK\r\nContent-Length: 98304\r\n\r\n")};
    S::Script trickle = {S::Send(head)};
    // Six pieces each, 0.5 s apart. steady sends 6 × 16384 = 98304 bytes, about 32 KiB/s; trickle
    // sends 6 × 10 = 60 bytes, the length its head declares, at 20 bytes/s.
    for (int i = 0; i < 6; ++i) {
        steady.push_back(S::Sleep(500));
        steady.push_back(S::Send(QByteArray(16384, char('0' + i))));
        trickle.push_back(S::Sleep(500));
        trickle.push_back(S::Send(QByteArray(10, char('0' + i))));
    }
    server.on("/steady", steady);
    server.on("/trickle", trickle);
    server.on("/late", {S::Sleep(8000), S::Send(S::Response(200, "late"))});

    ST_HTTPRESPONSE response;
    ST_HTTPREQUEST stall = Request(server.url("/stall"));
    // One second with no new bytes ends the attempt, long before the 8 s pause is over.
    stall.dwReadTimeout = 1000;
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(FetchUrl(stall, response, 0));
    EXPECT_LT(timer.elapsed(), 7000); // well before the stalled piece, the pause after the attempt included
    EXPECT_EQ(response.body, QByteArray(10, 'a')); // what arrived is kept

    ST_HTTPREQUEST slow = Request(server.url("/steady"));
    slow.dwReadTimeout = 2500; // each piece is in time, the whole body takes 3 s (and is fast enough)
    ASSERT_TRUE(FetchUrl(slow, response, 0));
    EXPECT_EQ(response.body.size(), 98304);

    // Each piece in time too, but slower than 1 KiB/s for the whole read time-out: a network failure.
    ST_HTTPREQUEST trickling = Request(server.url("/trickle"));
    // At 20 bytes/s, the 1.5 s read time-out passes with far less than 1 KiB received.
    trickling.dwReadTimeout = 1500;
    trickling.byRetryDelay = 0;
    EXPECT_FALSE(FetchUrl(trickling, response, 0));
    EXPECT_TRUE(response.bNetworkFailure);

    // Fast enough all along, but a page ends: past its overall limit (set small here), a network
    // failure. A picture is held to no such limit.
    SetPageTimeLimitForTests(1500);
    // The steady body needs about 3 s, twice the 1.5 s limit set above, and a single attempt keeps
    // the test short. The limit is set back to 0 afterwards, so later fetches are not held to it.
    ST_HTTPREQUEST page = Request(server.url("/steady"));
    page.byAttempts = 1;
    EXPECT_FALSE(FetchUrl(page, response, 0));
    EXPECT_TRUE(response.bNetworkFailure);
    SetPageTimeLimitForTests(0);

    ST_HTTPREQUEST late = Request(server.url("/late"));
    // A 1 s dwTimeout ends the wait for headers that come only after 8 s, though the read time-out
    // alone would allow 10 s.
    late.dwTimeout = 1000;
    late.dwReadTimeout = 10000;
    late.byRetryDelay = 0;
    timer.restart();
    EXPECT_FALSE(FetchUrl(late, response, 0));
    EXPECT_LT(timer.elapsed(), 7000); // the headers did not come within dwTimeout
}

// Connecting, sending and waiting for the headers each have the step time-out of their own.
TEST(FetchUrl, EachStepHasItsOwnTimeout) {
    using namespace std::chrono;
    // Times are passed explicitly from a zero time point, so every deadline can be traced: a 1000
    // ms step time-out and a 300 ms body-piece time-out.
    const StallTimer::Clock::time_point t0{};
    const auto at = [&](int ms) { return t0 + milliseconds(ms); };
    // Trace: connected at 900, within 1000, and the send step then runs to 900 + 1000 = 1900,
    // since the second Connected is ignored. Sent at 1800 moves the deadline to 2800, so 2700
    // passes and 2801 has expired. After HeadersDone at 2700, the piece deadline is 3000, and
    // BodyPiece at 3000 moves it to 3300.
    StallTimer timer(1000, 300, t0);
    EXPECT_FALSE(timer.Expired(at(900)));  // connecting takes 0.9 s
    timer.Connected(at(900));
    timer.Connected(at(1500));              // only the first counts
    EXPECT_FALSE(timer.Expired(at(1800))); // the request goes out for 0.9 s more
    timer.Sent(at(1800));
    EXPECT_FALSE(timer.Expired(at(2700))); // the headers take 0.9 s more
    EXPECT_TRUE(timer.Expired(at(2801)));
    timer.HeadersDone(at(2700));
    EXPECT_FALSE(timer.Expired(at(2950))); // then each piece of the body has 0.3 s
    EXPECT_TRUE(timer.Expired(at(3001)));
    timer.BodyPiece(at(3000));
    EXPECT_FALSE(timer.Expired(at(3250)));

    // Without any Connected call, the first step's deadline stays at 1000 ms.
    StallTimer never(1000, 300, t0);
    EXPECT_TRUE(never.Expired(at(1001))); // no connection within the step time-out
}

TEST(FetchUrl, ResetMidBody) {
    S server;
    // 100 of the 1000 declared bytes, then a reset: an incomplete body is a failure.
    server.on("/reset", {S::Send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + QByteArray(100, 'r')), S::Sleep(100), S::Reset()});
    ST_HTTPREQUEST request = Request(server.url("/reset"));
    request.byRetryDelay = 0;
    ST_HTTPRESPONSE response;
    EXPECT_FALSE(FetchUrl(request, response, 0));
}

TEST(FetchUrl, RedirectsAndHeaders) {
    S server;
    // A relative and then an absolute redirect are followed to the final page. Only its headers
    // are kept, ending in the blank line, and any header mentioning gzip, even a cookie value,
    // sets bGzip.
    server.on("/a", S::Reply(302, "", "Location: /b\r\n"));
    server.on("/b", S::Reply(301, "moved", "Location: " + server.url("/c").toUtf8() + "\r\n"));
    server.on("/c", S::Reply(200, "final", "Set-Cookie: flavour=gzip-free\r\n"));
    server.on("/loop", S::Reply(302, "", "Location: /loop\r\n"));
    server.on("/missing", S::Reply(404, "<h1>no such page</h1>"));

    ST_HTTPRESPONSE response;
    ST_HTTPREQUEST chain = Request(server.url("/a"));
    ASSERT_TRUE(FetchUrl(chain, response, 0));
    EXPECT_EQ(response.body, "final");
    EXPECT_TRUE(response.strHeaders.startsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_TRUE(response.strHeaders.endsWith("\r\n\r\n"));
    EXPECT_FALSE(response.strHeaders.contains("Location"));
    EXPECT_TRUE(response.bGzip); // the cookie value says gzip

    ST_HTTPREQUEST loop = Request(server.url("/loop"));
    loop.byRetryDelay = 0;
    // A redirect to itself does not run forever; the fetch fails.
    EXPECT_FALSE(FetchUrl(loop, response, 0));

    ST_HTTPREQUEST missing = Request(server.url("/missing"));
    EXPECT_TRUE(FetchUrl(missing, response, 0)); // an error page's body is a body
    EXPECT_EQ(response.body, "<h1>no such page</h1>");

    // No scheme, a scheme other than http, an empty host, and userinfo with an empty host: each
    // must fail.
    for (const char* address : {"not an address", "ftp://127.0.0.1/a.jpg", "http:///a.jpg", "https://user@:80/a"}) {
        ST_HTTPREQUEST bad = Request(QString::fromLatin1(address));
        bad.byRetryDelay = 0;
        EXPECT_FALSE(FetchUrl(bad, response, 0)) << address;
    }
    ST_HTTPREQUEST upper = Request(server.url("/missing").replace(QStringLiteral("http://"), QStringLiteral("HTTP://")));
    EXPECT_TRUE(FetchUrl(upper, response, 0)); // the scheme in any letter case
}

// The recorded requests show what went out. The extra header lines are sent though the last has no
// CRLF, the default agent is used unless FETCH_IEAGENT picks the IE one, and POST and PUT carry
// their bodies.
TEST(FetchUrl, RequestCarriesAgentHeadersAndBody) {
    S server;
    server.on("/echo", S::Reply(200, "ok"));
    ST_HTTPREQUEST page = Request(server.url("/echo?q=%D6%D0"));
    page.strHeaders = QStringLiteral("Accept-Encoding: gzip, deflate\r\nAccept-Language: zh-cn");
    ST_HTTPRESPONSE response;
    ASSERT_TRUE(FetchUrl(page, response, 0));
    ST_HTTPREQUEST post = Request(server.url("/echo"));
    post.strVerb = QStringLiteral("POST");
    // Eight more bytes follow, starting with a zero byte; the server receives only the 2500 before
    // it, so the body is sent up to its first zero byte.
    post.pBody = QByteArray(2500, 'p') + QByteArray("\0ignored", 8);
    ASSERT_TRUE(FetchUrl(post, response, FETCH_IEAGENT));
    ST_HTTPREQUEST put = Request(server.url("/echo"));
    put.strVerb = QStringLiteral("PUT");
    put.pBody = "data";
    ASSERT_TRUE(FetchUrl(put, response, 0));

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/echo?q=%D6%D0");
    EXPECT_EQ(requests[0].header("User-Agent"), kDefaultUserAgent);
    EXPECT_EQ(requests[0].header("Accept-Encoding"), "gzip, deflate");
    EXPECT_EQ(requests[0].header("Accept-Language"), "zh-cn");
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].body, QByteArray(2500, 'p'));
    EXPECT_EQ(requests[1].header("User-Agent"), kIeUserAgent);
    EXPECT_EQ(requests[2].method, "PUT");
    EXPECT_EQ(requests[2].body, "data");
}

// The address goes out as the user wrote it: escapes stay, only what cannot go on the wire is escaped.
TEST(FetchUrl, RequestAddressKeepsTheUsersText) {
    // Valid escapes pass as written and non-ASCII text goes out as UTF-8 escapes. A % not followed
    // by two hex digits becomes %25, and space and tab are escaped while | is not.
    const struct {
        QString query;
        QByteArray sent;
    } cases[] = {
        {QStringLiteral("q=%2C%1A%25"), "q=%2C%1A%25"},
        {QStringLiteral("q=连衣裙"), "q=%E8%BF%9E%E8%A1%A3%E8%A3%99"},
        {QStringLiteral("q=100%&r=%2C"), "q=100%25&r=%2C"}, // a stray "%" alone
        {QStringLiteral("q=a|b"), "q=a|b"},
        {QStringLiteral("q=a b\tc"), "q=a%20b%09c"},
        {QStringLiteral("q=%zz%4"), "q=%25zz%254"},
    };
    S server;
    server.on("/search", S::Reply(200, "ok"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        ST_HTTPREQUEST request = Request(server.url(QStringLiteral("/search?") + c.query));
        ST_HTTPRESPONSE response;
        ASSERT_TRUE(FetchUrl(request, response, 0));
        EXPECT_EQ(server.requests().back().target, "/search?" + c.sent);
    }
    // WireAddress is the conversion itself: a control character such as 0x01 becomes %01.
    EXPECT_EQ(WireAddress(QStringLiteral("http://a.com/x\x01y")), QByteArray("http://a.com/x%01y"));
}

// With http_proxy set, the request goes to the proxy with the full address as its target and the
// named host in Host, so that host is never contacted. The variable is unset before any ASSERT can
// return early.
TEST(FetchUrl, ThroughTheProxyFromTheEnvironment) {
    S proxy;
    proxy.on("/item.htm", S::Reply(200, "via proxy"));
    qputenv("http_proxy", proxy.url("").toUtf8());
    ST_HTTPREQUEST request = Request(QStringLiteral("http://item.taobao.com/item.htm?id=42"));
    ST_HTTPRESPONSE response;
    const bool ok = FetchUrl(request, response, 0);
    qunsetenv("http_proxy");
    ASSERT_TRUE(ok);
    EXPECT_EQ(response.body, "via proxy");
    const auto requests = proxy.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "http://item.taobao.com/item.htm?id=42");
    EXPECT_EQ(requests[0].header("Host"), "item.taobao.com");
}

// 15 threads of 20 fetches each ask for distinct paths that the server echoes, so a reply given to
// the wrong request fails the body check. All 300 must succeed over at most 45 connections.
TEST(FetchUrl, ManyThreadsShareFewConnections) {
    S server;
    server.on("*", [](const S::Request& r) { return S::Reply(200, "body of " + r.target); });
    constexpr int kThreads = 15, kEach = 20;
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                const QString path = QStringLiteral("/f/%1/%2").arg(t).arg(i);
                ST_HTTPREQUEST request = Request(server.url(path));
                ST_HTTPRESPONSE response;
                if (FetchUrl(request, response, 0) && response.body == "body of " + path.toUtf8())
                    ++good;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(good.load(), kThreads * kEach);
    EXPECT_LE(server.connectionsOpened(), 3 * kThreads); // kept alive, not one per fetch
}

TEST(FetchUrl, ChunkedAndCompressedBodies) {
    S server;
    // Two chunks of 5 and 6 bytes, sent 50 ms apart, then the zero-size end chunk; the joined 11
    // bytes stay under the 1 KiB maximum.
    server.on("/chunked", S::Script{S::Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n"),
                                   S::Sleep(50), S::Send("6\r\n world\r\n0\r\n\r\n")});
    // Fifteen window bits give a zlib-wrapped stream. With gzip also named in a header, the body
    // is kept as sent, and only DecodeBody with DECODE_GUNZIP inflates it.
    const QByteArray zlib = Deflate("zlib wrapped page", 15);
    server.on("/zlib", S::Reply(200, zlib, "Content-Encoding: deflate\r\nX-Hint: gzip\r\n"));
    ST_HTTPRESPONSE response;
    ST_HTTPREQUEST chunked = Request(server.url("/chunked"));
    chunked.nMaxKB = 1;
    ASSERT_TRUE(FetchUrl(chunked, response, 0));
    EXPECT_EQ(response.body, "hello world"); // the chunks joined, no chunk sizes in the body
    ST_HTTPREQUEST deflated = Request(server.url("/zlib"));
    ASSERT_TRUE(FetchUrl(deflated, response, 0));
    EXPECT_EQ(response.body, zlib); // kept as sent
    QString text;
    DecodeBody(response, text, DECODE_GUNZIP);
    EXPECT_EQ(text, QStringLiteral("zlib wrapped page"));
    // "deflate" with no "gzip" anywhere in the headers, zlib-wrapped and raw: both read.
    for (const int bits : {15, -15}) {
        // Bits 15 and -15 give a zlib-wrapped and a raw deflate stream; the charset in
        // Content-Type decodes the text as UTF-8.
        S plain;
        plain.on("/d", S::Reply(200, Deflate("<html>列表</html>", bits), "Content-Encoding: deflate\r\nContent-Type: text/html; charset=utf-8\r\n"));
        ST_HTTPREQUEST request = Request(plain.url("/d"));
        ASSERT_TRUE(FetchUrl(request, response, 0)) << bits;
        DecodeBody(response, text, DECODE_GUNZIP);
        EXPECT_EQ(text, QStringLiteral("<html>列表</html>")) << bits;
    }
}

// The run's stop aborts a transfer that trickles (a page or a file): it ends within about a second,
// as stopped (no network failure, no further attempt), and a file's part is removed.
TEST(FetchUrl, TheStopAbortsATransferInFlight) {
    // One byte every 100 ms for 300 rounds, against a declared 100000, would take about 30 s; the
    // stop comes after 0.5 s.
    S::Script trickle{S::Send("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n")};
    for (int i = 0; i < 300; ++i) {
        trickle.push_back(S::Send("x"));
        trickle.push_back(S::Sleep(100));
    }
    for (const bool file : {false, true}) {
        SCOPED_TRACE(file ? "file" : "page");
        S server;
        server.on("/slow", trickle);
        TestDir dir;
        ST_HTTPREQUEST request = Request(server.url("/slow"));
        // Three attempts are allowed, so a single quick ending also shows that a stop skips the
        // remaining attempts.
        request.byAttempts = 3;
        if (file)
            request.strSavePath = dir.path("pic.jpg");
        std::atomic<bool> stop{false};
        // FetchUrl watches this flag while the transfer runs; the stopper thread sets it.
        request.pStop = &stop;
        std::thread stopper([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            stop = true;
        });
        QElapsedTimer timer;
        timer.start();
        ST_HTTPRESPONSE response;
        EXPECT_FALSE(FetchUrl(request, response, 0));
        stopper.join();
        EXPECT_LT(timer.elapsed(), 5000);
        EXPECT_TRUE(response.bStopped);
        EXPECT_FALSE(response.bNetworkFailure);
        // Hidden is included, so a dot-named temporary part would also be counted.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        EXPECT_FALSE(FetchUrl(request, response, 0)); // a stopped run starts nothing
        EXPECT_TRUE(response.bStopped);
    }
}
