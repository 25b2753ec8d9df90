// The item and offer pages of 2018 to now. They act only where the parsers of the older pages find
// nothing, so every older page gives what it gave before.
#pragma once

#include <QString>
#include <QStringList>

namespace later {

// Description marks of the later item pages ("//dscnew.", "//desc.alicdn.com").
bool HasDescriptionMark(const QString& page);

// The description address the page's configuration names (quoted with ' or "), or empty.
QString DescriptionAddress(const QString& page);

// One picture at its full size: a WebP variant ("…jpg_50x50.jpg_.webp") and size suffixes
// ("…jpg_60x60q90.jpg", "…png_110x10000Q75.jpg") go; a scheme-less address gets "http:", and a
// relative one is resolved against the page's address when it is given.
QString FullSizePicture(QString address, const QString& pageAddress = QString());

// Each picture once, full size, in order.
QStringList FullSizePictures(const QStringList& addresses, const QString& pageAddress = QString());

// The main pictures of an item page of the later layouts, full size: its thumbnail strip
// (id="J_UlThumb"), else its auctionImages list, else the rendered document's
// "PicGallery--thumbnails…" list, else the first list of two or more marketplace pictures.
QStringList ItemMainPictures(const QString& page, const QString& pageAddress = QString());

// The main pictures of a 1688 offer page of today: offerImgList, else mainImageList's
// fullPathImageURI, else the rendered document's "od-gallery-img" pictures.
QStringList OfferMainPictures(const QString& page, const QString& pageAddress = QString());

// The values of the JSON data an offer page carries: "companyName", "subject"; empty when missing.
QString JsonText(const QString& page, const QString& key);

} // namespace later
