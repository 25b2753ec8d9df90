#include "CurlShare.h"
#include "StallTimer.h"
#include "URLSource2.h"
#include "text/PartFile.h"
#include "text/WholeFile.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <thread>

const char* const kDefaultUserAgent =
    "User-Agent:Mozilla/5.0 (Windows NT 5.1) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/38.0.2125.104 "
    "Safari/537.36";
const char* const kIeUserAgent =
    "Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 6.1; Trident/4.0; SLCC2; .NET CLR 2.0.50727; .NET CLR 3.5.30729; "
    ".NET CLR 3.0.30729; .NET4.0C; .NET4.0E)";

namespace {

using Clock = std::chrono::steady_clock;

// What one transfer's callbacks share.
struct Transfer {
    Transfer(CURL* c, const ST_HTTPREQUEST& r, ST_HTTPRESPONSE& s)
        : curl(c), request(r), response(s), stall(r.dwTimeout, r.dwReadTimeout, Clock::now()) {}
    CURL* curl;
    const ST_HTTPREQUEST& request;
    ST_HTTPRESPONSE& response;
    StallTimer stall;
    QByteArray headerBlock;
    PartFile* part = nullptr;   // a file asked for: the body goes there as it arrives
    uint64_t received = 0;
    bool declaredChecked = false;
    bool failed = false;        // a size limit, a stall, a disk that took nothing more
    bool writeFailed = false;
    bool endMarkReached = false;
    bool applyMarks = false;
    bool stopped = false;       // the run's stop
    curl_off_t uploaded = 0;
};

constexpr long kReceiveBufferBytes = 256 * 1024;
constexpr int64_t kMostReservedBytes = 64 * 1024 * 1024;

uint64_t KiB(uint32_t kb) {
    return uint64_t(kb) * 1024;
}

bool TooSmall(const ST_HTTPREQUEST& r, uint64_t length) {
    return length < KiB(r.nMinKB);
}
bool TooLarge(const ST_HTTPREQUEST& r, uint64_t length) {
    if (r.nMaxKB != 0)
        return length > KiB(r.nMaxKB);
    const qint64 ceiling = r.nCeilingBytes > 0 ? r.nCeilingBytes : kMostPictureBytes;
    return !r.strSavePath.isEmpty() && length > uint64_t(ceiling); // an endless picture stops here
}

// A file's first bytes stay in memory: enough to tell a picture from a text page.
constexpr qsizetype kHeadBytes = 1024;

// The number after the first "Content-Length:" of the block, or -1.
int64_t DeclaredLength(const QByteArray& block) {
    qsizetype at = block.indexOf("Content-Length:");
    if (at < 0)
        at = block.indexOf("content-length:"); // HTTP/2 sends its names in lower case
    if (at < 0)
        return -1;
    qsizetype i = at + 15;
    while (i < block.size() && block[i] == ' ')
        ++i;
    uint64_t length = 0;
    bool digits = false;
    for (; i < block.size() && block[i] >= '0' && block[i] <= '9'; ++i) {
        digits = true;
        length = std::min<uint64_t>(length * 10 + uint64_t(block[i] - '0'), uint64_t(INT64_MAX) / 10);
    }
    return digits ? int64_t(length) : 0;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    QByteArray line(data, qsizetype(size * count));
    if (line.startsWith("HTTP/")) {
        // A new response (after a redirect or an interim 100): its block replaces the one before.
        t->headerBlock.clear();
        const QList<QByteArray> parts = line.simplified().split(' ');
        t->response.nStatus = parts.size() >= 2 ? parts[1].toInt() : 0;
    }
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    t->headerBlock += line + "\r\n";
    if (line.isEmpty()) {
        t->stall.HeadersDone(Clock::now());
        t->response.strHeaders = QString::fromLatin1(t->headerBlock);
        // gzip anywhere in the headers, as always; and a deflated body (zlib-wrapped or raw).
        t->response.bGzip = t->headerBlock.contains("gzip") || t->headerBlock.toLower().contains("content-encoding: deflate");
    }
    return size * count;
}

void ApplyMarksWhileReading(Transfer* t) {
    QByteArray& body = t->response.body;
    const QByteArray& start = t->request.strStartMark;
    const QByteArray& end = t->request.strEndMark;
    if (!start.isEmpty()) {
        for (qsizetype at = body.indexOf(start); at >= 0; at = body.indexOf(start))
            body.remove(0, at + start.size());
    }
    if (!end.isEmpty()) {
        const qsizetype at = body.indexOf(end);
        if (at >= 0) {
            body.truncate(at);
            t->endMarkReached = true;
        }
    }
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    t->stall.BodyPiece(Clock::now());
    if (!t->declaredChecked) {
        // A declared length outside the limits fails before any byte of the body is kept.
        t->declaredChecked = true;
        if (!t->request.strSavePath.isEmpty() && (t->response.nStatus < 200 || t->response.nStatus > 299)) {
            t->failed = true; // an error page is no file, whatever its size
            t->response.bNotPicture = true;
            return 0;
        }
        t->applyMarks = !t->response.bGzip && t->request.strSavePath.isEmpty();
        const int64_t declared = DeclaredLength(t->headerBlock);
        if (declared >= 0 && (TooSmall(t->request, uint64_t(declared)) || TooLarge(t->request, uint64_t(declared)))) {
            t->failed = true;
            t->response.bOutsideLimits = true;
            return 0;
        }
        if (!t->part && declared > kMostPageBytes) {
            t->failed = true;
            t->response.bTooLarge = true;
            return 0;
        }
        // The body grows in one piece, not by doubling and copying (a declared length may lie).
        if (declared > 0 && !t->part)
            t->response.body.reserve(qsizetype(std::min<int64_t>(declared, kMostReservedBytes)));
    }
    t->received += bytes;
    if (t->part) {
        if (t->part->IsOpen() && !t->part->Write(data, qint64(bytes))) {
            t->failed = t->writeFailed = true;
            return 0;
        }
        QByteArray& head = t->response.body;
        if (head.size() < kHeadBytes)
            head.append(data, std::min<qsizetype>(qsizetype(bytes), kHeadBytes - head.size()));
    } else {
        if (t->received > uint64_t(kMostPageBytes)) { // a page without end
            t->failed = true;
            t->response.bTooLarge = true;
            return 0;
        }
        t->response.body.append(data, qsizetype(bytes));
        if (t->applyMarks) {
            ApplyMarksWhileReading(t);
            if (t->endMarkReached)
                return 0; // stops the transfer; the body is complete for the caller
        }
    }
    if (TooLarge(t->request, t->received)) {
        t->failed = true;
        t->response.bOutsideLimits = true;
        return 0;
    }
    return bytes;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
    auto* t = static_cast<Transfer*>(user);
    const auto now = Clock::now();
    curl_off_t pretransfer = 0;
    if (curl_easy_getinfo(t->curl, CURLINFO_PRETRANSFER_TIME_T, &pretransfer) == CURLE_OK && pretransfer > 0)
        t->stall.Connected(now);
    if (uploaded != t->uploaded) {
        t->uploaded = uploaded;
        t->stall.Sent(now);
    }
    if (t->stall.Expired(now)) {
        t->failed = true;
        return 1;
    }
    if (t->request.pStop && t->request.pStop->load()) {
        t->stopped = true;
        return 1;
    }
    return 0;
}

std::atomic<int> g_pageTimeLimitForTests{0};

long PageTimeLimitMs(const ST_HTTPREQUEST& request) {
    if (const int forTests = g_pageTimeLimitForTests.load())
        return forTests;
    return long(std::max<int64_t>(120000, 10 * int64_t(request.dwReadTimeout)));
}

bool IsNetworkFailure(CURLcode code) {
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return true;
    default:
        return false;
    }
}

curl_slist* HeaderList(const QString& headers) {
    curl_slist* list = nullptr;
    for (const QString& line : headers.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        list = curl_slist_append(list, line.toUtf8().constData());
    // A body goes out as it is, without waiting for "100 Continue".
    return curl_slist_append(list, "Expect:");
}

// An http or https address with a host: the scheme in any letter case, then a host between the
// user part and the port. Anything else libcurl would refuse anyway; this saves it the attempt.
bool IsWebAddress(const QByteArray& url) {
    const QByteArray head = url.left(8).toLower();
    const qsizetype at = head.startsWith("http://") ? 7 : head == "https://" ? 8 : 0;
    if (at == 0)
        return false;
    qsizetype end = at;
    while (end < url.size() && url[end] != '/' && url[end] != '?' && url[end] != '#')
        ++end;
    QByteArray authority = url.mid(at, end - at);
    authority = authority.mid(authority.lastIndexOf('@') + 1);
    const qsizetype colon = authority.startsWith('[') ? authority.indexOf("]:") + 1 : authority.lastIndexOf(':');
    const QByteArray host = colon > 0 ? authority.left(colon) : authority;
    return !host.isEmpty() && host != "[]";
}

bool IsHexDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

} // namespace

QByteArray WireAddress(const QString& address) {
    static const char kHex[] = "0123456789ABCDEF";
    QByteArray wire;
    const QByteArray utf8 = address.toUtf8();
    wire.reserve(utf8.size());
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const auto byte = uchar(utf8[i]);
        const bool escapeThere = byte == '%' && i + 2 < utf8.size() && IsHexDigit(char16_t(uchar(utf8[i + 1]))) &&
                                 IsHexDigit(char16_t(uchar(utf8[i + 2])));
        if (byte <= 0x20 || byte >= 0x7F || (byte == '%' && !escapeThere)) {
            wire += '%';
            wire += kHex[byte >> 4];
            wire += kHex[byte & 15];
        } else {
            wire += char(byte);
        }
    }
    return wire;
}

bool RequestOnce(ST_HTTPRESPONSE& response, const ST_HTTPREQUEST& request, int fetchOptions) {
    response.body.clear();
    response.strStartMark = request.strStartMark;
    response.strEndMark = request.strEndMark;
    response.bGzip = false;
    response.bOutsideLimits = false;
    response.bSaved = false;
    response.strFinalUrl.clear();
    response.nStatus = 0;
    response.bNetworkFailure = false;
    response.bNotPicture = false;
    response.bTooLarge = false;
    response.bStopped = false;
    response.bCertificateFailure = false;
    response.nBodyBytes = 0;
    if (request.pStop && request.pStop->load()) {
        response.bStopped = true;
        return false;
    }

    // The user's text as it stands, with only what cannot go on the wire escaped.
    const QByteArray url = WireAddress(request.strUrl.trimmed());
    if (!IsWebAddress(url))
        return false;

    PooledHandle handle;
    CURL* curl = handle.get();
    Transfer transfer(curl, request, response);
    PartFile part;
    if (!request.strSavePath.isEmpty()) {
        part.Open(request.strSavePath); // a folder that takes no file fails nothing: the file is not saved
        transfer.part = &part;
    }
    curl_slist* headers = HeaderList(request.strHeaders);
    const QByteArray verb = request.strVerb.toUtf8();
    const QByteArray body = request.pBody.left(qstrnlen(request.pBody.constData(), request.pBody.size()));
    const QByteArray caFile = HttpCaFile().toLocal8Bit();

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_USERAGENT, (fetchOptions & FETCH_IEAGENT) ? kIeUserAgent : kDefaultUserAgent);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, (fetchOptions & FETCH_NOREDIRECT) ? 0L : 1L);
    // Only http and https, for the first request and for every redirect.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Slower than 1 KiB/s for the whole read time-out fails, whatever trickles in.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1024L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(std::max<uint32_t>(request.dwReadTimeout / 1000, 1)));
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 20L);
    // Pictures may take as long as they steadily come; a page has an end.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.strSavePath.isEmpty() ? PageTimeLimitMs(request) : 0L);
    curl_easy_setopt(curl, CURLOPT_AUTOREFERER, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TCP_NODELAY, 1L);
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, kReceiveBufferBytes); // a picture in a few reads
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(std::max<uint32_t>(request.dwTimeout, 1)));
    curl_easy_setopt(curl, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.isEmpty() ? DefaultCaFile() : caFile.constData());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L); // also undoes the method of the handle's last fetch
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, nullptr);
    if (!body.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.constData());
    }
    if (verb == "HEAD")
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    else if (verb != (body.isEmpty() ? "GET" : "POST"))
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, verb.constData());

    const CURLcode code = curl_easy_perform(curl);
    curl_slist_free_all(headers);
    const char* finalUrl = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &finalUrl) == CURLE_OK && finalUrl)
        response.strFinalUrl = QString::fromUtf8(finalUrl);

    if (transfer.stopped) {
        response.bStopped = true;
        return false; // the part file goes with the part
    }
    bool ok = code == CURLE_OK || (code == CURLE_WRITE_ERROR && transfer.endMarkReached && !transfer.failed);
    if (transfer.failed)
        ok = false;
    response.bCertificateFailure = code == CURLE_PEER_FAILED_VERIFICATION || code == CURLE_SSL_CACERT_BADFILE ||
                                   code == CURLE_SSL_ISSUER_ERROR;
    response.bNetworkFailure = response.bCertificateFailure || IsNetworkFailure(code) || (transfer.failed && !response.bOutsideLimits && !response.bNotPicture &&
                                                          !response.bTooLarge && !transfer.writeFailed);
    response.nBodyBytes = qint64(transfer.received);
    if (!transfer.headerBlock.isEmpty() && response.strHeaders.isEmpty())
        response.strHeaders = QString::fromLatin1(transfer.headerBlock);
    if (!ok)
        return false;
    const uint64_t length = transfer.part ? transfer.received : uint64_t(response.body.size());
    if (TooSmall(request, length) || TooLarge(request, length)) {
        response.bOutsideLimits = true;
        return false;
    }
    if (transfer.part) {
        if (!IsFileAnswer(response.nStatus, response.strHeaders, response.body)) {
            response.bNotPicture = true;
            return false; // the temporary file goes with the part
        }
        response.bSaved = part.IsOpen() && part.Commit(); // a file that cannot be written fails nothing
    }
    return true;
}

void SetPageTimeLimitForTests(int milliseconds) {
    g_pageTimeLimitForTests = milliseconds;
}

bool FetchUrl(ST_HTTPREQUEST& request, ST_HTTPRESPONSE& response, int fetchOptions) {
    if (request.byAttempts == 0)
        return false;
    for (int attempt = 1;; ++attempt) {
        if (RequestOnce(response, request, fetchOptions)) {
            if (request.nMinLength == 0 && request.strRetryMark.isEmpty())
                return true;
            QByteArray copy;
            if ((fetchOptions & FETCH_CACHEWRITE) && response.bGzip)
                GunzipBody(copy, response.body.constData(), response.body.size());
            else
                copy = response.body;
            if (uint64_t(copy.size()) > request.nMinLength &&
                (request.strRetryMark.isEmpty() || !copy.contains(request.strRetryMark)))
                return true;
        }
        // A picture outside the size limits is refused for good: the next try is for failures only.
        if (response.bOutsideLimits || response.bStopped)
            return false;
        // The pause after each failed attempt, in beats that look at the stop.
        const auto pauseEnd = Clock::now() + std::chrono::seconds(request.byRetryDelay);
        while (Clock::now() < pauseEnd) {
            if (request.pStop && request.pStop->load()) {
                response.bStopped = true;
                return false;
            }
            std::this_thread::sleep_for(std::min<Clock::duration>(pauseEnd - Clock::now(), std::chrono::milliseconds(50)));
        }
        if (attempt >= request.byAttempts)
            return false;
    }
}

bool IsFileAnswer(int status, const QString& headers, const QByteArray& body) {
    if (status < 200 || status > 299)
        return false;
    for (const QString& line : headers.split(QStringLiteral("\r\n"))) {
        if (!line.startsWith(QStringLiteral("content-type:"), Qt::CaseInsensitive))
            continue;
        const QString type = line.mid(13).trimmed().toLower();
        if (type.startsWith(QStringLiteral("text/")) || type.startsWith(QStringLiteral("application/json")))
            return false;
    }
    for (const char byte : body) {
        if (byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n')
            continue;
        return byte != '<' && byte != '{';
    }
    return true;
}
