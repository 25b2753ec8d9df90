/*
 * Converts cookies between the engine's cookie objects and the jar's tab-separated Netscape lines,
 * and ties a web profile's cookie store to the jar link. BridgeCookies connects the store's add
 * and remove signals to the link once per store, then pushes every jar line into the store on each
 * call. The link lives in a function-local static that SetCookieJarLink replaces.
 */
#include "WebCookies.h"

#include <QDateTime>
#include <QUrl>
#include <QVariant>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

QString NetscapeLine(const QNetworkCookie& cookie) {
    QString domain = cookie.domain();
    const bool subdomains = domain.startsWith(u'.');
    // Session cookies are written with expiry 0, and CookieFromNetscapeLine sets a date only above
    // 0, so they come back as session cookies.
    const qint64 expiry = cookie.isSessionCookie() ? 0 : cookie.expirationDate().toSecsSinceEpoch();
    const QString line = QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7")
                             .arg(domain, subdomains ? QStringLiteral("TRUE") : QStringLiteral("FALSE"),
                                  cookie.path().isEmpty() ? QStringLiteral("/") : cookie.path(),
                                  cookie.isSecure() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"),
                                  QString::number(expiry), QString::fromUtf8(cookie.name()),
                                  QString::fromUtf8(cookie.value()));
    return cookie.isHttpOnly() ? QStringLiteral("#HttpOnly_") + line : line;
}

QNetworkCookie CookieFromNetscapeLine(const QString& line) {
    QString text = line;
    const bool httpOnly = text.startsWith(QLatin1String("#HttpOnly_"));
    // 10 is the length of the #HttpOnly_ prefix.
    if (httpOnly)
        text.remove(0, 10);
    const QStringList fields = text.split(u'\t');
    // Any other field count, such as a comment or blank line, gives a default cookie with an empty
    // name, which BridgeCookies skips.
    if (fields.size() != 7)
        return QNetworkCookie();
    QNetworkCookie cookie(fields[5].toUtf8(), fields[6].toUtf8());
    cookie.setDomain(fields[0]);
    cookie.setPath(fields[2]);
    cookie.setSecure(fields[3] == QLatin1String("TRUE"));
    cookie.setHttpOnly(httpOnly);
    const qint64 expiry = fields[4].toLongLong();
    if (expiry > 0)
        cookie.setExpirationDate(QDateTime::fromSecsSinceEpoch(expiry));
    return cookie;
}

namespace {

// Set on the user-interface thread before any page opens, read there only.
CookieJarLink& Link() {
    static CookieJarLink link = DefaultCookieJarLink();
    return link;
}

} // namespace

void SetCookieJarLink(const CookieJarLink& link) {
    Link() = link;
}

void BridgeCookies(QWebEngineProfile* profile) {
    const CookieJarLink link = Link();
    if (!link.add || !link.all)
        return;
    QWebEngineCookieStore* store = profile->cookieStore();
    // The property marks a store already connected, so later calls for the same profile add no
    // second pair of handlers.
    if (!store->property("vantrelBridged").toBool()) {
        store->setProperty("vantrelBridged", true);
        QObject::connect(store, &QWebEngineCookieStore::cookieAdded, store,
                         [add = link.add](const QNetworkCookie& cookie) { add(NetscapeLine(cookie)); });
        // A cookie the engine deletes (a sign-out) leaves the jar too, and is not put back.
        if (link.remove)
            QObject::connect(store, &QWebEngineCookieStore::cookieRemoved, store,
                             [remove = link.remove](const QNetworkCookie& cookie) { remove(NetscapeLine(cookie)); });
    }
    // Every opening: the jar may have learnt cookies from fetches since the last one.
    for (const QString& line : link.all()) {
        const QNetworkCookie cookie = CookieFromNetscapeLine(line);
        if (cookie.name().isEmpty())
            continue;
        const bool hostOnly = !cookie.domain().startsWith(u'.');
        const QString host = hostOnly ? cookie.domain() : cookie.domain().mid(1);
        QNetworkCookie pushed = cookie;
        if (hostOnly)
            pushed.setDomain(QString()); // a domain would widen it to every sub-host
        store->setCookie(pushed, QUrl(QStringLiteral("%1://%2/").arg(cookie.isSecure() ? "https" : "http", host)));
    }
}
