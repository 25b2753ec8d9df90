// JSON that pages carry inside their scripts ("g_page_config = {…};", "var pageConfig = {…}"). The
// value is cut out with one linear pass to its end (brackets counted outside strings) and parsed with
// QJsonDocument; nothing searches keys in the JSON text itself.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

namespace page_json {

// The JSON value (an array, an object or a string) that starts at the position, or null.
QJsonValue ValueAt(const QString& text, qsizetype at);

// The object assigned to the script variable: the first "NAME =" or "NAME:" followed by "{" (blanks
// allowed around the sign); null when the page has none that parses.
QJsonObject AssignedObject(const QString& page, const QString& name);

// The value at a dotted path of objects ("mods.itemlist.data.auctions"); undefined when missing.
QJsonValue AtPath(const QJsonObject& object, const QString& path);

// The objects the rendered page's script context held, as the browser engine appends them to the
// document (see kScriptContextMark): each {"name": variable, "value": object}.
QJsonArray ScriptContextObjects(const QString& page);

// The first value under the key anywhere in the tree (objects and arrays walked depth first); undefined
// when no object of the tree has the key. For data whose exact path a layout does not fix.
QJsonValue FindKey(const QJsonValue& root, const QString& key);

// Every object the script text assigns ("NAME = {…}", "var b = {…}") that parses as JSON, in order.
QList<QJsonObject> AssignedObjects(const QString& script);

// The text of the <script> element around the position; empty when the position is in none.
QString ScriptAround(const QString& page, qsizetype at);

// A member of a script's object literal that is not JSON as a whole (unquoted keys, expressions,
// single quotes), such as "var g_config = { idata: { item: { auctionImages : [...] } } }": the object
// "NAME = {…}" is cut out (strings in either quote skipped), and the member is looked up inside it
// only, its value parsed as JSON; the assignments of the name in turn when one lacks it; undefined
// when none has it.
QJsonValue ScriptObjectMember(const QString& page, const QString& name, const QString& member);

// How the browser engine marks the script-context objects it appends to a rendered document.
inline const QString kScriptContextMark = QStringLiteral("<script type=\"application/json\" data-vantrel-context>");

} // namespace page_json
