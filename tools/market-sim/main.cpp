// market-sim [--port N] [CATALOGUE.json]: serves the catalogue's shops (the demo shops without one)
// on 127.0.0.1 until stopped.
#include "MarketSim.h"

#include <QCoreApplication>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <cstdlib>

// Exits with 0 after help, 2 on bad options or an unreadable catalogue, 1 when it cannot listen,
// and 0 on SIGINT or SIGTERM.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Drops the program name.
    QStringList args = app.arguments().mid(1);
    int port = 0;
    int pageDelay = -1; // --page-delay: the catalogue's otherwise
    QString cataloguePath;
    QTextStream err(stderr);
    const char* usage = "usage: market-sim [--port PORT] [--page-delay MS] [CATALOGUE.json]\n"
                        "--page-delay MS: every page waits MS milliseconds at the site before its first byte.\n"
                        "A local marketplace on 127.0.0.1 for trying vantrel: point http_proxy (and https_proxy) at the\n"
                        "address it prints; for https, trust the certificate file it prints second (SSL_CERT_FILE).\n"
                        "Without a catalogue it serves its demo shops.\n";
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--help") || args[i] == QLatin1String("-h")) {
            QTextStream(stdout) << usage;
            return 0;
        }
        // An option given without a value falls through to the unknown-option branch: a trailing
        // "--port" exits with 2.
        if (args[i] == QLatin1String("--port") && i + 1 < args.size()) {
            port = args[++i].toInt();
        } else if (args[i] == QLatin1String("--page-delay") && i + 1 < args.size()) {
            // A negative or non-numeric delay becomes 0, since toInt returns 0 on failure.
            pageDelay = std::max(0, args[++i].toInt());
        } else if (args[i].startsWith(u'-')) {
            err << "market-sim: unknown option " << args[i] << Qt::endl << usage;
            return 2;
        } else {
            // If several paths are given, the last one wins.
            cataloguePath = args[i];
        }
    }
    sim::Catalogue catalogue = sim::DemoCatalogue();
    if (!cataloguePath.isEmpty()) {
        QString error;
        if (!sim::LoadCatalogue(cataloguePath, catalogue, &error)) {
            err << "market-sim: " << cataloguePath << ": " << error << Qt::endl;
            return 2;
        }
    }
    // -1 means no --page-delay was given, so the catalogue's own delay stays.
    if (pageDelay >= 0)
        catalogue.pageDelayMs = pageDelay;
    sim::MarketSim market(catalogue);
    // Who visits: each user agent and language once (a browser engine shows itself here).
    market.onNewAgent = [](const QString& agent) { std::fprintf(stderr, "market-sim: agent: %s\n", qPrintable(agent)); };
    if (!market.Start(port)) {
        err << "market-sim: cannot listen on 127.0.0.1:" << port << Qt::endl;
        return 1;
    }
    QTextStream out(stdout);
    // The address is the first stdout line and the certificate path the second, printed only when
    // there is one.
    out << market.address() << Qt::endl;
    if (!market.caFile().isEmpty())
        out << market.caFile() << Qt::endl; // the https side's certificate, for SSL_CERT_FILE
    err << "market-sim: serving " << catalogue.shops.size() << " shops; use http_proxy=" << market.address() << Qt::endl;
    for (const sim::Shop& shop : catalogue.shops)
        err << "  http://" << shop.host << "/" << Qt::endl;
    // Captureless lambdas convert to plain handlers; _Exit ends at once with status 0, skipping
    // destructors and the event loop.
    std::signal(SIGINT, [](int) { std::_Exit(0); });
    std::signal(SIGTERM, [](int) { std::_Exit(0); });
    return app.exec();
}
