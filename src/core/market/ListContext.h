// What a list parser works with: the window's state, the window port, and the fetch it uses (FetchUrl,
// or a stand-in in tests).
#pragma once

#include "http/URLSource2.h"
#include "session/RunReport.h"
#include "text/Translate.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class WindowPort;
struct VantrelState;
struct ST_PERLISTRECORD;
class PageReadAhead;

using PageFetcher = std::function<bool(ST_HTTPREQUEST&, ST_HTTPRESPONSE&, int)>;

struct ListContext {
    VantrelState& state;
    WindowPort& port;
    PageFetcher fetch = FetchUrl;
    bool render = false;       // pages come from the port's browser engine, rendered
    bool reportLayout = true;  // an unknown page layout gets its message at once
    // With reportLayout false the message is held here instead, for the driver to show after its
    // last try (a rendered reading of the page may follow).
    std::shared_ptr<std::function<void()>> heldReport{};
    // The list's address as the user gave it (fragment cut): the later layouts page from it.
    QString listAddress{};
    // A search list's words: its folder name where the page names no shop.
    QString searchWords{};
    // Pages read ahead by the download pass, taken by FetchPage before it goes to the network.
    std::shared_ptr<PageReadAhead> readAhead{};
    // The download pass: the pages of the album being collected that failed (no connection, an
    // error status, past the cap). Such an album is not complete. Null while listing.
    std::shared_ptr<int> albumPagesFailed{};
};

// Shows a message about a page the parser did not understand, or holds it (see heldReport).
void ReportOrHold(ListContext& context, std::function<void()> show);

// Runs the tries in order until found() holds: each but the last holds its layout message; the
// message of the last try that had one is shown when none found anything.
void TryInTurn(ListContext& context, const std::vector<std::function<void(ListContext&)>>& tries,
               const std::function<bool()>& found);

// Whether the user asked for every marketplace page to be read through the browser engine.
bool RenderAlways(const ListContext& context);

// The request every marketplace page goes out with: 20 s, the two header lines, one attempt.
ST_HTTPREQUEST PageRequest();

// Fetches and decodes (DECODE_GUNZIP, or the options given) one page, or with render its rendered
// document (the response then stays empty); false when the fetch failed or the run was stopped. Each
// page waits for its turn and pause from the run's pacer; a page read ahead (readAhead) is taken instead, its pause kept when it
// was read. What the site answers in place of the page is read: a routine token
// answer is fetched once more, an item that is gone and a network failure go to the report, and a
// block asks the user to sign in (the page is then fetched again) or ends the run.
bool FetchPage(ListContext& context, ST_HTTPREQUEST& request, ST_HTTPRESPONSE& response, QString& page,
               int decodeOptions = DECODE_GUNZIP);

// The site blocked a page (where: the page it sent). The first block of a run asks the user to sign
// in through the port; true when the page is to be fetched again. Otherwise the run ends with what it
// found (a stop is asked, and the report says it ended by the block).
bool RecoverFromBlock(ListContext& context, BlockKind kind, const QString& where);

// How the pages of the later layouts are decoded: UTF-8 when their bytes are, else the code page.
constexpr int kLaterPageDecoding = DECODE_GUNZIP | DECODE_AUTOUTF8;

// Adds the album to the list and shows its row (not before start-up has finished). Returns true
// when the user asked the fetch to stop.
bool AddAndShowAlbum(ListContext& context, const ST_PERLISTRECORD& album);

// What the messages that ask for "log.err" add: the file may hold the user's own data.
inline QString PersonalDataNote() {
    return Ui::tr("\n(该文件可能含有您的个人信息，例如登录名和收货地址，请先查看后再发送)");
}

// The most of a page a diagnostic file keeps.
constexpr int kMostDiagnosticBytes = 1024 * 1024;

// Writes a page the parser did not understand to a file of the program directory, as UTF-16LE with
// its byte order mark (at most 1 MiB, readable by this user alone), replacing what was there.
void WriteDiagnosticFile(const ListContext& context, const QString& fileName, const QString& page);

// Leading decimal digits after white space, 0 when none (saturating).
int ReadUnsignedNumber(const QString& text);
