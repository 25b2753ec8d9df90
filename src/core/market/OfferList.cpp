/*
 * Reads a company's offers into albums: ParseOfferList clears the kept offer page text, then
 * treats an address containing "com/offer" past its first character as one offer page and any
 * other as a paged list to walk. Both paths read the company name into ListFolderName under
 * TextLock before adding albums, and stop as soon as the name is missing or AddAndShowAlbum
 * returns true. A single offer page also leaves its whole text in OfferPageText for the picture
 * readers.
 */
#include "ChangeSource.h"
#include "ItemReaders.h"

#include "albums/AlbumList.h"
#include "session/VantrelState.h"
#include "session/WindowPort.h"
#include "text/FileNames.h"
#include "text/StoredTexts.h"
#include "text/StringCtrl.h"

namespace {

QString CompanyNameAfter(const QString& page, const QString& mark) {
    QString name = GetBetweenConst(page, mark, QStringLiteral("</"));
    CutThroughMark(name, QStringLiteral("\">"), true); // a link tag in front of the name
    return name;
}

enum class CompanyName { Missing, Marked, FromData };

// Sets ListFolderName from the page's company-name marks, or from the JSON data of today's offer
// pages when a single offer has none (fromData allowed); Missing (after its message) otherwise.
CompanyName ReadCompanyName(ListContext& context, const QString& page, bool fromData = false) {
    QString name = CompanyNameAfter(page, QStringLiteral("_compname\">"));
    if (name.isEmpty())
        name = CompanyNameAfter(page, QStringLiteral("chinaname hidden\""));
    // The kind is fixed before the data fallback, so a name found only in the JSON data reports
    // FromData; when no name is found at all, this value is never returned because Missing is.
    const CompanyName found = !name.isEmpty() ? CompanyName::Marked : CompanyName::FromData;
    if (name.isEmpty() && fromData)
        name = OfferDataText(page, QStringLiteral("companyName"));
    if (name.isEmpty()) {
        WindowPort* port = &context.port;
        // The message goes to ReportOrHold as a lambda that captures only the port pointer, not
        // the context reference.
        ReportOrHold(context, [port] { port->MessageBox(Deciphered(stored::kNoCompanyNameMessage), QString(), MessageButtons::Ok); });
        return CompanyName::Missing;
    }
    CleanFileName(name, kTimeNameFallback, true);
    // ListFolderName is shared state, so it is written only under TextLock, as every other write
    // in these parsers is.
    const std::lock_guard<std::mutex> lock(context.state.TextLock);
    context.state.ListFolderName = name;
    return found;
}

// The offer's title in today's pages: "subject", else the <title> before " - 阿里巴巴".
QString OfferSubject(const QString& page) {
    QString subject = OfferDataText(page, QStringLiteral("subject"));
    if (subject.isEmpty()) {
        subject = GetBetweenConst(page, QStringLiteral("<title>"), QStringLiteral("</title>"));
        // The last " - " is the cut, so dashes inside the title stay: "Bag - Red - Shop" becomes
        // "Bag - Red". A dash at position 0 does not truncate, so such a title is not emptied.
        const qsizetype dash = subject.lastIndexOf(QStringLiteral(" - "));
        if (dash >= 1)
            subject.truncate(dash);
    }
    return subject.trimmed();
}

void ParseSingleOffer(const QString& address, ListContext& context) {
    ST_HTTPREQUEST request = PageRequest();
    ST_HTTPRESPONSE response;
    request.strUrl = address;
    QString page;
    if (!FetchPage(context, request, response, page))
        return;
    const bool rendered = response.body.isEmpty(); // a rendered page is its text already
    // A fetched page is decoded again as gunzip plus UTF-8 only when neither company-name mark
    // shows in the first decoding; a rendered page is never decoded again.
    if (!rendered && !page.contains(QStringLiteral("_compname\">")) && !page.contains(QStringLiteral("chinaname hidden\"")))
        DecodeBody(response, page, DECODE_GUNZIP | DECODE_AUTOUTF8); // today's pages are UTF-8
    const CompanyName company = ReadCompanyName(context, page, true);
    if (company == CompanyName::Missing)
        return;
    // The uncut text is copied before the cuts below consume the page, because it is what
    // OfferPageText receives.
    QString whole = page;
    ST_PERLISTRECORD album;
    album.strAddress = address;
    if (company == CompanyName::FromData) {
        album.strName = OfferSubject(page);
    } else {
        // Everything through the image box is cut, so the next title attribute is the picture's.
        CutThroughMark(page, QStringLiteral("class=\"box-img"), true);
        album.strName = GetBetween(page, QStringLiteral("title=\""), QStringLiteral("\""), BETWEEN_CONSUME);
        album.strName.remove(QStringLiteral("点击查看大图："));
    }
    if (AddAndShowAlbum(context, album))
        return;
    // A marked page's kept text is decoded again with gunzip alone, replacing the UTF-8 text; a
    // FromData page keeps the UTF-8 text read above.
    if (!rendered && company == CompanyName::Marked)
        DecodeBody(response, whole, DECODE_GUNZIP);
    const std::lock_guard<std::mutex> lock(context.state.TextLock);
    context.state.OfferPageText = whole; // the offer's pictures are read from it, not fetched again
}

void WalkOffers(const QString& listTemplate, ListContext& context) {
    ST_HTTPREQUEST request = PageRequest();
    ST_HTTPRESPONSE response;
    const QString blockMark = QStringLiteral("class=\"image");
    bool nextPage = true;
    for (int p = 1; nextPage; ++p) {
        request.strUrl = listTemplate + QStringLiteral("&showType=window&pageNum=") + QString::number(p);
        QString page;
        if (!FetchPage(context, request, response, page) || page.isEmpty())
            return;
        // The disabled next button ends the loop after this page, which is still parsed.
        if (page.indexOf(QStringLiteral("class=\"next-disabled")) >= 1)
            nextPage = false;
        // The company name is read from page 1 only; without it nothing is added.
        if (p == 1 && ReadCompanyName(context, page) == CompanyName::Missing)
            return;
        CutThroughMark(page, QStringLiteral("class=\"filters\""), true);
        CutBeforeMark(page, QStringLiteral("common-tips-->"));
        QStringList pieces;
        // Piece 0 is the text before the first block mark, so the albums start at piece 1; no mark
        // at all ends the walk.
        if (SplitByMark(page, blockMark, pieces) == 0)
            return;
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            QString cursor = pieces[i];
            ST_PERLISTRECORD album;
            album.strAddress = GetBetween(cursor, QStringLiteral("href=\""), QStringLiteral("\""), BETWEEN_CONSUME);
            album.strName = GetBetween(cursor, QStringLiteral("title=\""), QStringLiteral("\""), BETWEEN_CONSUME);
            album.strCoverAddress = GetBetween(cursor, QStringLiteral("load-src=\""), QStringLiteral("\""), BETWEEN_CONSUME);
            if (AddAndShowAlbum(context, album))
                return;
        }
    }
}

} // namespace

void ParseOfferList(const QString& listTemplate, ListContext& context) {
    {
        const std::lock_guard<std::mutex> lock(context.state.TextLock);
        // Stale text from an earlier parse is cleared first, so a list walk, or a single offer
        // that fails, leaves no offer page text behind.
        context.state.OfferPageText.clear();
    }
    if (listTemplate.indexOf(QStringLiteral("com/offer")) >= 1)
        ParseSingleOffer(listTemplate, context);
    else
        WalkOffers(listTemplate, context);
}
