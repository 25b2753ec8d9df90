// The list pages of 2018 to now that market-sim serves, with the marks today's sites carry.
#pragma once

#include "Catalogue.h"

#include <QList>
#include <QString>

namespace sim {

struct Found {
    Shop shop; // the shop's kind, host and names; its items are not used
    Item item;
};

// Taobao search and category list of 2018: the page's items as g_page_config data (pageSize a page,
// from the offset); with blocks, a script draws them as item blocks with an advertised item among
// them, as the browser shows the page.
QString TaobaoSearchDataPage(const QList<Found>& found, const QString& words, int offset, int pageSize);
// Taobao search of 2023: a skeleton whose script draws cards with hashed class names.
QString TaobaoScriptSearchPage(const QList<Found>& found, const QString& words, int page, int pageSize);
// Taobao search of 2026: a shell whose script asks the search service (SearchServiceAnswer) for page
// `page` (odd pages by JSONP, even ones by XHR) and draws its cards, a recommendation module beside
// them.
QString TaobaoSearchShell2026(const QString& words, int page);
// The search service's answer for page n: every found item an entry (paid ones, Item::paidInSearch,
// through the advertising redirect), two entries that are no goods; JSONP when a callback is named.
QByteArray SearchServiceAnswer(const QList<Found>& found, const QString& words, int page, int pageSize, const QString& callback);
// Tmall search of 2020 (GBK), the next page behind "ui-page-next".
QString TmallSearchPage(const QList<Found>& found, const QString& query, int offset, int pageSize);
// 1688 search of 2024: cards with advertising links, the offers in pageConfig.listOffer.
QString OfferSearchPage(const QList<Found>& found, int page, int pageSize);
// A shop list of 2023: a skeleton whose script asks the data call and draws the cards.
QString ScriptShopSkeleton(const Shop& shop);
// The data call's answer (mtop.taobao.shop.simple.item.fetch) for page n of the shop.
QString ShopItemsAnswer(const Shop& shop, int page);
// Short links: the page that names where the link leads.
QString ShortLinkPage(const QString& target);

} // namespace sim
