/*
 * Builds the notice data from fixed values and fetches nothing: the 24 site names in slot order
 * (translated, except the two Latin ones), the running program's own version as the newest, and a
 * fixed update address.
 */
#include "NoticeComponent.h"
#include "text/Translate.h"

NoticeData FetchNoticeData() {
    NoticeData data;
    data.siteNames = {
        Ui::tr("QQ相册"),   Ui::tr("百度相册"),   Ui::tr("网易相册"),
        Ui::tr("人人相册"), Ui::tr("新浪微博"),   Ui::tr("56相册"),
        Ui::tr("POCO相册"), Ui::tr("又拍相册"),   Ui::tr("51相册"),
        Ui::tr("中关村在线"), Ui::tr("电脑之家"), Ui::tr("淘宝/天猫/1688"),
        Ui::tr("美空"),     Ui::tr("宝宝树"),     Ui::tr("太平洋电脑"),
        Ui::tr("虎扑"),     Ui::tr("京东"),       QStringLiteral("Instagram"),
        Ui::tr("花瓣"),     Ui::tr("乐乎"),       QStringLiteral("Topit"),
        Ui::tr("其它1"),    Ui::tr("其它2"),      Ui::tr("其它3"),
    };
    data.newestVersion = kProgramVersionNumber;
    data.updateAddress = QStringLiteral("https://vantrel.example/download/");
    return data;
}
