// Item pages whose pictures a script draws: the rendered gallery ("PicGallery--thumbnails…" list),
// else, as the last resort, the first list near the top of the page with two or more marketplace
// pictures.
#include "market/ItemReaders.h"
#include "market/LaterLayouts.h"

#include <QRegularExpression>

bool ReadRenderedGalleryItem(const QString& page, const QString& pageAddress, ItemPage& out) {
    const QString gallery =
        later::ElementByClassPrefix(page, QStringLiteral("PicGallery--thumbnails"), QStringLiteral("</ul>"));
    if (gallery.isEmpty())
        return false;
    out.mainPictures = later::FullSizePictures(later::ImageAddresses(gallery), pageAddress);
    out.descriptionAddress = later::DescriptionAddress(page);
    return !out.mainPictures.isEmpty();
}

bool ReadPictureListItem(const QString& page, const QString&, ItemPage& out) {
    static const QRegularExpression list(QStringLiteral("<(ul|ol)\\b[^>]*>(.*?)</\\1>"),
                                         QRegularExpression::DotMatchesEverythingOption |
                                             QRegularExpression::CaseInsensitiveOption);
    constexpr qsizetype kTopOfPage = 200000;
    for (auto it = list.globalMatch(page.left(kTopOfPage)); it.hasNext();) {
        QStringList pictures;
        for (const QString& address : later::ImageAddresses(it.next().captured(2))) {
            if (later::IsMarketPicture(address))
                pictures << address;
        }
        pictures = later::FullSizePictures(pictures);
        if (pictures.size() >= 2) {
            out.mainPictures = pictures;
            out.descriptionAddress = later::DescriptionAddress(page);
            return true;
        }
    }
    return false;
}
