#include "PageJson.h"

#include <QJsonDocument>
#include <QRegularExpression>

#include <optional>

namespace page_json {

namespace {

// Where the value assigned to the name found at the position starts: after one of the signs and the
// blanks around it. -1 when the name there is the tail of a longer one or no sign follows.
qsizetype AssignedValueStart(const QString& page, qsizetype at, qsizetype nameSize, QStringView signs) {
    if (at > 0 && (page[at - 1].isLetterOrNumber() || page[at - 1] == u'_'))
        return -1;
    qsizetype i = at + nameSize;
    while (i < page.size() && page[i].isSpace())
        ++i;
    if (i >= page.size() || !signs.contains(page[i]))
        return -1;
    ++i;
    while (i < page.size() && page[i].isSpace())
        ++i;
    return i;
}

QJsonValue Parse(const QString& text, qsizetype from, qsizetype to) {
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
    int depth = 0;
    bool inString = false;
    for (qsizetype i = at; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inString) {
            if (c == u'\\') {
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
            open << i;
        } else if ((c == u']' || c == u'}') && !open.isEmpty()) {
            m_close.insert(open.takeLast(), i);
        }
    }
}

qsizetype BracketEnds::CloseOf(qsizetype open) const {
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
    for (qsizetype at = page.indexOf(name); at >= 0; at = page.indexOf(name, at + name.size())) {
        const qsizetype i = AssignedValueStart(page, at, name.size(), u":=");
        if (i < 0)
            continue;
        const QJsonValue value = ValueAt(page, i);
        if (value.isObject())
            return value.toObject();
    }
    return QJsonObject();
}

QJsonValue AtPath(const QJsonObject& object, const QString& path) {
    QJsonValue value = object;
    for (const QString& key : path.split(u'.')) {
        if (!value.isObject())
            return QJsonValue(QJsonValue::Undefined);
        value = value.toObject().value(key);
    }
    return value;
}

QJsonValue FindKey(const QJsonValue& root, const QString& key) {
    if (root.isObject()) {
        const QJsonObject object = root.toObject();
        const auto it = object.constFind(key);
        if (it != object.constEnd())
            return *it;
        for (const QJsonValue& value : object) {
            const QJsonValue found = FindKey(value, key);
            if (!found.isUndefined())
                return found;
        }
    } else if (root.isArray()) {
        for (const QJsonValue& value : root.toArray()) {
            const QJsonValue found = FindKey(value, key);
            if (!found.isUndefined())
                return found;
        }
    }
    return QJsonValue(QJsonValue::Undefined);
}

QList<QJsonObject> AssignedObjects(const QString& script) {
    QList<QJsonObject> objects;
    std::optional<BracketEnds> ends;
    for (qsizetype at = script.indexOf(u'='); at >= 0; at = script.indexOf(u'=', at + 1)) {
        // "==", "!=", "<=", ">=", "=>" assign nothing.
        if ((at + 1 < script.size() && (script[at + 1] == u'=' || script[at + 1] == u'>')) ||
            (at > 0 && QStringView(u"=!<>").contains(script[at - 1])))
            continue;
        qsizetype i = at + 1;
        while (i < script.size() && script[i].isSpace())
            ++i;
        if (i >= script.size() || script[i] != u'{')
            continue;
        if (!ends)
            ends.emplace(script);
        const QJsonValue value = ValueAt(script, i, *ends);
        if (value.isObject())
            objects << value.toObject();
    }
    return objects;
}

QString ScriptAround(const QString& page, qsizetype at) {
    const qsizetype open = page.lastIndexOf(QStringLiteral("<script"), at, Qt::CaseInsensitive);
    if (open < 0)
        return QString();
    const qsizetype closeBefore = page.lastIndexOf(QStringLiteral("</script"), at, Qt::CaseInsensitive);
    if (closeBefore > open)
        return QString();
    const qsizetype close = page.indexOf(QStringLiteral("</script"), at, Qt::CaseInsensitive);
    return page.mid(open, close < 0 ? -1 : close - open);
}

namespace {

// The end of a script value that starts with a bracket: strings in " or ' skipped; -1 when open.
qsizetype ScriptValueEnd(const QString& text, qsizetype at) {
    int depth = 0;
    QChar quote;
    for (qsizetype i = at; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == u'\\')
                ++i;
            else if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'[' || c == u'{') {
            ++depth;
        } else if ((c == u']' || c == u'}') && --depth == 0) {
            return i;
        }
    }
    return -1;
}

} // namespace

QJsonValue ScriptObjectMember(const QString& page, const QString& name, const QString& member) {
    for (qsizetype at = page.indexOf(name); at >= 0; at = page.indexOf(name, at + name.size())) {
        const qsizetype i = AssignedValueStart(page, at, name.size(), u"=");
        if (i < 0 || i >= page.size() || page[i] != u'{')
            continue;
        const qsizetype end = ScriptValueEnd(page, i);
        if (end < 0)
            return QJsonValue(QJsonValue::Undefined);
        const QString object = page.mid(i, end - i + 1);
        static const QRegularExpression key(QStringLiteral("[\\s{,][\"']?(\\w+)[\"']?\\s*:\\s*"));
        for (auto it = key.globalMatch(object); it.hasNext();) {
            const auto match = it.next();
            if (match.captured(1) != member)
                continue;
            const QJsonValue value = ValueAt(object, match.capturedEnd());
            if (!value.isNull() && !value.isUndefined())
                return value;
        }
        at = end; // a later assignment of the same name may hold it
    }
    return QJsonValue(QJsonValue::Undefined);
}

QJsonArray ScriptContextObjects(const QString& page) {
    const qsizetype at = page.lastIndexOf(kScriptContextMark);
    if (at < 0)
        return QJsonArray();
    return ValueAt(page, at + kScriptContextMark.size()).toArray();
}

} // namespace page_json
