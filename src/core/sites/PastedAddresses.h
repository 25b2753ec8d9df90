// The addresses users paste: several at once, the app's share text, addresses without a scheme,
// phone addresses and short links. Turned here into the addresses the list fetch reads.
#pragma once

#include <QString>
#include <QStringList>

// Every address in the text, in order: "http://" and "https://" addresses, and addresses without a
// scheme on a marketplace or short-link host or beginning "www." ("shop.taobao.com",
// "item.taobao.com/item.htm?id=1"); the rest of the text (words like "Nike.Air") is ignored.
// Addresses end at blanks, line ends and the brackets and stops of Chinese text.
QStringList AddressesInText(const QString& text);

// An address as the list fetch reads it: "https://" in front when it has no scheme, a phone
// address as its item or offer page (same scheme).
QString NormalizedAddress(const QString& address);

// Short links (m.tb.cn, e.tb.cn) lead to the page they name.
bool IsShortLink(const QString& address);
// A host of short links (*.tb.cn), where a short link may pass on its way.
bool IsShortLinkHost(const QString& address);
// A marketplace page (*.taobao.com, *.tmall.com, *.tmall.hk, *.1688.com), http or https.
bool IsMarketplacePage(const QString& address);

// Where a short link leads: the address it was redirected to, or else the address its page names
// ("url = '…'" in a script); an item page by its id. Empty when neither says.
QString ShortLinkTarget(const QString& finalAddress, const QString& page);

// Lists that only the later layouts have, recognised before the older rewrites.
enum class LaterListKind { None, TaobaoList, OfferSearch };
LaterListKind LaterListKindOf(const QString& address);

// A search's words: the decoded q= (or keywords=), UTF-8 when its bytes are valid UTF-8, else GBK;
// empty for an address without them.
QString SearchWords(const QString& address);
