// market-sim: a local marketplace on 127.0.0.1. It answers requests in proxy form (point http_proxy
// at it) by host and path, and plain requests by their Host header.
#pragma once

#include "Catalogue.h"

#include <QByteArray>
#include <QSet>
#include <QStringList>
#include <QString>

#include <mutex>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class ScriptedServer;
class QTemporaryDir;
namespace httplib {
class SSLServer;
}

namespace sim {

struct Answer {
    int status = 200;
    QByteArray contentType = "text/html";
    QByteArray body;
    bool gzip = false;
    bool noLength = false;  // no Content-Length: the body ends with the connection
    int slowMs = 0;         // pause between pieces of the body
    bool failOnce = false;  // the first request of this address is reset
    QByteArray location{};  // a redirect's target
    QByteArray headers{};   // further header lines, CR LF each
    bool tokenOnce = false; // the first request of this address gets the routine token answer
    bool reset = false;     // the connection is reset
};

// Real picture bytes of the format ("jpg", "png", "gif"), padded behind the image's end to the size.
QByteArray PictureBytes(const QString& format, int size, int seed);

// The answer for one request: host, path and query as sent, and whether the visitor signed in.
Answer Route(const Catalogue& catalogue, const QString& host, const QString& path, const QString& query,
             bool signedIn = false);

// The cookie the sign-in page and the slider check set, that lifts the blocks.
inline const QByteArray kSignedInCookie = "sim_signed_in=1";

class MarketSim {
public:
    explicit MarketSim(Catalogue catalogue);
    ~MarketSim();

    // Listens on 127.0.0.1 (port 0: any free one) and serves on threads of its own.
    bool Start(int port = 0);
    void Stop();
    int port() const { return m_port; }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    int requestCount() const { return m_requests.load(); }
    // The certificate the https side answers with (its own authority, naming every host served): for
    // SetHttpCaFile or SSL_CERT_FILE.
    QString caFile() const { return m_caFile; }
    // Each user agent and Accept-Language its visitors sent, once, as "AGENT | LANGUAGE", in the order
    // first seen; told to the callback too (set before Start). Any thread.
    QStringList seenAgents() const;
    std::function<void(const QString&)> onNewAgent;

private:
    bool StartTls();

    Catalogue m_catalogue;
    std::unique_ptr<QTemporaryDir> m_tlsDir;
    std::unique_ptr<httplib::SSLServer> m_tls;
    std::thread m_tlsThread;
    int m_tlsPort = 0;
    QString m_caFile;
    std::unique_ptr<ScriptedServer> m_server;
    int m_port = 0;
    std::atomic<int> m_requests{0};
    std::atomic<bool> m_signInSeen{false};
    std::mutex m_failedLock;
    QSet<QString> m_failedOnce;
    mutable std::mutex m_agentLock;
    QStringList m_agents;
};

} // namespace sim
