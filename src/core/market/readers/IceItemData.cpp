// Taobao and Tmall item pages of 2021 to now: the item data the page carries as JSON
// (__ICE_APP_CONTEXT__, in the page as served and in the rendered page's script context).
#include "market/ItemReaders.h"

bool ReadIceItemData(const QString& page, const QString& pageAddress, ItemPage& out) {
    ItemData data;
    if (!ReadItemData(page, pageAddress, data))
        return false;
    out.mainPictures = data.mainPictures;
    out.options = data.options;
    out.video = data.video;
    out.descriptionAddress = data.description;
    return true;
}
