/*
 * Rewrites INI text to set one key, keeping every other line as it was.
 */
#include "IniText.h"

#include <QList>

QByteArray WithIniValue(const QByteArray& text, const QString& section, const QString& name, const QByteArray& value) {
    QList<QByteArray> lines = text.split('\n');
    // Splitting "a\n" gives an empty last element; dropping it keeps the join below from doubling
    // the final break, so the result always ends with exactly one newline.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the final line break
    const QByteArray header = '[' + section.toUtf8() + ']';
    const QByteArray keyLine = name.toUtf8() + '=' + value;
    bool inSection = false;
    qsizetype sectionEnd = -1; // where the key goes when its section lacks it
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.startsWith('[')) {
            if (inSection)
                break; // the section ended without the key
            inSection = line == header;
            if (inSection)
                sectionEnd = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype equals = line.indexOf('=');
        // Names compare exactly after trimming; a line starting with "=" never matches. Only the
        // first matching line is replaced.
        if (equals > 0 && line.left(equals).trimmed() == name.toUtf8()) {
            lines[i] = keyLine;
            return lines.join('\n') + '\n';
        }
        // sectionEnd follows the last non-empty line, so "[a]\nx=1\n\n[b]" with key y becomes
        // "[a]\nx=1\ny=V\n\n[b]\n".
        if (!line.isEmpty())
            sectionEnd = i + 1;
    }
    if (sectionEnd >= 0) {
        lines.insert(sectionEnd, keyLine);
    } else {
        // A blank line separates the new section unless the text already ends with one.
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QByteArray();
        lines << header << keyLine;
    }
    return lines.join('\n') + '\n';
}
