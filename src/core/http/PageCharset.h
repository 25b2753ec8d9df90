// Which character set a page's bytes are in, by the first of: a byte-order mark; the charset of the
// Content-Type header; a <meta> charset in the first 4 KiB. Labels are matched without regard to
// case; the GBK family (gbk, gb2312, x-gbk, gb18030) reads as GB18030, its superset.
#pragma once

#include <QByteArray>
#include <QString>

enum class PageCharsetKind {
    Undeclared, // nothing says: the caller's own rule decides
    Gb18030,
    Utf8,
    Utf16LE,
    Utf16BE,
    Other, // another label the converter knows (Big5, EUC-KR, ...)
};

struct PageCharset {
    PageCharsetKind kind = PageCharsetKind::Undeclared;
    QByteArray label;       // the converter's name for Other
    qsizetype bomBytes = 0; // the byte-order mark to skip
};

// The charset the headers (raw block, status line first) and the body declare.
PageCharset DeclaredCharset(const QString& headers, const QByteArray& body);

// The charset a label names; Undeclared for a label the converter does not know.
PageCharset CharsetOfLabel(QByteArray label);

// GBK-family bytes as text: read as GBK (so a lone 0x80 stays the euro sign, as it always was), and
// as GB18030 only where GBK has no reading (its four-byte sequences).
QString DecodeGbFamily(const QByteArray& bytes);
