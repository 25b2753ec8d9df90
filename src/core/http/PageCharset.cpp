#include "PageCharset.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <cctype>

namespace {

constexpr qsizetype kMetaSearchBytes = 4096;

// The label after "charset=" in a parameter text: quotes and blanks around it dropped.
QByteArray LabelAfter(const QByteArray& text, qsizetype at) {
    qsizetype i = at;
    while (i < text.size() && (text[i] == ' ' || text[i] == '"' || text[i] == '\''))
        ++i;
    qsizetype end = i;
    while (end < text.size()) {
        const char c = text[end];
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || c == ':'))
            break;
        ++end;
    }
    return text.mid(i, end - i);
}

// The charset parameter of the Content-Type line; else, as the headers were always read, one
// anywhere in the header block.
QByteArray HeaderLabel(const QString& headers) {
    const QByteArray block = headers.toLatin1();
    const QByteArray lower = block.toLower();
    static const QByteArray kCharset = "charset=";
    for (qsizetype line = 0; line < lower.size();) {
        qsizetype end = lower.indexOf('\n', line);
        if (end < 0)
            end = lower.size();
        if (lower.mid(line, end - line).trimmed().startsWith("content-type:")) {
            const qsizetype at = lower.indexOf(kCharset, line);
            if (at >= 0 && at < end)
                return LabelAfter(block, at + kCharset.size());
        }
        line = end + 1;
    }
    const qsizetype at = lower.indexOf(kCharset);
    return at < 0 ? QByteArray() : LabelAfter(block, at + kCharset.size());
}

// <meta charset="…"> or <meta http-equiv="Content-Type" content="…; charset=…"> near the top.
QByteArray MetaLabel(const QByteArray& body) {
    static const QRegularExpression meta(
        QStringLiteral("<meta\\b[^>]*?\\bcharset\\s*=\\s*[\"']?\\s*([A-Za-z0-9_.:-]+)"),
        QRegularExpression::CaseInsensitiveOption);
    // Latin-1 keeps every byte one character: the markup is ASCII whatever the page's charset.
    const QString top = QString::fromLatin1(body.left(kMetaSearchBytes));
    const auto match = meta.match(top);
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}

} // namespace

PageCharset CharsetOfLabel(QByteArray label) {
    label = label.trimmed().toLower();
    PageCharset charset;
    if (label.isEmpty())
        return charset;
    if (label == "gbk" || label == "gb2312" || label == "x-gbk" || label == "gb18030" || label == "cp936")
        charset.kind = PageCharsetKind::Gb18030;
    else if (label == "utf-8" || label == "utf8")
        charset.kind = PageCharsetKind::Utf8;
    else if (label == "utf-16le")
        charset.kind = PageCharsetKind::Utf16LE;
    else if (label == "utf-16be" || label == "utf-16")
        charset.kind = PageCharsetKind::Utf16BE;
    else if (QStringDecoder(label.constData()).isValid()) {
        charset.kind = PageCharsetKind::Other;
        charset.label = label;
    }
    return charset;
}

PageCharset DeclaredCharset(const QString& headers, const QByteArray& body) {
    PageCharset charset;
    if (body.startsWith("\xEF\xBB\xBF")) {
        charset.kind = PageCharsetKind::Utf8;
        charset.bomBytes = 3;
    } else if (body.startsWith("\xFF\xFE")) {
        charset.kind = PageCharsetKind::Utf16LE;
        charset.bomBytes = 2;
    } else if (body.startsWith("\xFE\xFF")) {
        charset.kind = PageCharsetKind::Utf16BE;
        charset.bomBytes = 2;
    }
    if (charset.kind != PageCharsetKind::Undeclared)
        return charset;
    charset = CharsetOfLabel(HeaderLabel(headers));
    if (charset.kind != PageCharsetKind::Undeclared)
        return charset;
    return CharsetOfLabel(MetaLabel(body));
}

QString DecodeGbFamily(const QByteArray& bytes) {
    // GBK has no U+FFFD of its own: one in the text is a sequence that GBK could not read.
    QStringDecoder gbk("GBK");
    const QString text = gbk.decode(bytes);
    if (!text.contains(QChar::ReplacementCharacter))
        return text;
    QStringDecoder gb18030("GB18030");
    return gb18030.decode(bytes);
}
