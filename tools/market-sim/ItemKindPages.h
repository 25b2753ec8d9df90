// Item and offer pages that carry every kind of picture: options (SKU) and the main video.
#pragma once

#include "Catalogue.h"

#include <QByteArray>
#include <QString>

namespace sim {

// Taobao and Tmall item page of today: the item data as JSON in "window.__ICE_APP_CONTEXT__".
QString TodayItemPage(const Shop& shop, const Item& item);
// Taobao and Tmall item page of 2026: the data built in a script variable that becomes the context,
// thumbnails as WebP variants (the first the video's cover), the description drawn in the page when
// the item says so.
QString ItemPage2026(const Shop& shop, const Item& item);
// The description page of 2026 (market.m.taobao.com): its pictures lazy, behind a placeholder src;
// none for an item whose page has its description drawn.
QString LazyDescriptionPage(const Item& item);
// 1688 offer page of 2019: main pictures as tab triggers, option blocks, skuProps, a video id only.
QString Offer2019Page(const Shop& shop, const Item& item);
// The options and video parts of a 1688 offer page of today's data ("skuModel", "videoUrl").
QString OfferTodayExtras(const Item& item);

// Option picture k (from 1) of the item; the main video's address.
QString OptionPictureAddress(const Item& item, int k, bool offer);
QString VideoAddress(const Item& item);
// MP4 bytes ("ftyp" at 4 to 7) of the size.
QByteArray VideoBytes(int size);

} // namespace sim
