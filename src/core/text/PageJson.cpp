#include "PageJson.h"

#include <QJsonDocument>
#include <QRegularExpression>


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

// The position of the quote that closes the script string opening at the position (" or ', with
// backslash escapes); the text's end when it is never closed.
qsizetype StringEnd(const QString& text, qsizetype at) {
    const QChar quote = text[at];
    for (qsizetype i = at + 1; i < text.size(); ++i) {
        if (text[i] == u'\\')
            ++i;
        else if (text[i] == quote)
            return i;
    }
    return text.size();
}

// How many broken values of one name are looked at before the page is given up on.
constexpr int kMostUnreadValues = 8;

// Whether the bracket at the position is the value of an assignment ("x = {"): "==", "!=", "<=",
// ">=" and "=>" assign nothing.
bool AssignedHere(const QString& script, qsizetype at) {
    qsizetype i = at - 1;
    while (i >= 0 && script[i].isSpace())
        --i;
    if (i < 0 || script[i] != u'=')
        return false;
    return i == 0 || !QStringView(u"=!<>").contains(script[i - 1]);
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

QJsonObject AssignedObject(const QString& page, const QString& name) {
    int unread = 0; // a page of many broken values costs a few scans, not one per value
    for (qsizetype at = page.indexOf(name); at >= 0 && unread < kMostUnreadValues; at = page.indexOf(name, at + name.size())) {
        const qsizetype i = AssignedValueStart(page, at, name.size(), u":=");
        if (i < 0)
            continue;
        const QJsonValue value = ValueAt(page, i);
        if (value.isObject())
            return value.toObject();
        ++unread;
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
    // One pass with a depth count and the one object being cut out: memory stays flat whatever the
    // brackets, and time linear.
    QList<QJsonObject> objects;
    int depth = 0;
    qsizetype start = -1;
    int startDepth = 0;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script[i];
        if (c == u'"' || c == u'\'') {
            i = StringEnd(script, i);
        } else if (c == u'{' || c == u'[') {
            if (c == u'{' && start < 0 && AssignedHere(script, i)) {
                start = i;
                startDepth = depth;
            }
            ++depth;
        } else if ((c == u'}' || c == u']') && depth > 0) {
            --depth;
            if (start >= 0 && depth == startDepth) {
                const QJsonValue value = Parse(script, start, i + 1);
                if (value.isObject())
                    objects << value.toObject();
                start = -1;
            }
        }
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
    for (qsizetype i = at; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"' || c == u'\'') {
            i = StringEnd(text, i);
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
    int unread = 0;
    for (qsizetype at = page.indexOf(name); at >= 0 && unread < kMostUnreadValues; at = page.indexOf(name, at + name.size())) {
        const qsizetype i = AssignedValueStart(page, at, name.size(), u"=");
        if (i < 0 || i >= page.size() || page[i] != u'{')
            continue;
        const qsizetype end = ScriptValueEnd(page, i);
        if (end < 0)
            return QJsonValue(QJsonValue::Undefined);
        ++unread;
        const QString object = page.mid(i, end - i + 1);
        static const QRegularExpression key(QStringLiteral("[\\s{,][\"']?(\\w+)[\"']?\\s*:\\s*"));
        for (auto it = key.globalMatch(object); it.hasNext();) {
            const auto match = it.next();
            if (match.captured(1) != member)
                continue;
            // The member's first value only: a scan per repeated key would make the pass quadratic.
            const QJsonValue value = ValueAt(object, match.capturedEnd());
            if (!value.isNull() && !value.isUndefined())
                return value;
            break;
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
