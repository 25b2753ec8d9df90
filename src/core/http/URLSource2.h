// The one way the program fetches anything over HTTP, and the decoding of page bodies into text.
//
// FetchUrl blocks the calling thread; any number of threads may call it at once with their own
// records. Every fetch carries the process's cookie jar (see CookieJar.h), follows redirects, reads
// the proxy from http_proxy / https_proxy / no_proxy and verifies https certificates.
#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>

// Fetch options.
enum : int {
    FETCH_CACHEWRITE = 0x01, // the retry test inflates a gzip body before looking at it
    FETCH_FROMCACHE = 0x02,  // kept for callers; every fetch here goes to the server
    FETCH_IEAGENT = 0x40,    // the alternative user agent
    FETCH_NOREDIRECT = 0x80, // a redirect's own answer (its Location in the headers), not where it leads
};

// Decode options.
enum : int {
    DECODE_GUNZIP = 0x01,
    DECODE_UTF8 = 0x02,
    DECODE_EUCKR = 0x04,
    DECODE_BIG5 = 0x08,
    DECODE_AUTOUTF8 = 0x10,
    DECODE_KEEPNUL = 0x20, // zero bytes are always dropped now and cut nothing: kept for the callers
};

// The most a page may be, as sent and once inflated; the most a picture without a maximum may be.
constexpr qint64 kMostPageBytes = 64LL * 1024 * 1024;
constexpr qint64 kMostPictureBytes = 256LL * 1024 * 1024;

struct ST_HTTPREQUEST {
    ST_HTTPREQUEST(const QString& url = QString(), const QString& savePath = QString(), uint32_t timeoutMs = 20000)
        : strUrl(url), strSavePath(savePath), dwReadTimeout(timeoutMs), dwTimeout(timeoutMs) {}

    QString strUrl;
    QString strVerb = QStringLiteral("GET");
    QString strHeaders;      // extra request header lines, CR LF between them
    QByteArray strStartMark; // the body keeps only what follows the last start mark
    QByteArray strEndMark;   // the body ends before the end mark, and reading stops there
    QByteArray strRetryMark; // a body holding it is fetched again
    QString strSavePath;     // when set, the body is streamed into this file (only its head stays in memory)
    QByteArray pBody;        // the request body, up to its first NUL byte
    uint32_t dwReadTimeout;  // ms: longest wait for each further piece of the body
    uint32_t dwTimeout;      // ms: connecting, and each step until the response headers
    uint32_t nMinKB = 0;     // a body below nMinKB * 1024 bytes fails
    uint32_t nMaxKB = 0;     // a body above nMaxKB * 1024 bytes fails; 0 = no limit
    qint64 nCeilingBytes = 0; // a saved file without nMaxKB stops here; 0: kMostPictureBytes
    uint32_t nMinLength = 0; // a body of at most this many bytes is fetched again
    uint8_t byAttempts = 1;  // 0 fails at once
    uint8_t byRetryDelay = 1; // seconds of pause after each failed attempt
    // The run's stop: once set, the transfer aborts within a second (its part file removed) and no
    // further attempt starts. May be null.
    const std::atomic<bool>* pStop = nullptr;
};

struct ST_HTTPRESPONSE {
    QString strHeaders;      // the raw header block of the final response, status line first, CR LF
    QByteArray body;         // as received (still compressed when the server compressed it); a saved
                             // file's first bytes only
    qint64 nBodyBytes = 0;   // the bytes of the body received
    QByteArray strStartMark; // copies of the request's marks, for DecodeBody
    QByteArray strEndMark;
    bool bGzip = false;      // the header block contains "gzip"
    bool bOutsideLimits = false; // the last attempt failed on nMinKB / nMaxKB
    bool bSaved = false;     // the body was written whole to strSavePath
    QString strFinalUrl;     // the address of the final response, after redirects
    int nStatus = 0;         // the final response's status code; 0 when none came
    bool bNetworkFailure = false; // no connection, no name, a time-out or a broken transfer
    bool bNotPicture = false;     // a file was asked for, and the answer was an error or a text page
    bool bTooLarge = false;       // a page past kMostPageBytes, as sent or once inflated
    bool bStopped = false;        // the run's stop aborted it: no failure of the page or the site
    bool bCertificateFailure = false; // https whose certificate did not verify (a network failure too)
};

// Whether an answer can be saved as a picture (or a video): a success status (2xx after redirects)
// and a body that is not a text page (a Content-Type of text/… or application/json, or a body whose
// first non-blank byte is "<" or "{").
bool IsFileAnswer(int status, const QString& headers, const QByteArray& body);

// Up to byAttempts attempts with the pause after each failed one. True when an attempt succeeded and
// its body passed the retry test (longer than nMinLength, no retry mark).
bool FetchUrl(ST_HTTPREQUEST& request, ST_HTTPRESPONSE& response, int fetchOptions);

// The address as it goes on the wire: valid "%XX" escapes and every other printable ASCII character
// stay as typed; blanks, control characters, non-ASCII (as UTF-8) and a "%" that starts no escape
// are percent-escaped.
QByteArray WireAddress(const QString& address);

// One attempt.
bool RequestOnce(ST_HTTPRESPONSE& response, const ST_HTTPREQUEST& request, int fetchOptions);

// The page body as text: inflated (DECODE_GUNZIP and bGzip), marks applied to gzip bodies, converted
// by the charset the page declares (byte-order mark, Content-Type, <meta>; see PageCharset.h), else
// by the options; control characters but TAB, LF and CR dropped (a zero byte cuts nothing); entities
// decoded. False, with an empty text,
// when the body inflates past kMostPageBytes.
bool DecodeBody(const ST_HTTPRESPONSE& response, QString& text, int decodeOptions);

// Appends the inflated form of the data (zlib or gzip wrapping) to out, at most limit bytes; true
// when the stream ended properly within the limit. A damaged stream leaves what could be inflated.
bool GunzipBody(QByteArray& out, const char* data, qsizetype length, qint64 limit = kMostPageBytes, bool* tooLarge = nullptr);

// The certificate authorities https is verified against; empty for the system's. Tests only.
void SetHttpCaFile(const QString& path);

// A page (a fetch without a save path) has an overall limit, however steadily it trickles:
// max(120 s, 10 × its read time-out); past it the fetch fails as a network failure. Tests set a
// smaller limit (0: the rule again).
void SetPageTimeLimitForTests(int milliseconds);

// The user agents, exactly as the marketplace has always seen them.
extern const char* const kDefaultUserAgent;
extern const char* const kIeUserAgent;
