/*
 * Turns arbitrary text into a usable file or folder name, and shortens names to a byte or unit
 * limit without splitting a character. CleanFileName runs the text through DecodeHtmlEntities and
 * then the private helpers here. It can fall back to a time name or "pic<n>". FitBytes and
 * LeftWhole back off by one extra unit so a surrogate pair is never cut in half.
 */
#include "FileNames.h"

#include "StringCtrl.h"

namespace {

// Only U+0020 counts as a blank here: "  a b " becomes "a b", while tabs and other spaces stay.
void TrimBlanks(QString& text) {
    qsizetype start = 0;
    while (start < text.size() && text[start] == u' ')
        ++start;
    qsizetype end = text.size();
    while (end > start && text[end - 1] == u' ')
        --end;
    text = text.mid(start, end - start);
}

bool OnlyDots(const QString& text) {
    for (const QChar c : text) {
        if (c != u'.')
            return false;
    }
    // Empty text is not dots-only, so an empty name is left for the fallback instead of being
    // replaced.
    return !text.isEmpty();
}

bool IsForbidden(QChar c) {
    switch (c.unicode()) {
    case u'\r':
    case u'\n':
    case u'\\':
    case u'/':
    case u':':
    case u'*':
    case u'?':
    case u'"':
    case u'<':
    case u'>':
    case u'|':
    case 0x0007:
        return true;
    default:
        // NUL and the other control characters would cut or garble a path (TAB is mapped before).
        return c.unicode() < 0x20 || c.unicode() == 0x7F;
    }
}

} // namespace

void CleanFileName(QString& text, int n, bool fallback) {
    DecodeHtmlEntities(text);
    // One replace pass can leave doubles behind: three blanks become two, so the loop runs until
    // none remain.
    while (text.contains(QStringLiteral("  ")))
        text.replace(QStringLiteral("  "), QStringLiteral(" "));
    TrimBlanks(text);
    // The check comes before filtering, so "..." becomes three "。" instead of being trimmed away
    // to nothing below.
    if (OnlyDots(text))
        text.replace(u'.', QChar(0x3002));

    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        // TAB is tested before IsForbidden, which would drop it as a control character.
        if (c == u'\t')
            kept.append(u'_');
        else if (!IsForbidden(c))
            kept.append(c);
    }
    text = kept;

    // Edge dots go after filtering, so "a?." first becomes "a." and then "a".
    while (text.endsWith(u'.'))
        text.chop(1);
    while (text.startsWith(u'.'))
        text.remove(0, 1);
    TrimBlanks(text);
    // The trims can leave dots alone again (". .. ." becomes ".."): a name must never be a step to
    // the parent folder.
    if (OnlyDots(text))
        text.replace(u'.', QChar(0x3002));

    // The length limit counts UTF-16 units, not bytes; without fallback an empty result is
    // returned as it is.
    if (fallback && (text.isEmpty() || text.size() >= 1000)) {
        text = n == kTimeNameFallback ? TimeName(QDateTime::currentDateTime())
                                      : QStringLiteral("pic%1").arg(n);
    }
}

QString TimeName(const QDateTime& localTime) {
    if (!localTime.isValid())
        return QString();
    return localTime.toString(QStringLiteral("yyyyMMddHHmmss"));
}

// Each step re-encodes the whole text. For "a😀" (three units, five bytes) with maxBytes 4, the
// last unit is a low surrogate, so two units go and "a" is returned.
QString FitBytes(QString text, int maxBytes) {
    while (!text.isEmpty() && text.toUtf8().size() > maxBytes)
        text.chop(text.size() >= 2 && text[text.size() - 1].isLowSurrogate() ? 2 : 1);
    return text;
}

QString LeftWhole(const QString& text, qsizetype count) {
    if (count <= 0)
        return QString();
    if (count >= text.size())
        return text;
    // For "a😀" with count 2, unit 1 is a high surrogate and unit 2 a low one, so count drops to 1
    // and the result is "a".
    if (text[count - 1].isHighSurrogate() && text[count].isLowSurrogate())
        --count;
    return text.left(count);
}
