// Setting one key in the text of an INI file, the rest kept line for line: the program writes
// vantrel.ini itself (through its link-safe writer), and reads it with QSettings.
#pragma once

#include <QByteArray>
#include <QString>

// The text with "name=value" in "[section]": the key's line replaced where it is, else added at the
// end of its section, else a new section at the end. value is stored as given: plain text that
// QSettings reads back as it stands (digits, base64, "@Size(w h)").
QByteArray WithIniValue(const QByteArray& text, const QString& section, const QString& name, const QByteArray& value);
