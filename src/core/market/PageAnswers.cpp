#include "PageAnswers.h"

#include "session/BlockPages.h"
#include "text/PageJson.h"

#include <QUrl>

#include <algorithm>

namespace {

const QString kSignInPage = QStringLiteral("https://login.taobao.com/member/login.jhtml?redirectURL=");

bool IsSignInPage(const QString& text) {
    return (text.contains(QStringLiteral("TPL_username")) && text.contains(QStringLiteral("TPL_password"))) ||
           (text.contains(QStringLiteral("J_LoginBox")) && text.contains(QStringLiteral("login.jhtml")));
}

// The text as a data service's answer ({"api":…,"ret":[…],"data":{…}}, or that inside a JSONP
// callback "mtopjsonp1({…})"); empty when the text is no such answer (a page).
QJsonObject DataAnswer(const QString& text) {
    qsizetype at = 0;
    while (at < text.size() && text[at].isSpace())
        ++at;
    if (at < text.size() && text[at] != u'{') {
        while (at < text.size() && (text[at].isLetterOrNumber() || text[at] == u'_' || text[at] == u'$' || text[at] == u'.'))
            ++at;
        if (at >= text.size() || text[at] != u'(')
            return QJsonObject();
        ++at;
    }
    const QJsonObject answer = page_json::ValueAt(text, at).toObject();
    return answer.value(QStringLiteral("ret")).isArray() ? answer : QJsonObject();
}

// The data answers that speak for the request: the text itself when it is one; with pageMarks (a
// rendered document that the readers found nothing in) also the answers its scripts received.
QList<QJsonObject> DataAnswers(const QString& text, bool pageMarks) {
    QList<QJsonObject> answers;
    const QJsonObject own = DataAnswer(text);
    if (!own.isEmpty())
        answers << own;
    else if (pageMarks) {
        for (const QJsonValue& entry : page_json::ScriptContextObjects(text)) {
            const QJsonObject value = entry.toObject().value(QStringLiteral("value")).toObject();
            if (value.value(QStringLiteral("ret")).isArray())
                answers << value;
        }
    }
    return answers;
}

bool HasCode(const QJsonObject& answer, const char* code) {
    for (const QJsonValue& ret : answer.value(QStringLiteral("ret")).toArray()) {
        if (ret.toString().startsWith(QLatin1String(code)))
            return true;
    }
    return false;
}

// The page a check asks to be opened: only https on a host of the sites or their sign-in service.
bool IsCheckHost(const QString& address) {
    const QUrl url(address);
    if (url.scheme() != u"https")
        return false;
    const QString host = url.host().toLower();
    for (const char* domain : {"taobao.com", "tmall.com", "1688.com", "alibaba.com", "alipay.com"}) {
        if (host == QLatin1String(domain) || host.endsWith(u'.' + QLatin1String(domain)))
            return true;
    }
    return false;
}

// The address a data answer names for its check ({"ret":[…],"data":{"url":…}}), when it may be
// opened; else the blocked page itself.
QString CheckAddress(const QJsonObject& answer, const QString& requested) {
    const QString check = answer.value(QStringLiteral("data")).toObject().value(QStringLiteral("url")).toString();
    return IsCheckHost(check) ? check : requested;
}

bool IsItemPage(const QString& address) {
    return address.contains(QStringLiteral("item.htm")) || address.contains(QStringLiteral("/offer/"));
}

} // namespace

AnswerReading ReadAnswer(const QString& requested, const ST_HTTPRESPONSE& response, const QString& text, bool pageMarks) {
    const QString final = response.strFinalUrl.isEmpty() ? requested : response.strFinalUrl;
    const bool redirected = !response.strFinalUrl.isEmpty() && QUrl(response.strFinalUrl) != QUrl(requested);
    if (IsSignInAddress(final) && !IsSignInAddress(requested))
        return {PageAnswer::SignIn, final};
    if (IsRobotCheckAddress(final) && !IsRobotCheckAddress(requested))
        return {PageAnswer::RobotCheck, final};
    // Data answers: the routine token answer, an expired session, a check. Only the answer's own
    // "ret" counts: the same words in an item's title are no block.
    const QJsonObject own = DataAnswer(text);
    if (HasCode(own, "FAIL_SYS_TOKEN_EMPTY"))
        return {PageAnswer::TokenEmpty, QString()};
    for (const QJsonObject& answer : DataAnswers(text, pageMarks)) {
        if (HasCode(answer, "FAIL_SYS_SESSION_EXPIRED"))
            return {PageAnswer::SignIn, kSignInPage + QString::fromLatin1(QUrl::toPercentEncoding(requested))};
        if (HasCode(answer, "FAIL_SYS_USER_VALIDATE") || HasCode(answer, "RGV587_ERROR"))
            return {PageAnswer::RobotCheck, CheckAddress(answer, requested)};
    }
    if (IsSignInPage(text))
        return {PageAnswer::SignIn, kSignInPage + QString::fromLatin1(QUrl::toPercentEncoding(requested))};
    if ((redirected || pageMarks) && HasSliderMarks(text))
        return {PageAnswer::RobotCheck, final};
    if (IsItemPage(requested) &&
        (response.nStatus == 404 || final.contains(QStringLiteral("noitem")) || text.contains(QStringLiteral("宝贝不存在")) ||
         text.contains(QStringLiteral("此宝贝已下架"))))
        return {PageAnswer::Gone, QString()};
    return {};
}

BlockKind BlockInPage(const QString& text) {
    const QList<QJsonObject> answers = DataAnswers(text, true);
    const auto any = [&](const char* code) {
        return std::any_of(answers.begin(), answers.end(), [code](const QJsonObject& answer) { return HasCode(answer, code); });
    };
    if (IsSignInPage(text) || any("FAIL_SYS_SESSION_EXPIRED"))
        return BlockKind::SignIn;
    if (HasSliderMarks(text) || any("FAIL_SYS_USER_VALIDATE") || any("RGV587_ERROR"))
        return BlockKind::RobotCheck;
    return BlockKind::None;
}

bool IsMarketplaceAddress(const QString& address) {
    const QString host = QUrl(address).host().toLower();
    for (const char* domain : {"taobao.com", "tmall.com", "1688.com", "tb.cn", "alicdn.com", "tmall.hk"}) {
        const QString d = QLatin1String(domain);
        if (host == d || host.endsWith(u'.' + d))
            return true;
    }
    return false;
}
