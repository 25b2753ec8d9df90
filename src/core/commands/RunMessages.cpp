/*
 * Builds the user's messages for a run's failures, each naming the address or items involved.
 * ExitStatusOf turns a run's report into the command line's exit status, and EndNotes lists the
 * pages that failed and the items that are gone.
 */
#include "RunMessages.h"

#include "session/RunReport.h"
#include "text/Translate.h"

QString NoNetworkMessage(const QString& address) {
    return Ui::tr("无法连接到网站，请检查网络连接和代理设置后再试。\n") + address;
}

QString CertificateMessage(const QString& address) {
    return Ui::tr("无法建立安全连接(证书无效)：") + address;
}

QString NotMarketplaceMessage() {
    return Ui::tr("这不是淘宝、天猫或1688的地址。本程序读取淘宝、天猫和1688的店铺、搜索、分类、宝贝和货源地址。");
}

QString TooLargePageMessage(const QString& address) {
    return Ui::tr("页面过大(超过64MB)，已放弃读取：\n") + address;
}

QString GoneItemsMessage(const QStringList& addresses) {
    return Ui::tr("宝贝不存在或已下架：\n") + addresses.join(u'\n');
}

QString BlockedElsewhereMessage(bool signIn, const QString& address) {
    if (signIn)
        return Ui::tr("网站要求登录。请在 vantrel 的登录窗口中打开 %1 登录后再试。").arg(address);
    return Ui::tr("网站要求通过安全验证(滑块验证)。请在 vantrel 的登录窗口中打开 %1 完成验证后再试。").arg(address);
}

// The tests run in the header's order, so a run that was both blocked and stopped returns
// kExitBlocked (3).
int ExitStatusOf(const RunReport& report, bool found, int failedPictures, bool stopped) {
    if (report.HadSavePathFailure())
        return kExitSavePath;
    if (report.Block() != BlockKind::None)
        return kExitBlocked;
    if (report.NothingReached())
        return kExitNoNetwork;
    if (stopped)
        return kExitStopped;
    // A page or a picture failed among those read, or an album missed one.
    if (failedPictures > 0 || !report.FailedPages().isEmpty() || !report.AlbumsWithFailures().isEmpty() ||
        (found && report.HadUnknownLayout()))
        return kExitPicturesFailed;
    return found ? kExitDone : kExitNothing;
}

QStringList EndNotes(const RunReport& report) {
    QStringList notes;
    const QString certificate = report.CertificateFailureAddress();
    for (const QString& address : report.FailedPages())
        notes << (address == certificate ? CertificateMessage(address) : Ui::tr("未能读取：") + address);
    if (!report.GoneItems().isEmpty())
        notes << Ui::tr("已下架：") + report.GoneItems().join(ListSeparator());
    return notes;
}
