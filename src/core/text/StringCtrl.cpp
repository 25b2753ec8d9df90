/*
 * String helpers for text cut out of pages: entity decoding, counting and splitting on a mark,
 * list-driven replacement, cutting text at or between marks, tag stripping, percent decoding and a
 * UTF-8 test. GetBetween is the shared cutter. GetBetweenConst calls it on a copy, and StripTags
 * walks a copy of the text with BETWEEN_CONSUME. CountMark underlies SplitByMark and
 * ReplaceByLists. No state is kept between calls.
 */
#include "StringCtrl.h"

void DecodeHtmlEntities(QString& text) {
    // One pass after another: "&amp;lt;" becomes "<" on purpose, as the pages expect.
    if (!text.contains(u'&'))
        return; // every entity starts with it; a long page without one is not scanned seven times
    // The order of these passes decides what nests. "&amp;lt;" turns into "&lt;" and then "<".
    // "&amp;quot;" stops at "&quot;", because the quote pass has already run.
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    text.replace(QStringLiteral("&hellip;"), QString(QChar(0x2026)));
    text.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
}

int CountMark(const QString& text, const QString& mark) {
    if (mark.isEmpty())
        return 0; // an empty mark would match everywhere without advancing
    int count = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(mark, from);
        if (at < 0)
            return count;
        ++count;
        // Matches never overlap: "aaa" holds the mark "aa" once.
        from = at + mark.size();
    }
}

int SplitByMark(const QString& text, const QString& mark, QStringList& pieces) {
    pieces.clear();
    const int count = CountMark(text, mark);
    // With no mark, pieces stays empty instead of holding the whole text as one entry.
    if (count == 0)
        return 0;
    // Empty entries are kept, so there are always count + 1 pieces: "a||b" on "|" gives "a", ""
    // and "b" with count 2.
    pieces = text.split(mark, Qt::KeepEmptyParts);
    return count;
}

void ReplaceByLists(QString& text, const QString& fromList, const QString& toList) {
    const QString bar = QStringLiteral("|");
    const int fromBars = CountMark(fromList, bar);
    const int toBars = CountMark(toList, bar);
    // When the lists hold different numbers of bars, the whole fromList is replaced as one literal
    // string; an empty fromList changes nothing.
    if (fromBars != toBars) {
        if (!fromList.isEmpty())
            text.replace(fromList, toList);
        return;
    }
    const QStringList from = fromList.split(bar, Qt::KeepEmptyParts);
    const QStringList to = toList.split(bar, Qt::KeepEmptyParts);
    // Pairs apply in order, each on the previous result: "a|b" to "b|c" turns "a" into "b" and
    // then into "c".
    for (qsizetype i = 0; i < from.size() && i < to.size(); ++i) {
        if (!from[i].isEmpty())
            text.replace(from[i], to[i]);
    }
}

QString GetBetween(QString& source, const QString& beginMark, const QString& endMark, int flags) {
    QString result;
    const qsizetype begin = source.indexOf(beginMark);
    if (begin < 0)
        return result; // the source is unchanged whatever the flags say
    QString work = source.mid(begin + beginMark.size());
    // BETWEEN_TO_END gives everything after beginMark when endMark is absent; a found endMark
    // overrides it just below.
    if (flags & BETWEEN_TO_END)
        result = work;
    const qsizetype end = work.indexOf(endMark);
    if (end >= 0)
        result = work.left(end);
    // Consuming drops the source only through beginMark, so the returned piece is still at the
    // front of the new source.
    if (flags & BETWEEN_CONSUME)
        source = work;
    return result;
}

QString GetBetweenConst(const QString& source, const QString& beginMark, const QString& endMark, int flags) {
    QString copy = source;
    // The flag is masked off so that only the copy could ever be shortened.
    return GetBetween(copy, beginMark, endMark, flags & ~BETWEEN_CONSUME);
}

QString StripTags(const QString& text) {
    QString result = text;
    QString cursor = text;
    const QString open = QStringLiteral("<");
    const QString close = QStringLiteral(">");
    for (;;) {
        // Each round moves the cursor past the next "<". An empty piece ends the loop, which
        // happens at "<>", at a "<" with no ">" after it, or when no "<" is left.
        const QString piece = GetBetween(cursor, open, close, BETWEEN_CONSUME);
        if (piece.isEmpty())
            return result;
        // QString::remove drops every occurrence of the tag, so a repeated tag goes in one round.
        result.remove(open + piece + close);
    }
}

namespace {
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

QString UrlDecodeUtf8(const QString& text) {
    constexpr qsizetype kMaxBytes = 1023;
    // The decoded bytes are read as UTF-8 at the end; "%41" gives 4 * 16 + 1 = 65, which is "A".
    const QByteArray in = UnicodeToGbk(text);
    QByteArray out;
    // Output stops at 1023 bytes, even in the middle of a sequence.
    for (qsizetype i = 0; i < in.size() && out.size() < kMaxBytes; ++i) {
        if (in[i] != '%') {
            out.append(in[i]);
            continue;
        }
        const int high = i + 1 < in.size() ? HexValue(in[i + 1]) : -1;
        const int low = i + 2 < in.size() ? HexValue(in[i + 2]) : -1;
        // A "%" without two hex digits ends the decoding; only the bytes gathered so far are
        // converted.
        if (high < 0 || low < 0)
            break;
        out.append(char(high * 16 + low));
        i += 2;
    }
    return MultiByteToUnicode(out, CP_UTF8);
}

qsizetype CutThroughMark(QString& text, const QString& mark, bool includeMark) {
    const qsizetype at = text.indexOf(mark);
    if (at < 0)
        return -1;
    // Returns the mark's position in the text as it was before the cut.
    text.remove(0, includeMark ? at + mark.size() : at);
    return at;
}

qsizetype CutBeforeMark(QString& text, const QString& mark) {
    const qsizetype at = text.indexOf(mark);
    if (at < 0)
        return -1;
    text.truncate(at);
    return at;
}

// Returns 1 only when every multibyte sequence is whole and at least one byte is 0x80 or above, so
// pure ASCII gives 0. Lead bytes C0–DF expect one continuation byte, E0–EF two, F0–F7 three, FC
// and FD five, and the rest four.
int IsUtf8Text(const char* bytes, qint64 count) {
    int due = 0;
    bool sawHigh = false;
    for (qint64 i = 0; i < count; ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (due > 0) {
            if (b < 0x80 || b > 0xBF)
                return 0;
            --due;
            continue;
        }
        if (b < 0x80)
            continue;
        sawHigh = true;
        if (b <= 0xBF)
            return 0; // a continuation byte where none is due
        if (b <= 0xDF)
            due = 1;
        else if (b <= 0xEF)
            due = 2;
        else if (b <= 0xF7)
            due = 3;
        else if (b == 0xFC || b == 0xFD)
            due = 5;
        else
            due = 4; // 0xF8 to 0xFB and 0xFE, 0xFF
    }
    // A sequence cut short at the end fails: the bytes E4 B8 alone leave due at 1 and give 0.
    return (due == 0 && sawHigh) ? 1 : 0;
}
