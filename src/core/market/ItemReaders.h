// The item and offer pages of 2018 to now, each layout read by a reader of its own
// (market/readers/), tried in a fixed order per page kind where the parsers of the older pages find
// nothing. A reader only reads the page it is given and returns the pictures by kind and the
// description: the address of its page, or the pictures the page has drawn already. Whoever needs the
// description address (the album collected, a page read ahead) asks here, so they always agree.
#pragma once

#include "ItemData.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

struct ItemPage {
    QStringList mainPictures;        // full size, each once, in page order
    QList<ItemOption> options;       // option values with a picture
    QString video;                   // the main video; empty when none
    QString descriptionAddress;      // to be fetched; empty when none or when drawn
    QStringList descriptionPictures; // the description the page has drawn already
};

struct ItemReader {
    const char* name;
    // Reads the page fetched from pageAddress; false when the page is not of its layout.
    bool (*read)(const QString& page, const QString& pageAddress, ItemPage& out);
};

// The readers in the order they are tried.
const std::vector<ItemReader>& LaterItemReaders();
const std::vector<ItemReader>& LaterOfferReaders();

// A Taobao or Tmall item page through its table: the item data first; the other readers only where
// the page shows a mark of the later layouts or is the rendered document (a thumbnail strip without
// a later description mark is an older page of an unknown layout). A description drawn in the page
// wins over its address. False when no reader reads it.
bool ReadLaterItemPage(const QString& page, const QString& pageAddress, bool rendered, ItemPage& out);

// A 1688 offer page of today through its table.
bool ReadLaterOfferPage(const QString& page, const QString& pageAddress, ItemPage& out);

// The description page that collecting the album fetches after its item or offer page (older
// layouts included), with a scheme; empty when it fetches none.
QString DescriptionToFetch(const QString& page, const QString& pageAddress, bool rendered);

// An address without "http" gets "http:" in front (a scheme-relative "//host/…" becomes http).
QString WithScheme(QString address);

// The description an item page has drawn already (id="imageTextInfo-content"): its pictures' lazy
// addresses, never the placeholder; empty when the page has none drawn.
QStringList DrawnDescriptionPictures(const QString& page);

// The description address of the older item layouts ("Script('…//dsc.…'" or a quoted "http://dsc."
// address) and offers (data-tfs-url); empty when the page is not of them.
QString OlderItemDescriptionAddress(const QString& page);
QString OlderOfferDescriptionAddress(const QString& page);

// The parsed data objects of an offer page: window.__INIT_DATA, window.context, iDetailData, and the
// rendered page's script-context objects. Values are looked up in these trees, never in page text.
QList<QJsonObject> OfferDataObjects(const QString& page);
// The first text under the key in the offer's data ("companyName", "subject"); empty when missing.
QString OfferDataText(const QString& page, const QString& key);
QString OfferDataText(const QList<QJsonObject>& offerData, const QString& key);

// Each reader, for the table and its tests.
bool ReadIceItemData(const QString& page, const QString& pageAddress, ItemPage& out);
bool ReadThumbStripItem(const QString& page, const QString& pageAddress, ItemPage& out);
bool ReadAuctionImagesItem(const QString& page, const QString& pageAddress, ItemPage& out);
bool ReadRenderedGalleryItem(const QString& page, const QString& pageAddress, ItemPage& out);
bool ReadPictureListItem(const QString& page, const QString& pageAddress, ItemPage& out);
bool ReadDescriptionOnlyItem(const QString& page, const QString& pageAddress, ItemPage& out);
bool ReadOfferData(const QString& page, const QString& pageAddress, ItemPage& out);
bool ReadRenderedOfferGallery(const QString& page, const QString& pageAddress, ItemPage& out);
