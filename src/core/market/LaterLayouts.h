// Helpers of the item and offer readers of 2018 to now (ItemReaders.h): full-size pictures, the
// pictures of img tags, the later description marks and addresses.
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

// Every picture address of the img tags in the text, in order: a lazy picture's real address
// (data-src, data-ks-lazyload, lazyload) over its src; placeholders (data: addresses, the known
// placeholder files, pictures declared 1 × 1 or 2 × 2) left out.
QStringList ImageAddresses(const QString& text);

// Whether the address is one that lazy galleries show before the real picture: a data: address (any
// case, after blanks), the known placeholder files (s.gif, spaceball.gif, blank.gif, lazyload.png),
// a picture the tag declares 1 × 1 or 2 × 2; an empty one too. A real .gif picture is none.
bool IsPlaceholder(const QString& address, const QString& tag);

// The address of an img tag's lazy attribute (data-src, data-ks-lazyload), or empty.
QString LazyAddress(const QString& tag);

// The inner text of the first element whose class starts with the prefix, up to the end mark.
QString ElementByClassPrefix(const QString& page, const QString& prefix, const QString& endMark);

// Marketplace picture hosts (alicdn.com, taobaocdn.com).
bool IsMarketPicture(const QString& address);

} // namespace later
