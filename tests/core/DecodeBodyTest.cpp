/*
 * Tests GunzipBody and DecodeBody, which turn a fetched response's body into text: inflating when
 * asked and flagged, choosing a charset, dropping control characters and decoding HTML entities.
 * Response and Decoded wrap one DecodeBody call on given headers, body and gzip flag, and the
 * tables pair each case with its options and expected text.
 */
#include "Compress.h"
#include "http/URLSource2.h"
#include "text/StringCtrl.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {
ST_HTTPRESPONSE Response(const QByteArray& body, const QString& headers, bool gzip) {
    ST_HTTPRESPONSE r;
    r.body = body;
    r.strHeaders = headers;
    r.bGzip = gzip;
    return r;
}
QString Decoded(const ST_HTTPRESPONSE& r, int options) {
    QString text;
    DecodeBody(r, text, options);
    return text;
}
const QString kPlain = QStringLiteral("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n");
// kGbk declares the charset in Content-Type; kPlain declares none, so the meta, the options or the
// GBK default decide.
const QString kGbk = QStringLiteral("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=GBK\r\n\r\n");
const QString kGzip = QStringLiteral("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n");
} // namespace

TEST(GunzipBody, WrappingsAndDamage) {
    const QByteArray text = QByteArray("中文 text ").repeated(5000); // several 8 KiB output rounds
    // 31 window bits give a gzip wrapping and 15 a zlib one; both must inflate to the same text.
    for (int bits : {31, 15}) {
        QByteArray out;
        EXPECT_TRUE(GunzipBody(out, Deflate(text, bits).constData(), Deflate(text, bits).size())) << bits;
        EXPECT_EQ(out, text);
    }
    const QByteArray gz = Deflate(text);
    QByteArray partial;
    // Half a stream fails but keeps what was inflated so far, which is a prefix of the text.
    EXPECT_FALSE(GunzipBody(partial, gz.constData(), gz.size() / 2));
    EXPECT_FALSE(partial.isEmpty());
    EXPECT_TRUE(text.startsWith(partial));
    QByteArray notCompressed;
    // Bytes that are no compressed stream fail with nothing written.
    EXPECT_FALSE(GunzipBody(notCompressed, "<html>", 6));
    EXPECT_TRUE(notCompressed.isEmpty());
    // "deflate" as some servers send it, raw, inflates too.
    QByteArray raw;
    EXPECT_TRUE(GunzipBody(raw, Deflate("abc", -15).constData(), Deflate("abc", -15).size()));
    EXPECT_EQ(raw, "abc");
}

// A compressed body read as GBK text (garbage), its control characters dropped as from any page.
QString StillCompressed(const QByteArray& bytes) {
    QString text = QStringDecoder("GBK").decode(bytes);
    // The same rule DecodeBody keeps: below 0x20 only tab, LF and CR survive, and DEL goes.
    text.removeIf([](QChar c) { return (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c.unicode() == 0x7F; });
    return text;
}

TEST(DecodeBody, Table) {
    // Two GBK bytes per character, 8 bytes for the four.
    const QByteArray gbk = UnicodeToGbk(QStringLiteral("淘宝店铺"));
    const QByteArray utf8 = QStringLiteral("淘宝店铺").toUtf8();
    // Rows worth a note: zlib data without gzip in the headers is not inflated even with
    // DECODE_GUNZIP; a body flagged gzip that does not inflate yields empty text; a declared GBK
    // charset wins over DECODE_UTF8; with DECODE_KEEPNUL the zero and DEL still leave the text;
    // entities decode in turn, so &amp;lt; ends as <.
    struct Case {
        const char* what;
        ST_HTTPRESPONSE response;
        int options;
        QString text;
    } cases[] = {
        {"gzip inflated", Response(Deflate("<p>x</p>"), kGzip, true), DECODE_GUNZIP, "<p>x</p>"},
        {"zlib with gzip in the headers", Response(Deflate("zz", 15), kGzip, true), DECODE_GUNZIP, "zz"},
        {"deflate without gzip mentioned", Response(Deflate("zz", 15), kPlain, false), DECODE_GUNZIP,
         StillCompressed(Deflate("zz", 15))},
        {"flagged gzip but plain", Response("plain", kGzip, true), DECODE_GUNZIP, ""},
        {"GBK declared", Response(gbk, kGbk, false), 0, QStringLiteral("淘宝店铺")},
        {"GBK wins over UTF8", Response(gbk, kGbk, false), DECODE_UTF8, QStringLiteral("淘宝店铺")},
        {"gbk lower case is GBK too", Response(gbk, QStringLiteral("charset=gbk"), false), DECODE_UTF8,
         QStringLiteral("淘宝店铺")},
        {"GBK zero dropped", Response(QByteArray("ab\0cd", 5), kGbk, false), 0, "abcd"},
        {"GBK KEEPNUL", Response(QByteArray("ab\0c\x7F" "d", 6), kGbk, false), DECODE_KEEPNUL, "abcd"},
        {"UTF8 zero dropped", Response(QByteArray("ab\0cd", 5), kPlain, false), DECODE_UTF8, "abcd"},
        {"controls dropped, TAB LF CR kept", Response(QByteArray("a\x01\tb\x1F\r\nc\x0B\x7F", 10), kPlain, false), 0, "a\tb\r\nc"},
        {"auto ASCII", Response("abc", kPlain, false), DECODE_AUTOUTF8, "abc"},
        {"auto UTF-8", Response(utf8, kPlain, false), DECODE_AUTOUTF8, QStringLiteral("淘宝店铺")},
        {"auto GBK", Response(gbk, kPlain, false), DECODE_AUTOUTF8, QStringLiteral("淘宝店铺")},
        {"ANSI default", Response(gbk, kPlain, false), 0, QStringLiteral("淘宝店铺")},
        {"BIG5", Response("\xA4\xA4", kPlain, false), DECODE_BIG5, QStringLiteral("中")},
        {"EUC-KR", Response("\xB0\xA1", kPlain, false), DECODE_EUCKR, QStringLiteral("가")},
        {"UTF8 before EUC-KR", Response(utf8, kPlain, false), DECODE_UTF8 | DECODE_EUCKR, QStringLiteral("淘宝店铺")},
        {"entities in turn", Response("a&amp;lt;b", kPlain, false), 0, "a<b"},
    };
    // what names the failing row.
    for (const Case& c : cases)
        EXPECT_EQ(Decoded(c.response, c.options), c.text) << c.what;
}

TEST(DecodeBody, MarksApplyToGzipBodies) {
    // The marks cut the inflated text: it starts after the last S, giving zEtail, and with an end
    // mark stops before E, giving z.
    ST_HTTPRESPONSE r = Response(Deflate("xSySzEtail"), kGzip, true);
    r.strStartMark = "S";
    EXPECT_EQ(Decoded(r, DECODE_GUNZIP), "zEtail");
    r.strEndMark = "E";
    EXPECT_EQ(Decoded(r, DECODE_GUNZIP), "z");
    ST_HTTPRESPONSE plain = Response("xSySz", kPlain, false);
    plain.strStartMark = "S"; // plain bodies had their marks applied while reading
    EXPECT_EQ(Decoded(plain, 0), "xSySz");
}

// Which charset a page is read in: a byte-order mark, then the Content-Type header, then a <meta> in
// the first 4 KiB, then the caller's options.
TEST(DecodeBody, CharsetRule) {
    // ASCII, CJK and one character outside the basic plane (a surrogate pair in UTF-16, four bytes
    // in GB18030), so any wrong charset shows in the result.
    const QString name = QStringLiteral("2026春季新款 衬衫 第𠀀款");
    const QByteArray gbk = UnicodeToGbk(QStringLiteral("淘宝店铺"));
    const QByteArray gb18030 = QStringEncoder("GB18030").encode(name);
    const QByteArray utf8 = name.toUtf8();
    const auto head = [](const char* contentType) {
        return QStringLiteral("HTTP/1.1 200 OK\r\nServer: x\r\nContent-Type: ") + contentType + QStringLiteral("\r\n\r\n");
    };
    const QByteArray utf8Meta = "<html><head><meta charset=\"utf-8\"><title>" + utf8 + "</title>";
    const QByteArray gbkMeta = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">" + gbk;
    QByteArray utf16le("\xFF\xFE");
    // The raw UTF-16 units of the name follow the FF FE mark.
    utf16le.append(reinterpret_cast<const char*>(name.utf16()), name.size() * 2);
    // Notes on rows: with only an http-equiv meta, gb2312 is read as GBK and the ASCII head comes
    // through unchanged; a meta starting at byte 4096 lies past the 4 KiB window, so DECODE_UTF8
    // decides, which for ASCII gives the same text; an unknown header label falls through to the
    // options; a byte-order mark beats a contrary header.
    struct Case {
        const char* what;
        ST_HTTPRESPONSE response;
        int options;
        QString text;
    } cases[] = {
        {"UTF-8 header over the GBK default", Response(utf8, head("text/html;charset=UTF-8"), false), 0, name},
        {"header label in any case, quoted", Response(utf8, head("text/html; Charset=\"Utf8\""), false), DECODE_KEEPNUL, name},
        {"header over meta", Response("<meta charset=gbk>" + utf8, head("text/html; charset=utf-8"), false), 0,
         "<meta charset=gbk>" + name},
        {"meta when the header is silent", Response(utf8Meta, kPlain, false), 0,
         "<html><head><meta charset=\"utf-8\"><title>" + name + "</title>"},
        {"http-equiv meta, gb2312 as GBK", Response(gbkMeta, kPlain, false), DECODE_UTF8,
         QString::fromLatin1(gbkMeta.left(gbkMeta.size() - gbk.size())) + QStringLiteral("淘宝店铺")},
        {"meta past 4 KiB is not read", Response(QByteArray(4096, ' ') + "<meta charset=utf-8>", kPlain, false), DECODE_UTF8,
         QString(4096, u' ') + "<meta charset=utf-8>"},
        {"gb18030 four-byte characters", Response(gb18030, head("text/html; charset=GB18030"), false), 0, name},
        {"x-gbk", Response(gbk, head("text/html; charset=x-gbk"), false), DECODE_UTF8, QStringLiteral("淘宝店铺")},
        {"UTF-8 byte-order mark over a GBK header", Response("\xEF\xBB\xBF" + utf8, kGbk, false), 0, name},
        {"UTF-16LE byte-order mark", Response(utf16le, kPlain, false), 0, name},
        {"an unknown label: the options decide", Response(utf8, head("text/html; charset=nonsense"), false), DECODE_UTF8, name},
        {"nothing declared: the GBK default", Response(gbk, kPlain, false), 0, QStringLiteral("淘宝店铺")},
        {"UTF-8 zero byte with KEEPNUL", Response(QByteArray("ab\0cd", 5), head("text/html; charset=utf-8"), false),
         DECODE_KEEPNUL, "abcd"},
        {"UTF-8 zero byte dropped", Response(QByteArray("ab\0cd", 5), head("text/html; charset=utf-8"), false), 0, "abcd"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decoded(c.response, c.options), c.text) << c.what;
    // The lone byte 0x80 of GBK pages stays the euro sign.
    EXPECT_EQ(Decoded(Response("\x80", kGbk, false), 0), QStringLiteral("€"));
}
