// A wide-area link in front of a local server, for the benchmarks: a TCP forwarder that delays every
// piece by half the round trip in each direction, makes each new connection wait one round trip (its
// handshake), and sends the downstream pieces of all connections through one link of the given rate
// (first come, first served), as a shared access line would.
//   link-sim UPSTREAM_PORT RTT_MS RATE_MBIT [CONNECTION_LOG]
// Prints "http://127.0.0.1:PORT" on its first line once it listens. Each accepted connection appends
// one line to CONNECTION_LOG.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// One direction of the link: pieces leave in the order they came, each after the ones before it
// have gone through at the rate.
class Line {
public:
    explicit Line(double bytesPerSecond) : m_bytesPerSecond(bytesPerSecond) {}
    // When a piece of this size that arrives now has gone through.
    Clock::time_point Through(size_t bytes) {
        const std::lock_guard<std::mutex> lock(m_lock);
        const Clock::time_point start = std::max(Clock::now(), m_free);
        m_free = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(double(bytes) / m_bytesPerSecond));
        return m_free;
    }

private:
    const double m_bytesPerSecond;
    std::mutex m_lock;
    Clock::time_point m_free{};
};

struct Piece {
    std::vector<char> bytes; // empty: the sender closed
    Clock::time_point due;
};

// Reads from one socket and writes to the other, each piece when it is due.
class Direction {
public:
    Direction(int from, int to, Line* line, Clock::duration delay, Clock::time_point notBefore)
        : m_from(from), m_to(to), m_line(line), m_delay(delay), m_notBefore(notBefore) {}

    void Run() {
        std::thread writer([this] { Write(); });
        Read();
        writer.join();
    }

private:
    void Read() {
        for (;;) {
            Piece piece;
            piece.bytes.resize(16384);
            const ssize_t got = ::read(m_from, piece.bytes.data(), piece.bytes.size());
            piece.bytes.resize(got > 0 ? size_t(got) : 0);
            const Clock::time_point through = m_line ? m_line->Through(piece.bytes.size()) : Clock::now();
            piece.due = std::max(through + m_delay, m_notBefore);
            const bool end = piece.bytes.empty();
            {
                const std::lock_guard<std::mutex> lock(m_lock);
                m_pieces.push_back(std::move(piece));
            }
            m_ready.notify_one();
            if (end)
                return;
        }
    }

    void Write() {
        for (;;) {
            Piece piece;
            {
                std::unique_lock<std::mutex> lock(m_lock);
                m_ready.wait(lock, [&] { return !m_pieces.empty(); });
                piece = std::move(m_pieces.front());
                m_pieces.pop_front();
            }
            std::this_thread::sleep_until(piece.due);
            if (piece.bytes.empty()) {
                ::shutdown(m_to, SHUT_WR);
                return;
            }
            size_t sent = 0;
            while (sent < piece.bytes.size()) {
                const ssize_t n = ::send(m_to, piece.bytes.data() + sent, piece.bytes.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) {
                    ::shutdown(m_from, SHUT_RD); // the other side is gone: stop reading this way
                    break;
                }
                sent += size_t(n);
            }
        }
    }

    const int m_from, m_to;
    Line* const m_line;
    const Clock::duration m_delay;
    const Clock::time_point m_notBefore;
    std::mutex m_lock;
    std::condition_variable m_ready;
    std::deque<Piece> m_pieces;
};

int ConnectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: link-sim UPSTREAM_PORT RTT_MS RATE_MBIT [CONNECTION_LOG]\n");
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    const int upstreamPort = std::atoi(argv[1]);
    const auto halfTrip = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(std::atof(argv[2]) / 2));
    const double bytesPerSecond = std::atof(argv[3]) * 1e6 / 8;
    FILE* log = argc > 4 ? std::fopen(argv[4], "a") : nullptr;
    static Line down(bytesPerSecond), up(bytesPerSecond);

    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 256) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        std::perror("link-sim");
        return 1;
    }
    std::printf("http://127.0.0.1:%d\n", ntohs(address.sin_port));
    std::fflush(stdout);
    for (;;) {
        const int client = ::accept(listener, nullptr, nullptr);
        if (client < 0)
            continue;
        ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        if (log) {
            std::fputs("connection\n", log);
            std::fflush(log);
        }
        // The handshake: nothing reaches the server before one round trip has passed.
        const Clock::time_point opened = Clock::now() + 2 * halfTrip;
        std::thread([client, upstreamPort, halfTrip, opened] {
            const int server = ConnectTo(upstreamPort);
            if (server < 0) {
                ::close(client);
                return;
            }
            auto toServer = std::make_unique<Direction>(client, server, &up, halfTrip, opened);
            auto toClient = std::make_unique<Direction>(server, client, &down, halfTrip, opened);
            std::thread upstream([&] { toServer->Run(); });
            toClient->Run();
            upstream.join();
            ::close(server);
            ::close(client);
        }).detach();
    }
}
