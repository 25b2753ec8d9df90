// Item pages of 2018 to 2020 that keep the thumbnail strip (id="J_UlThumb") of the older pages but
// name a later description host: each strip picture once, full size (its WebP variant and size gone).
#include "market/ItemReaders.h"
#include "market/LaterLayouts.h"

bool ReadThumbStripItem(const QString& page, const QString&, ItemPage& out) {
    const qsizetype strip = page.indexOf(QStringLiteral("id=\"J_UlThumb\""));
    if (strip < 0 || !later::HasDescriptionMark(page))
        return false;
    const qsizetype end = page.indexOf(QStringLiteral("</ul>"), strip);
    out.mainPictures =
        later::FullSizePictures(later::ImageAddresses(page.mid(strip, end < 0 ? -1 : end - strip)));
    out.descriptionAddress = later::DescriptionAddress(page);
    return !out.mainPictures.isEmpty();
}
