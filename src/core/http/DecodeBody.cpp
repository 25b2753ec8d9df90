#include "PageCharset.h"
#include "URLSource2.h"
#include "text/StringCtrl.h"

#include <QStringDecoder>

#include <zlib.h>

namespace {

// Inflates with the window bits given; Z_DATA_ERROR before any output tells the caller to try another
// wrapping.
int Inflate(QByteArray& out, const char* data, qsizetype length, int windowBits, qint64 limit, bool* tooLarge) {
    z_stream stream{};
    constexpr int kOutputSize = 8192;
    unsigned char buffer[kOutputSize];
    if (inflateInit2_(&stream, windowBits, "1.2.3", int(sizeof(z_stream))) != Z_OK)
        return Z_STREAM_ERROR;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    stream.avail_in = uInt(length);
    const qsizetype startLength = out.size();
    int status = Z_OK;
    for (;;) {
        stream.next_out = buffer;
        stream.avail_out = kOutputSize;
        status = inflate(&stream, Z_NO_FLUSH);
        const qsizetype produced = qsizetype(stream.total_out) - (out.size() - startLength);
        if (produced > 0)
            out.append(reinterpret_cast<const char*>(buffer), produced);
        if (out.size() - startLength > limit) { // a bomb: a small body that inflates without end
            out.truncate(startLength + qsizetype(limit));
            if (tooLarge)
                *tooLarge = true;
            status = Z_BUF_ERROR;
            break;
        }
        if (status != Z_OK)
            break; // the end, or damaged, or truncated with nothing more to make
    }
    inflateEnd(&stream);
    return status;
}

} // namespace

bool GunzipBody(QByteArray& out, const char* data, qsizetype length, qint64 limit, bool* tooLarge) {
    if (tooLarge)
        *tooLarge = false;
    const qsizetype startLength = out.size();
    // Window bits 15 + 32: a zlib or a gzip header is recognised by itself.
    int status = Inflate(out, data, length, 47, limit, tooLarge);
    if (status == Z_DATA_ERROR && out.size() == startLength) // "deflate" sent raw, as browsers accept too
        status = Inflate(out, data, length, -15, limit, tooLarge);
    return status == Z_STREAM_END;
}

namespace {

// The whole body in the converter's charset: a zero byte ends nothing here.
QString Converted(const QByteArray& bytes, const char* name) {
    QStringDecoder decoder(name, QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}

// A page's text keeps no control characters but TAB, LF and CR: a zero byte or another control in
// one item's name must not cut the page or hide the items after it.
void DropControls(QString& text) {
    text.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0x7F;
    });
}

void ApplyMarks(QByteArray& copy, const QByteArray& start, const QByteArray& end) {
    if (!start.isEmpty()) {
        for (qsizetype at = copy.indexOf(start); at >= 0; at = copy.indexOf(start))
            copy.remove(0, at + start.size());
    }
    if (!end.isEmpty()) {
        const qsizetype at = copy.indexOf(end);
        if (at >= 0)
            copy.truncate(at);
    }
}

// A body in the charset it declares.
QString DeclaredText(QByteArray bytes, const PageCharset& charset) {
    bytes.remove(0, charset.bomBytes);
    switch (charset.kind) {
    case PageCharsetKind::Gb18030:
        return DecodeGbFamily(bytes);
    case PageCharsetKind::Utf8:
        return Converted(bytes, "UTF-8");
    case PageCharsetKind::Utf16LE:
        return Converted(bytes, "UTF-16LE");
    case PageCharsetKind::Utf16BE:
        return Converted(bytes, "UTF-16BE");
    default:
        return Converted(bytes, charset.label.constData());
    }
}

} // namespace

bool DecodeBody(const ST_HTTPRESPONSE& response, QString& text, int decodeOptions) {
    QByteArray copy;
    if ((decodeOptions & DECODE_GUNZIP) && response.bGzip) {
        bool tooLarge = false;
        GunzipBody(copy, response.body.constData(), response.body.size(), kMostPageBytes, &tooLarge);
        if (tooLarge) {
            text.clear();
            return false;
        }
    } else {
        copy = response.body;
    }
    if (response.bGzip)
        ApplyMarks(copy, response.strStartMark, response.strEndMark);

    const PageCharset charset = DeclaredCharset(response.strHeaders, copy);
    if (charset.kind != PageCharsetKind::Undeclared)
        text = DeclaredText(copy, charset);
    else if (decodeOptions & DECODE_UTF8)
        text = Converted(copy, "UTF-8");
    else if (decodeOptions & DECODE_EUCKR)
        text = Converted(copy, "EUC-KR");
    else if (decodeOptions & DECODE_BIG5)
        text = Converted(copy, "windows-950");
    else if ((decodeOptions & DECODE_AUTOUTF8) && IsUtf8Text(copy.constData(), copy.size()))
        text = Converted(copy, "UTF-8");
    else
        text = Converted(copy, "GBK"); // the marketplace's own code page 936
    DropControls(text);
    DecodeHtmlEntities(text);
    return true;
}
