/*
 * Reads the picture data of Taobao and Tmall item pages and 1688 offer pages from the JSON their
 * scripts carry. ReadItemData finds the item data object in one of three script forms, then fills
 * the title, shop name, main pictures, video, description address and option pictures. The offer
 * functions pair the page's option div tags with the "skuProps" of the offer data.
 * OfferDataOptions and OfferVideo each take either a page or data already parsed from it; the page
 * form parses the data objects and then calls the other.
 */
#include "ItemData.h"

#include "ItemReaders.h"
#include "LaterLayouts.h"
#include "ListReaders.h"
#include "text/PageJson.h"
#include "text/Translate.h"

#include <QRegularExpression>

namespace {

// A number, object or missing value gives an empty text, so callers test isEmpty and never the
// JSON type.
QString Text(const QJsonValue& value) {
    return value.isString() ? value.toString().trimmed() : QString();
}

const QString kIceContext = QStringLiteral("__ICE_APP_CONTEXT__");
const QString kDataPath = QStringLiteral("loaderData.home.data.res");

// The 2026 form: the data is built in a variable of the script that then becomes the context
// ("var a = window.__ICE_APP_CONTEXT__ || {};var b = {…};…window.__ICE_APP_CONTEXT__=b;").
QJsonObject BuiltContext(const QString& page) {
    // Every mention of the context name is tried in turn, so a mention that is not the assignment
    // does not end the search. The first assigned object that holds the data path wins.
    for (qsizetype at = page.indexOf(kIceContext); at >= 0; at = page.indexOf(kIceContext, at + kIceContext.size())) {
        const QString script = page_json::ScriptAround(page, at);
        for (const QJsonObject& object : page_json::AssignedObjects(script)) {
            if (page_json::AtPath(object, kDataPath).isObject())
                return object;
        }
    }
    return QJsonObject();
}

// The item data object: from the page's script, else from the rendered page's script context.
QJsonObject ItemDataObject(const QString& page) {
    // Tried in order: a direct assignment, then the script-built form, then the rendered page's
    // script context. In that last loop a later entry with the same name replaces an earlier one.
    QJsonObject context = page_json::AssignedObject(page, kIceContext);
    if (context.isEmpty())
        context = BuiltContext(page);
    if (context.isEmpty()) {
        for (const QJsonValue& entry : page_json::ScriptContextObjects(page)) {
            if (entry.toObject().value(QStringLiteral("name")).toString() == u"__ICE_APP_CONTEXT__")
                context = entry.toObject().value(QStringLiteral("value")).toObject();
        }
    }
    // A missing path gives an empty object, which ReadItemData treats as no data.
    return page_json::AtPath(context, kDataPath).toObject();
}

QStringList StringList(const QJsonValue& value) {
    QStringList strings;
    for (const QJsonValue& item : value.toArray()) {
        // An entry may be a plain string or an object with a "url". Other entries, and blank ones,
        // are dropped.
        const QString text = item.isString() ? item.toString() : Text(item.toObject().value(QStringLiteral("url")));
        if (!text.isEmpty())
            strings << text;
    }
    return strings;
}

// The values of "data-…='{…}'" attributes in a tag, as JSON.
QJsonObject JsonAttribute(const QString& tag, const QString& name) {
    const QString value = list_reading::Attribute(tag, name);
    // The JSON is read from the first "{" of the attribute value, so any text before it is
    // skipped.
    return page_json::ValueAt(value, value.indexOf(u'{')).toObject();
}

const QRegularExpression& OptionBlockTag() {
    // Matches only the opening tag of each option block, so WithoutOptionBlocks removes those tags
    // and keeps their content.
    static const QRegularExpression tag(QStringLiteral("<div\\b[^>]*class=\"[^\"]*unit-detail-spec-operator[^\"]*\"[^>]*>"));
    return tag;
}

// The option props of the offer's data ("skuProps"), in order.
QJsonArray SkuProps(const QList<QJsonObject>& offerData) {
    for (const QJsonObject& data : offerData) {
        // FindKey searches anywhere in each object. The first array found wins, and none gives an
        // empty array.
        const QJsonValue props = page_json::FindKey(data, QStringLiteral("skuProps"));
        if (props.isArray())
            return props.toArray();
    }
    return QJsonArray();
}

} // namespace

bool ReadItemData(const QString& page, const QString& pageAddress, ItemData& out) {
    const QJsonObject data = ItemDataObject(page);
    if (data.isEmpty())
        return false;
    const QJsonObject item = data.value(QStringLiteral("item")).toObject();
    const QJsonObject head = page_json::AtPath(data, QStringLiteral("componentsVO.headImageVO")).toObject();
    out.title = Text(item.value(QStringLiteral("title")));
    out.shopName = Text(page_json::AtPath(data, QStringLiteral("seller.shopName")));
    QStringList images = StringList(item.value(QStringLiteral("images")));
    // The head image component is used only when the item lists no images at all.
    if (images.isEmpty())
        images = StringList(head.value(QStringLiteral("images")));
    out.mainPictures = later::FullSizePictures(images, pageAddress);
    QStringList videos = StringList(item.value(QStringLiteral("videos")));
    if (videos.isEmpty())
        videos = StringList(head.value(QStringLiteral("videos")));
    out.video = videos.value(0);
    if (out.video.startsWith(QStringLiteral("//")))
        out.video.prepend(QStringLiteral("https:"));
    out.description = Text(item.value(QStringLiteral("pcADescUrl")));
    // Each value with an image becomes one option carrying its prop's name. Values without a
    // picture add nothing.
    for (const QJsonValue& prop : page_json::AtPath(data, QStringLiteral("skuBase.props")).toArray()) {
        const QString propName = Text(prop.toObject().value(QStringLiteral("name")));
        for (const QJsonValue& value : prop.toObject().value(QStringLiteral("values")).toArray()) {
            const QString picture = Text(value.toObject().value(QStringLiteral("image")));
            if (!picture.isEmpty())
                out.options << ItemOption{propName, Text(value.toObject().value(QStringLiteral("name"))),
                                          later::FullSizePicture(picture, pageAddress)};
        }
    }
    // Success needs main pictures, option pictures or a video. A title or shop name alone does not
    // count.
    return !out.mainPictures.isEmpty() || !out.options.isEmpty() || !out.video.isEmpty();
}

QList<ItemOption> OfferOptionBlocks(const QString& page) {
    // Each block's name finds its prop in the page data; else the first prop with pictures.
    QString defaultProp;
    QHash<QString, QString> propOfValue;
    // Maps each value name to its prop. When two props share a value name, the later prop wins.
    // defaultProp becomes the first prop that has a value with an imageUrl.
    for (const QJsonValue& prop : SkuProps(OfferDataObjects(page))) {
        const QString propName = Text(prop.toObject().value(QStringLiteral("prop")));
        for (const QJsonValue& value : prop.toObject().value(QStringLiteral("value")).toArray()) {
            propOfValue.insert(Text(value.toObject().value(QStringLiteral("name"))), propName);
            if (defaultProp.isEmpty() && !Text(value.toObject().value(QStringLiteral("imageUrl"))).isEmpty())
                defaultProp = propName;
        }
    }
    QList<ItemOption> options;
    for (auto it = OptionBlockTag().globalMatch(page); it.hasNext();) {
        const QString tag = it.next().captured(0);
        const QString name = Text(JsonAttribute(tag, QStringLiteral("data-unit-config")).value(QStringLiteral("name")));
        const QString picture = Text(JsonAttribute(tag, QStringLiteral("data-imgs")).value(QStringLiteral("original")));
        // A block without an "original" picture is dropped. An unknown name falls back to
        // defaultProp, or to the translated "规格" when no prop has pictures.
        if (!picture.isEmpty())
            options << ItemOption{propOfValue.value(name, defaultProp.isEmpty() ? Ui::tr("规格") : defaultProp), name, picture};
    }
    return options;
}

QString WithoutOptionBlocks(const QString& page) {
    QString rest = page;
    rest.remove(OptionBlockTag());
    return rest;
}

QList<ItemOption> OfferDataOptions(const QString& page) {
    return OfferDataOptions(OfferDataObjects(page));
}

QList<ItemOption> OfferDataOptions(const QList<QJsonObject>& offerData) {
    QList<ItemOption> options;
    for (const QJsonValue& prop : SkuProps(offerData)) {
        const QString propName = Text(prop.toObject().value(QStringLiteral("prop")));
        for (const QJsonValue& value : prop.toObject().value(QStringLiteral("value")).toArray()) {
            const QString picture = Text(value.toObject().value(QStringLiteral("imageUrl")));
            if (!picture.isEmpty())
                options << ItemOption{propName, Text(value.toObject().value(QStringLiteral("name"))), later::FullSizePicture(picture)};
        }
    }
    return options;
}

QString OfferVideo(const QString& page) {
    return OfferVideo(OfferDataObjects(page));
}

QString OfferVideo(const QList<QJsonObject>& offerData) {
    return OfferDataText(offerData, QStringLiteral("videoUrl"));
}
