/*
 * A loopback HTTP/1.1 server for tests that answers each request with a script of steps chosen by
 * its path. The constructor binds and listens, registers a 404 default under "*", and starts an
 * accept thread. That thread polls, accepts, and starts one Serve thread per connection. Serve
 * parses requests one after another on the same connection, records each in m_requests, runs the
 * handler's steps (send bytes, sleep, reset, close, or tunnel to another local port), and keeps
 * the connection open unless the client asked to close it. m_lock guards handlers, recorded
 * requests, open sockets and connection threads. The destructor stops accepting, shuts the open
 * sockets down and joins every thread.
 */
#include "ScriptedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

// The first header whose name matches, ignoring case; empty when there is none.
QByteArray ScriptedServer::Request::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QByteArray();
}

// Port 0 lets the system pick a free port, which getsockname reads back below.
ScriptedServer::ScriptedServer(int port) {
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    // On failure the port stays 0 and an empty thread is started, so the destructor's join still
    // has a thread to join.
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_listen, 128) != 0) {
        m_port = 0;
        m_acceptThread = std::thread([] {});
        return;
    }
    socklen_t length = sizeof address;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    on("*", Reply(404, "not found"));
    m_acceptThread = std::thread([this] { AcceptLoop(); });
}

ScriptedServer::~ScriptedServer() {
    // The accept loop sees this within one 50 ms poll and returns.
    m_stopping = true;
    m_acceptThread.join();
    ::close(m_listen);
    std::vector<std::thread> threads;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        // Shutting the sockets wakes connection threads blocked in recv, so their joins return.
        for (int socket : m_sockets)
            ::shutdown(socket, SHUT_RDWR);
        // The joins happen outside the lock, because a finishing Serve thread takes m_lock in
        // Forget.
        threads.swap(m_connectionThreads);
    }
    for (auto& thread : threads)
        thread.join();
}

QString ScriptedServer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

void ScriptedServer::on(const QByteArray& path, Script script) {
    // A fixed script is wrapped in a handler that ignores the request.
    on(path, [script](const Request&) { return script; });
}

void ScriptedServer::on(const QByteArray& path, Handler handler) {
    const std::lock_guard<std::mutex> lock(m_lock);
    // Replaces any earlier handler for the same path; this may be called while requests are being
    // served.
    m_handlers[path] = std::move(handler);
}

std::vector<ScriptedServer::Request> ScriptedServer::requests() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_requests;
}

QByteArray ScriptedServer::Response(int status, const QByteArray& body, const QByteArray& extraHeaders) {
    // Status 200 gives "HTTP/1.1 200 OK"; 404 gives "HTTP/1.1 404 Error".
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + (status < 400 ? " OK\r\n" : " Error\r\n");
    head += extraHeaders;
    // A length is added only when the caller gave neither a Content-Length nor a Transfer-Encoding
    // header.
    if (!extraHeaders.contains("Content-Length:") && !extraHeaders.contains("Transfer-Encoding:"))
        head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    return head + "\r\n" + body;
}

ScriptedServer::Script ScriptedServer::Reply(int status, const QByteArray& body, const QByteArray& extraHeaders) {
    return {Send(Response(status, body, extraHeaders))};
}

void ScriptedServer::AcceptLoop() {
    while (!m_stopping) {
        pollfd waiting{m_listen, POLLIN, 0};
        // The timeout bounds how long a stop request goes unnoticed.
        if (::poll(&waiting, 1, 50) <= 0)
            continue;
        const int socket = ::accept(m_listen, nullptr, nullptr);
        if (socket < 0)
            continue;
        int yes = 1;
        ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        // Numbers start at 1; every request read on one socket carries the same number.
        const int connection = ++m_connections;
        const std::lock_guard<std::mutex> lock(m_lock);
        m_sockets.push_back(socket);
        m_connectionThreads.emplace_back([this, socket, connection] { Serve(socket, connection); });
    }
}

ScriptedServer::Script ScriptedServer::ScriptFor(const Request& request) {
    Handler handler;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        // Recorded before the handler runs, so even requests whose handler blocks show up in
        // requests().
        m_requests.push_back(request);
        auto found = m_handlers.find(request.path);
        // An exact path match wins; otherwise the "*" handler is used.
        handler = found != m_handlers.end() ? found->second : m_handlers["*"];
    }
    // Called outside the lock, so a handler can call on() or requests() itself.
    return handler(request);
}

namespace {

// False when the peer has closed the connection or recv fails.
bool ReadMore(int socket, QByteArray& buffer) {
    char chunk[16384];
    const ssize_t got = ::recv(socket, chunk, sizeof chunk, 0);
    if (got <= 0)
        return false;
    buffer.append(chunk, got);
    return true;
}

QByteArray PathOf(const QByteArray& target) {
    QByteArray path = target;
    const qsizetype scheme = path.indexOf("://");
    if (scheme >= 0) {
        const qsizetype slash = path.indexOf('/', scheme + 3);
        path = slash < 0 ? QByteArray("/") : path.mid(slash);
    }
    const qsizetype query = path.indexOf('?');
    return query < 0 ? path : path.left(query);
}

} // namespace

void ScriptedServer::Forget(int socket) {
    const std::lock_guard<std::mutex> lock(m_lock);
    // Dropped from the list so the destructor does not shut down a descriptor that is already
    // closed.
    std::erase(m_sockets, socket);
    ::close(socket);
}

namespace {

bool SendAll(int socket, const char* data, qsizetype size) {
    // Loops over partial sends; MSG_NOSIGNAL makes a closed peer return an error instead of
    // raising SIGPIPE.
    for (qsizetype sent = 0; sent < size;) {
        const ssize_t n = ::send(socket, data + sent, size_t(size - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

// Relays the client's connection to a local port until either side ends.
void Relay(int client, int port, const QByteArray& pending) {
    // The bytes already read after the request head are sent to the target first, so nothing the
    // client sent early is lost.
    const int target = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (target < 0 || ::connect(target, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        !SendAll(target, pending.constData(), pending.size())) {
        if (target >= 0)
            ::close(target);
        return;
    }
    pollfd ends[2] = {{client, POLLIN, 0}, {target, POLLIN, 0}};
    char chunk[16384];
    for (bool open = true; open;) {
        // Thirty seconds without traffic on either end also ends the relay.
        if (::poll(ends, 2, 30000) <= 0)
            break;
        for (int i = 0; i < 2 && open; ++i) {
            if (!(ends[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t n = ::recv(ends[i].fd, chunk, sizeof chunk, 0);
            // Bytes read from one end go to the other. Zero bytes (the end closed) or a failed
            // send ends the relay.
            open = n > 0 && SendAll(ends[1 - i].fd, chunk, n);
        }
    }
    ::shutdown(client, SHUT_WR);
    ::close(target);
}

} // namespace

// Handles any number of requests on one connection. The buffer keeps bytes read past one request
// for the next one.
void ScriptedServer::Serve(int socket, int connection) {
    QByteArray buffer;
    for (;;) {
        qsizetype headEnd;
        while ((headEnd = buffer.indexOf("\r\n\r\n")) < 0) {
            if (!ReadMore(socket, buffer)) {
                Forget(socket);
                return;
            }
        }
        Request request;
        request.connection = connection;
        // Lines are split on '\n' and trimmed later, which removes the '\r' of each CRLF.
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        request.path = PathOf(request.target);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            // Lines without a name before a colon are skipped.
            if (colon > 0)
                request.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
        }
        // Drops the head and its four-byte blank-line terminator.
        buffer.remove(0, headEnd + 4);
        // Without a Content-Length the length is 0 and no body is read.
        const qsizetype bodyLength = request.header("Content-Length").toLongLong();
        while (buffer.size() < bodyLength) {
            if (!ReadMore(socket, buffer)) {
                Forget(socket);
                return;
            }
        }
        request.body = buffer.left(bodyLength);
        buffer.remove(0, bodyLength);

        // Steps run in order. Reset, Close and Tunnel end the connection; the others continue with
        // the next step.
        for (const Step& step : ScriptFor(request)) {
            switch (step.kind) {
            case Step::Send:
                for (qsizetype sent = 0; sent < step.bytes.size();) {
                    // A failed send abandons only this step; the later steps still run.
                    const ssize_t n = ::send(socket, step.bytes.constData() + sent, step.bytes.size() - sent, MSG_NOSIGNAL);
                    if (n <= 0)
                        break;
                    sent += n;
                }
                break;
            case Step::Sleep:
                // Sleeps in slices of at most 10 ms so the destructor's stop cuts it short: 25 ms
                // is slept as 10, 10 and 5.
                for (int waited = 0; waited < step.ms && !m_stopping; waited += 10)
                    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(10, step.ms - waited)));
                break;
            case Step::Reset: {
                // A zero linger time makes the close send a reset rather than a normal end.
                linger hard{1, 0};
                ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
                Forget(socket);
                return;
            }
            case Step::Close:
                ::shutdown(socket, SHUT_WR);
                Forget(socket);
                return;
            case Step::Tunnel:
                // For a tunnel, the step's ms field holds the port to relay to, and the bytes left
                // in the buffer go there first.
                Relay(socket, step.ms, buffer);
                Forget(socket);
                return;
            }
        }
        // Without "Connection: close" the loop waits for another request on the same socket.
        if (request.header("Connection").compare("close", Qt::CaseInsensitive) == 0) {
            Forget(socket);
            return;
        }
    }
}
