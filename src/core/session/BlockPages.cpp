/*
 * Recognises the site's block pages and words the question put to the user when one is met. It
 * also ends a run that a block stops. The sign-in and robot-check tests look only at an address,
 * while HasSliderMarks looks at a page's text.
 */
#include "BlockPages.h"

#include "VantrelState.h"
#include "text/Translate.h"

#include <QUrl>

bool IsSignInAddress(const QString& address) {
    const QUrl url(address);
    const QString host = url.host().toLower();
    // The host is compared case-folded. The "/havanaone/login" path counts wherever it stands in
    // the address, while "/member/login.jhtml" counts only at the end of the URL's path.
    return host == u"login.taobao.com" || host == u"login.tmall.com" || host == u"login.1688.com" ||
           address.contains(QStringLiteral("/havanaone/login")) || url.path().endsWith(QStringLiteral("/member/login.jhtml"));
}

bool IsRobotCheckAddress(const QString& address) {
    return address.contains(QStringLiteral("/_____tmd_____/punish")) || address.contains(QStringLiteral("x5secdata="));
}

bool HasSliderMarks(const QString& text) {
    // One mark found is enough. Each is searched for with case respected.
    for (const char* mark : {"nocaptcha", "nc_1_n1z", "g.alicdn.com/sd/nch5/", "/sd/ncpc/",
                             "Sorry, we have detected unusual traffic from your network"}) {
        if (text.contains(QLatin1String(mark)))
            return true;
    }
    return false;
}

// Every kind other than SignIn gets the slider-check question.
QString BlockMessage(BlockKind kind) {
    if (kind == BlockKind::SignIn)
        return Ui::tr("网站要求登录后才能继续读取。是否打开登录窗口？登录后关闭该窗口，程序会从中断处继续。");
    return Ui::tr("网站要求通过安全验证(滑块验证)后才能继续读取。是否打开登录窗口完成验证？完成后关闭该窗口，程序会从中断处继续。");
}


// The report is marked first. The compare-exchange moves ListFetchState from 1 to 2 and stops the
// pacer only when it holds 1, leaving any other value untouched; a second call therefore does not
// stop the pacer again.
void EndRunAsBlocked(VantrelState& state) {
    state.Report->EndByBlock();
    uint8_t fetching = 1;
    if (state.ListFetchState.compare_exchange_strong(fetching, 2))
        state.Pacer.Stop();
    if (state.DownloadState != 0)
        StopDownload(state);
}
