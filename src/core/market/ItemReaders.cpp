/*
 * Picks the reader for each later item or offer page and answers every description-address
 * question from one place. ReadLaterItemPage runs the item-data reader first, and tries the other
 * readers in table order only when the page passes its layout checks; a description already drawn
 * in the page then replaces the address. DescriptionToFetch asks the older offer rule, then the
 * older item rule, then the later readers, so every caller gets the same address. Offer data is
 * parsed into JSON objects that text lookups search in a fixed order.
 */
#include "ItemReaders.h"

#include "ChangeSource.h"
#include "LaterLayouts.h"

#include "text/PageJson.h"
#include "text/StringCtrl.h"

namespace {

// A description address to fetch, with a scheme; none stays none.
QString FetchableAddress(const QString& address) {
    // WithScheme would turn an empty address into "http:", so empty stays empty and means nothing
    // to fetch.
    return address.isEmpty() ? address : WithScheme(address);
}

// The element that starts at the position, to its matching "</div>" (nested divs counted).
QString DivAt(const QString& page, qsizetype at) {
    // Expects at to point at a "<div". For "<div><div></div></div>" at 0, the opens at 0 and 5
    // give depth 2, the close at 10 gives 1 and the close at 16 gives 0, so the first 16
    // characters come back without the closing tag. With no matching close, the rest of the page
    // comes back.
    int depth = 0;
    for (qsizetype i = at; i >= 0 && i < page.size();) {
        const qsizetype open = page.indexOf(QStringLiteral("<div"), i, Qt::CaseInsensitive);
        const qsizetype close = page.indexOf(QStringLiteral("</div"), i, Qt::CaseInsensitive);
        if (close < 0)
            break;
        if (open >= 0 && open < close) {
            ++depth;
            i = open + 4;
        } else {
            if (--depth == 0)
                return page.mid(at, close - at);
            i = close + 5;
        }
    }
    return page.mid(at);
}

bool ReadThrough(const std::vector<ItemReader>& readers, const QString& page, const QString& pageAddress,
                 ItemPage& out) {
    for (const ItemReader& reader : readers) {
        // A fresh ItemPage per reader keeps a failing reader's partial writes out of out, which
        // changes only on the first success.
        ItemPage read;
        if (reader.read(page, pageAddress, read)) {
            out = read;
            return true;
        }
    }
    return false;
}

} // namespace

// ReadLaterItemPage always runs the front entry and runs the rest only after its layout checks, so
// the order here decides precedence.
const std::vector<ItemReader>& LaterItemReaders() {
    static const std::vector<ItemReader> readers = {
        {"item data (2021 to now)", ReadIceItemData},
        {"thumbnail strip with a later description", ReadThumbStripItem},
        {"auctionImages of g_config", ReadAuctionImagesItem},
        {"rendered gallery", ReadRenderedGalleryItem},
        {"first list of marketplace pictures", ReadPictureListItem},
        {"description only", ReadDescriptionOnlyItem},
    };
    return readers;
}

const std::vector<ItemReader>& LaterOfferReaders() {
    static const std::vector<ItemReader> readers = {
        {"offer data (2020 to now)", ReadOfferData},
        {"rendered offer gallery", ReadRenderedOfferGallery},
    };
    return readers;
}

bool ReadLaterItemPage(const QString& page, const QString& pageAddress, bool rendered, ItemPage& out) {
    const std::vector<ItemReader>& readers = LaterItemReaders();
    bool read = readers.front().read(page, pageAddress, out);
    if (!read) {
        // A page with the thumbnail strip goes on only with a later description mark. Any other
        // page goes on with such a mark, with "auctionImages", or when it is the rendered
        // document; otherwise the answer is false with no further reader tried.
        const bool laterMarks =
            later::HasDescriptionMark(page) || page.contains(QStringLiteral("auctionImages"));
        const bool strip = page.contains(QStringLiteral("id=\"J_UlThumb\""));
        if (strip ? !later::HasDescriptionMark(page) : !(laterMarks || rendered))
            return false;
        read =
            ReadThrough(std::vector<ItemReader>(readers.begin() + 1, readers.end()), page, pageAddress, out);
    }
    if (!read)
        return false;
    // Drawn pictures replace the address, so AddReadPage lists them instead of fetching, and
    // DescriptionToFetch returns empty.
    const QStringList drawn = DrawnDescriptionPictures(page);
    if (!drawn.isEmpty()) {
        out.descriptionPictures = drawn;
        out.descriptionAddress.clear();
    }
    return true;
}

bool ReadLaterOfferPage(const QString& page, const QString& pageAddress, ItemPage& out) {
    return ReadThrough(LaterOfferReaders(), page, pageAddress, out);
}

bool ReadDescriptionOnlyItem(const QString& page, const QString&, ItemPage& out) {
    out.descriptionAddress = later::DescriptionAddress(page);
    return !out.descriptionAddress.isEmpty();
}

QString WithScheme(QString address) {
    if (!address.contains(QStringLiteral("http")))
        address.prepend(QStringLiteral("http:"));
    return address;
}

QStringList DrawnDescriptionPictures(const QString& page) {
    const qsizetype id = page.indexOf(QStringLiteral("id=\"imageTextInfo-content\""));
    if (id < 0)
        return {};
    // Searching back from the id finds the nearest "<div" at or before it. DivAt then limits the
    // pictures to that element.
    const qsizetype start = page.lastIndexOf(QStringLiteral("<div"), id, Qt::CaseInsensitive);
    if (start < 0)
        return {};
    QStringList pictures;
    for (const QString& address : later::ImageAddresses(DivAt(page, start))) {
        const QString picture = WithScheme(address);
        if (!pictures.contains(picture))
            pictures << picture;
    }
    return pictures;
}

QString OlderItemDescriptionAddress(const QString& page) {
    if (page.indexOf(kDescriptionMarkWithScheme) < 1 && page.indexOf(kDescriptionMark) < 1)
        return QString();
    // The first script the page loads whose address is a description's: other scripts come first.
    const QString scriptMark = QStringLiteral("Script('");
    // Returns the first "Script('…')" argument that contains kDescriptionMark, so unrelated
    // scripts before it are skipped; an unclosed quote ends the scan.
    for (qsizetype at = page.indexOf(scriptMark); at >= 0; at = page.indexOf(scriptMark, at + 1)) {
        const qsizetype start = at + scriptMark.size();
        const qsizetype end = page.indexOf(u'\'', start);
        if (end < 0)
            break;
        const QString script = page.mid(start, end - start);
        if (script.contains(kDescriptionMark))
            return script;
    }
    // As a fallback, the address is the quoted text that starts with the mark, trying the scheme
    // form first.
    for (const QString& mark :
         {QStringLiteral("\"") + kDescriptionMarkWithScheme, QStringLiteral("\"") + kDescriptionMark}) {
        const qsizetype at = page.indexOf(mark);
        if (at >= 0)
            return GetBetweenConst(page.mid(at), QStringLiteral("\""), QStringLiteral("\""));
    }
    return QString();
}

QString OlderOfferDescriptionAddress(const QString& page) {
    const QString tfsMark = QStringLiteral("data-tfs-url=\"");
    return page.indexOf(tfsMark) >= 1 ? GetBetweenConst(page, tfsMark, QStringLiteral("\"")) : QString();
}

QString DescriptionToFetch(const QString& page, const QString& pageAddress, bool rendered) {
    // Checks run in the order that picture collection uses: older offer, older item, later item
    // readers, then offer readers.
    if (page.contains(QStringLiteral("data-tfs-url=\"")))
        return FetchableAddress(OlderOfferDescriptionAddress(page));
    if (page.indexOf(kDescriptionMarkWithScheme) >= 1 || page.indexOf(kDescriptionMark) >= 1)
        return FetchableAddress(OlderItemDescriptionAddress(page));
    ItemPage read;
    if (ReadLaterItemPage(page, pageAddress, rendered, read) || ReadLaterOfferPage(page, pageAddress, read))
        return FetchableAddress(read.descriptionAddress);
    return QString();
}

QList<QJsonObject> OfferDataObjects(const QString& page) {
    QList<QJsonObject> objects;
    // These three assigned objects come first, in this order, then each script-context entry's
    // "value"; empty objects are dropped. The order decides which match OfferDataText returns.
    for (const char* name : {"__INIT_DATA", "context", "iDetailData"}) {
        const QJsonObject object = page_json::AssignedObject(page, QString::fromLatin1(name));
        if (!object.isEmpty())
            objects << object;
    }
    for (const QJsonValue& entry : page_json::ScriptContextObjects(page)) {
        const QJsonObject value = entry.toObject().value(QStringLiteral("value")).toObject();
        if (!value.isEmpty())
            objects << value;
    }
    return objects;
}

QString OfferDataText(const QString& page, const QString& key) {
    return OfferDataText(OfferDataObjects(page), key);
}

QString OfferDataText(const QList<QJsonObject>& offerData, const QString& key) {
    // Only non-blank string values count, and the result is trimmed; other values let a later
    // object answer.
    for (const QJsonObject& object : offerData) {
        const QJsonValue value = page_json::FindKey(object, key);
        if (value.isString() && !value.toString().trimmed().isEmpty())
            return value.toString().trimmed();
    }
    return QString();
}
