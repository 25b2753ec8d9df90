#include "PastedAddresses.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace {

// What ends an address in pasted text: blanks, and the brackets and stops of Chinese text.
const QString kAddressEnds = QStringLiteral("\\s「」【】《》（）“”‘’，。！；、");

QString SchemeOf(const QString& address) {
    return address.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ? QStringLiteral("http") : QStringLiteral("https");
}

QString HostOf(const QString& address) {
    return QUrl(address).host().toLower();
}

// Reads the first ?key= or &key= in the raw text, undecoded, up to the next & or #: for
// "…?a=1&id=42#x" and "id" it gives "42". An absent key and an empty value both give an empty
// text.
QString QueryValue(const QString& address, const QString& key) {
    const QRegularExpression value(QStringLiteral("[?&]") + QRegularExpression::escape(key) + QStringLiteral("=([^&#]*)"));
    return value.match(address).captured(1);
}

QString ItemPage(const QString& scheme, bool tmall, const QString& id) {
    return scheme + (tmall ? QStringLiteral("://detail.tmall.com/item.htm?id=") : QStringLiteral("://item.taobao.com/item.htm?id=")) + id;
}

} // namespace

QStringList AddressesInText(const QString& text) {
    // The first branch takes http or https up to an end character. The second takes dotted hosts
    // ending in two or more letters, with an optional port and path, and its lookbehind keeps it
    // from starting inside a word, an e-mail address or a path.
    static const QRegularExpression address(
        QStringLiteral("https?://[^") + kAddressEnds + QStringLiteral("]+|(?<![\\w.@/-])(?:[A-Za-z0-9-]+\\.)+[A-Za-z]{2,}(?::\\d+)?(?:/[^") +
            kAddressEnds + QStringLiteral("]*)?"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList addresses;
    for (auto it = address.globalMatch(text); it.hasNext();) {
        const QString found = it.next().captured(0);
        // Without a scheme only a marketplace or short-link host, or a "www." one, is an address:
        // the words of a share text ("Nike.Air") are none.
        if (found.contains(QStringLiteral("://"))) {
            addresses << found;
            continue;
        }
        // The host tests need a scheme, so one is added only for the test; the address kept stays
        // as it was found.
        const QString withScheme = QStringLiteral("https://") + found;
        if (IsMarketplacePage(withScheme) || IsShortLinkHost(withScheme) || found.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
            addresses << found;
    }
    return addresses;
}

QString NormalizedAddress(const QString& pasted) {
    QString address = pasted.trimmed();
    if (!address.contains(QStringLiteral("://")))
        address.prepend(QStringLiteral("https://"));
    const QString scheme = SchemeOf(address);
    const QString host = HostOf(address);
    const QString path = QUrl(address).path();
    static const QRegularExpression phoneItem(QStringLiteral("^/i(\\d+)\\.htm"));
    static const QRegularExpression phoneOffer(QStringLiteral("^/offer/(\\d+)\\.html"));
    if ((host == u"h5.m.taobao.com" && path.contains(QStringLiteral("detail"))) ||
        (host == u"m.intl.taobao.com" && path.startsWith(QStringLiteral("/detail/")))) {
        const QString id = QueryValue(address, QStringLiteral("id"));
        if (!id.isEmpty())
            return ItemPage(scheme, false, id);
    }
    if (host == u"a.m.taobao.com") {
        const auto match = phoneItem.match(path);
        if (match.hasMatch())
            return ItemPage(scheme, false, match.captured(1));
    }
    if (host == u"detail.m.tmall.com" && path.startsWith(QStringLiteral("/item.htm"))) {
        const QString id = QueryValue(address, QStringLiteral("id"));
        if (!id.isEmpty())
            return ItemPage(scheme, true, id);
    }
    if (host == u"m.1688.com") {
        const auto match = phoneOffer.match(path);
        if (match.hasMatch())
            return scheme + QStringLiteral("://detail.1688.com/offer/") + match.captured(1) + QStringLiteral(".html");
    }
    return address;
}

bool IsShortLink(const QString& address) {
    const QString host = HostOf(NormalizedAddress(address));
    return host == u"m.tb.cn" || host == u"e.tb.cn";
}

namespace {

// Matches the domain itself or a dot-separated subdomain, so "shop.taobao.com" is under
// "taobao.com" but "xtaobao.com" is not.
bool HostUnder(const QString& host, std::initializer_list<const char*> domains) {
    for (const char* domain : domains) {
        if (host == QLatin1String(domain) || host.endsWith(u'.' + QLatin1String(domain)))
            return true;
    }
    return false;
}

bool IsWebAddress(const QUrl& url) {
    return url.scheme() == u"http" || url.scheme() == u"https";
}

} // namespace

bool IsShortLinkHost(const QString& address) {
    const QUrl url(address);
    return IsWebAddress(url) && HostUnder(url.host().toLower(), {"tb.cn"});
}

bool IsMarketplacePage(const QString& address) {
    const QUrl url(address);
    return IsWebAddress(url) && HostUnder(url.host().toLower(), {"taobao.com", "tmall.com", "tmall.hk", "1688.com"});
}

// A final address that is still a short link means the redirect did not leave it, so the page's
// script is searched instead; the backreference makes the closing quote match the opening one.
QString ShortLinkTarget(const QString& finalAddress, const QString& page) {
    QString target = finalAddress;
    if (target.isEmpty() || IsShortLink(target)) {
        static const QRegularExpression named(QStringLiteral("\\burl\\s*=\\s*(['\"])(https?://[^'\"]+)\\1"));
        target = named.match(page).captured(2);
    }
    if (target.isEmpty())
        return QString();
    // Addresses taken from page text may carry HTML-escaped ampersands.
    target.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    target = NormalizedAddress(target);
    const QString host = HostOf(target);
    const QString id = QueryValue(target, QStringLiteral("id"));
    const bool itemHost = host == u"item.taobao.com" || host == u"detail.tmall.com";
    if (itemHost && QUrl(target).path().startsWith(QStringLiteral("/item.htm")) && !id.isEmpty())
        return ItemPage(SchemeOf(target), host == u"detail.tmall.com", id); // the item alone, without the link's marks
    return target;
}

// Reads the address as given, without normalization, so an address without a scheme has no host
// and gives None.
LaterListKind LaterListKindOf(const QString& address) {
    const QUrl url(address);
    const QString host = url.host().toLower();
    const QString path = url.path();
    if (host == u"s.taobao.com" && path.startsWith(QStringLiteral("/list")))
        return LaterListKind::TaobaoList;
    if ((host == u"p4psearch.1688.com" && path.startsWith(QStringLiteral("/page.html"))) ||
        (host == u"s.1688.com" && path.startsWith(QStringLiteral("/selloffer/offer_search"))))
        return LaterListKind::OfferSearch;
    return LaterListKind::None;
}

QString SearchWords(const QString& address) {
    QString raw = QueryValue(address, QStringLiteral("q"));
    if (raw.isEmpty())
        raw = QueryValue(address, QStringLiteral("keywords"));
    if (raw.isEmpty())
        return QString();
    // Plus becomes a space before percent-decoding, so an escaped %2B stays a plus:
    // "q=red+shoes%2B" gives "red shoes+".
    raw.replace(u'+', u' ');
    // The escapes as bytes; characters typed as they are count as their UTF-8 bytes.
    const QByteArray bytes = QByteArray::fromPercentEncoding(raw.toUtf8());
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    // A stateless decoder flags invalid UTF-8 instead of carrying state between calls; on any
    // error the same bytes are decoded as GBK.
    if (!utf8.hasError())
        return text.simplified();
    QStringDecoder gbk("GBK");
    return QString(gbk.decode(bytes)).simplified();
}
