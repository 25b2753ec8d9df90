#include "PageAnswers.h"

#include "text/PageJson.h"

#include <QUrl>

namespace {

const QString kSignInPage = QStringLiteral("https://login.taobao.com/member/login.jhtml?redirectURL=");

bool IsSignInAddress(const QString& address) {
    const QUrl url(address);
    const QString host = url.host().toLower();
    return host == u"login.taobao.com" || host == u"login.tmall.com" || host == u"login.1688.com" ||
           address.contains(QStringLiteral("/havanaone/login")) || url.path().endsWith(QStringLiteral("/member/login.jhtml"));
}

bool IsRobotCheckAddress(const QString& address) {
    return address.contains(QStringLiteral("/_____tmd_____/punish")) || address.contains(QStringLiteral("x5secdata="));
}

bool IsSignInPage(const QString& text) {
    return (text.contains(QStringLiteral("TPL_username")) && text.contains(QStringLiteral("TPL_password"))) ||
           (text.contains(QStringLiteral("J_LoginBox")) && text.contains(QStringLiteral("login.jhtml")));
}

bool HasSliderMarks(const QString& text) {
    for (const char* mark : {"nocaptcha", "nc_1_n1z", "g.alicdn.com/sd/nch5/", "/sd/ncpc/",
                             "Sorry, we have detected unusual traffic from your network"}) {
        if (text.contains(QLatin1String(mark)))
            return true;
    }
    return false;
}

// The address a data answer names for its check ({"ret":[…],"data":{"url":…}}, also as JSONP).
QString DataAnswerAddress(const QString& text) {
    const qsizetype open = text.indexOf(u'{');
    const QJsonObject answer = page_json::ValueAt(text, open).toObject();
    return answer.value(QStringLiteral("data")).toObject().value(QStringLiteral("url")).toString();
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
    // Data answers: the routine token answer, an expired session, a check.
    if (text.contains(QStringLiteral("FAIL_SYS_TOKEN_EMPTY")))
        return {PageAnswer::TokenEmpty, QString()};
    if (text.contains(QStringLiteral("FAIL_SYS_SESSION_EXPIRED")))
        return {PageAnswer::SignIn, kSignInPage + QString::fromLatin1(QUrl::toPercentEncoding(requested))};
    if (text.contains(QStringLiteral("FAIL_SYS_USER_VALIDATE")) || text.contains(QStringLiteral("RGV587_ERROR"))) {
        const QString check = DataAnswerAddress(text);
        return {PageAnswer::RobotCheck, check.isEmpty() ? requested : check};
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
    if (IsSignInPage(text) || text.contains(QStringLiteral("FAIL_SYS_SESSION_EXPIRED")))
        return BlockKind::SignIn;
    if (HasSliderMarks(text) || text.contains(QStringLiteral("FAIL_SYS_USER_VALIDATE")) || text.contains(QStringLiteral("RGV587_ERROR")))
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
