// What the site answered in place of a page: a sign-in, a robot check, an item that is gone, or the
// data call's routine first answer that only sets its token.
#pragma once

#include "http/URLSource2.h"
#include "session/RunReport.h"

#include <QString>

enum class PageAnswer { Page, SignIn, RobotCheck, Gone, TokenEmpty };

struct AnswerReading {
    PageAnswer answer = PageAnswer::Page;
    QString where; // for a block: the page the site sent (to open in the login browser)
};

// Reads the answer to the requested address. The slider check's page marks count only after a
// redirect or when pageMarks is set (the readers found nothing): good pages may carry its scripts.
// A data answer blocks by its own "ret" only, never by words in its data; the check page it names is
// opened only when it is https on the sites' hosts, else the blocked page's address stands.
// A rendered page has no response: its text and address alone are read.
AnswerReading ReadAnswer(const QString& requested, const ST_HTTPRESPONSE& response, const QString& text, bool pageMarks);

// Whether the page text is a robot check's or a sign-in page, or a data answer (its own "ret", or
// the ret of an answer its scripts received) that asks for either (for a page no reader knew).
BlockKind BlockInPage(const QString& text);

// The host is Taobao's, Tmall's or 1688's (or their short links').
bool IsMarketplaceAddress(const QString& address);
