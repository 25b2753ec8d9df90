/*
 * Finds JSON values embedded in page text and parses them with QJsonDocument. ValueAt scans from
 * an opening bracket or quote to its matching close, skipping string contents and escaped
 * characters, and parses just that slice. BracketEnds pairs every bracket of a text once, so later
 * lookups on the same text need no rescan. AssignedObject finds the object assigned to a name,
 * AtPath walks dotted keys, and ScriptContextObjects reads the array after the last
 * kScriptContextMark.
 */
#include "PageJson.h"

#include <QJsonDocument>

namespace page_json {

namespace {

QJsonValue Parse(const QString& text, qsizetype from, qsizetype to) {
    // The slice is wrapped in an array so a bare string parses as well; when parsing fails the
    // array is empty and at(0) yields Undefined.
    const QByteArray json = "[" + text.mid(from, to - from).toUtf8() + "]";
    return QJsonDocument::fromJson(json).array().at(0);
}

} // namespace

QJsonValue ValueAt(const QString& text, qsizetype at) {
    if (at < 0 || at >= text.size())
        return QJsonValue();
    const QChar open = text[at];
    if (open != u'[' && open != u'{' && open != u'"')
        return QJsonValue();
    // One depth counter serves both bracket kinds, so only the nesting count decides where the
    // value ends.
    int depth = 0;
    bool inString = false;
    for (qsizetype i = at; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inString) {
            if (c == u'\\') {
                // The character after a backslash is skipped, so an escaped quote does not end the
                // string.
                ++i;
            } else if (c == u'"') {
                inString = false;
                if (open == u'"')
                    return Parse(text, at, i + 1);
            }
            continue;
        }
        if (c == u'"') {
            inString = true;
        } else if (c == u'[' || c == u'{') {
            ++depth;
        } else if ((c == u']' || c == u'}') && --depth == 0) {
            return Parse(text, at, i + 1);
        }
    }
    // An unclosed value gives a null value.
    return QJsonValue();
}

BracketEnds::BracketEnds(const QString& text) {
    QList<qsizetype> open;
    bool inString = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inString) {
            if (c == u'\\')
                ++i;
            else if (c == u'"')
                inString = false;
        } else if (c == u'"') {
            inString = true;
        } else if (c == u'[' || c == u'{') {
            // Openers are a stack: each closer pairs with the latest unclosed opener, a closer
            // with no opener is ignored, and an opener left unclosed gets no entry.
            open << i;
        } else if ((c == u']' || c == u'}') && !open.isEmpty()) {
            m_close.insert(open.takeLast(), i);
        }
    }
}

qsizetype BracketEnds::CloseOf(qsizetype open) const {
    // -1 when the position is no opener that was closed.
    return m_close.value(open, -1);
}

QJsonValue ValueAt(const QString& text, qsizetype at, const BracketEnds& ends) {
    if (at < 0 || at >= text.size())
        return QJsonValue();
    if (text[at] == u'"')
        return ValueAt(text, at); // a string ends at its own quote
    const qsizetype close = ends.CloseOf(at);
    return close < 0 ? QJsonValue() : Parse(text, at, close + 1);
}

QJsonObject AssignedObject(const QString& page, const QString& name) {
    // Each search resumes after the previous match, so every occurrence is tried until one is
    // followed by an object.
    for (qsizetype at = page.indexOf(name); at >= 0; at = page.indexOf(name, at + name.size())) {
        // A whole name: not the tail of a longer one.
        if (at > 0 && (page[at - 1].isLetterOrNumber() || page[at - 1] == u'_'))
            continue;
        qsizetype i = at + name.size();
        while (i < page.size() && page[i].isSpace())
            ++i;
        // Both "name = {…}" and "name: {…}" count; anything else between name and value skips this
        // occurrence.
        if (i >= page.size() || (page[i] != u'=' && page[i] != u':'))
            continue;
        ++i;
        while (i < page.size() && page[i].isSpace())
            ++i;
        const QJsonValue value = ValueAt(page, i);
        // A non-object value, such as an array or string, moves on to the next occurrence.
        if (value.isObject())
            return value.toObject();
    }
    return QJsonObject();
}

QJsonValue AtPath(const QJsonObject& object, const QString& path) {
    QJsonValue value = object;
    // "a.b" reads object["a"]["b"]; a key that is missing yields Undefined from value(), and so
    // does a path through a non-object.
    for (const QString& key : path.split(u'.')) {
        if (!value.isObject())
            return QJsonValue(QJsonValue::Undefined);
        value = value.toObject().value(key);
    }
    return value;
}

QJsonArray ScriptContextObjects(const QString& page) {
    const qsizetype at = page.lastIndexOf(kScriptContextMark);
    if (at < 0)
        return QJsonArray();
    return ValueAt(page, at + kScriptContextMark.size()).toArray();
}

} // namespace page_json
