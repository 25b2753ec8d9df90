/*
 * Fills the menu bar with its popups from fixed tables of command ids and source texts, and lets
 * callers find the command actions again. Each item becomes an action that holds its command id as
 * data, so a handler tells commands apart by that id. Separators carry no data. Every text passes
 * through Ui::tr when the menu is built.
 */
#include "MainMenu.h"

#include "session/ControlIds.h"
#include "text/Translate.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// The same in every language, so that a user who cannot read the current one finds it.
constexpr const char* kLanguageMenuText = "语言 / Language";

// One row of a popup table. Id 0 is reserved for separators, so a command with id 0 would turn
// into a separator.
struct Item {
    int id; // 0: a separator
    const char* text; // translated when shown
};

// Adds the items in table order. QT_TRANSLATE_NOOP only marks texts for extraction, so the
// translation happens here through Ui::tr.
void AddItems(QMenu* popup, std::initializer_list<Item> items) {
    for (const Item& item : items) {
        if (item.id == 0) {
            popup->addSeparator();
            continue;
        }
        QAction* action = popup->addAction(Ui::tr(item.text));
        // CommandActions relies on this data: an action without it is not counted as a command.
        action->setData(item.id);
    }
}

} // namespace

// Popups appear left to right in the order of these calls. The disabled spacer sits between the
// fourth popup and the help popup.
void BuildMainMenu(QMenuBar* bar) {
    using namespace cmd;
    // Menu titles are passed to Ui::tr directly, so each source text is its own translation key.
    AddItems(bar->addMenu(Ui::tr("<登录>")),
             {{LoginQq, QT_TRANSLATE_NOOP("Vantrel", "QQ空间/QQ群")},
              {LoginTencentWeibo, QT_TRANSLATE_NOOP("Vantrel", "腾讯微博（登录时勾上下次自动登录）")},
              {LoginBaidu, QT_TRANSLATE_NOOP("Vantrel", "百度")},
              {LoginNetEase, QT_TRANSLATE_NOOP("Vantrel", "网易")},
              {LoginRenren, QT_TRANSLATE_NOOP("Vantrel", "人人")},
              {LoginYupoo, QT_TRANSLATE_NOOP("Vantrel", "又拍（下载器没弹窗提示你登录，就不要在这里登录）")},
              {LoginMoko, QT_TRANSLATE_NOOP("Vantrel", "美空")},
              {LoginSinaWeibo, QT_TRANSLATE_NOOP("Vantrel", "新浪微博（登录时勾上下次自动登录）")},
              {LoginTaobao, QT_TRANSLATE_NOOP("Vantrel", "淘宝（强烈建议用小号登录）")},
              {Login56, "56"},
              {LoginHupu, QT_TRANSLATE_NOOP("Vantrel", "虎扑")},
              {LoginCustom, QT_TRANSLATE_NOOP("Vantrel", "自定义登录")}});
    AddItems(bar->addMenu(Ui::tr("<设置>")),
             {{DownloadSettings, QT_TRANSLATE_NOOP("Vantrel", "下载参数设置")},
              {FileNameSettings, QT_TRANSLATE_NOOP("Vantrel", "文件名设置")},
              {0, nullptr},
              {ThunderListOnly, QT_TRANSLATE_NOOP("Vantrel", "只生成迅雷下载列表")},
              {NameFile, QT_TRANSLATE_NOOP("Vantrel", "生成图片原始名文件")},
              {0, nullptr},
              {FixOrder, QT_TRANSLATE_NOOP("Vantrel", "修正图片顺序")},
              {FixFormat, QT_TRANSLATE_NOOP("Vantrel", "修正图片格式")},
              {SkipDownloaded, QT_TRANSLATE_NOOP("Vantrel", "不下载以前下载过的图片")},
              {OpenFolderAfter, QT_TRANSLATE_NOOP("Vantrel", "下载完成后打开保存路径")},
              {0, nullptr},
              {MainPicturesOnly, QT_TRANSLATE_NOOP("Vantrel", "只下载宝贝(商品)主图")},
              {DescriptionPicturesOnly, QT_TRANSLATE_NOOP("Vantrel", "只下载宝贝(商品)描述里的图片")},
              {LargePictures, QT_TRANSLATE_NOOP("Vantrel", "又拍相册下载大图（不勾选为下载原图，下载原图速度更慢）")}});
    QMenu* transfer = bar->addMenu(Ui::tr("<导入/导出>"));
    AddItems(transfer, {{ImportDownloadFile, QT_TRANSLATE_NOOP("Vantrel", "导入下载文件并开始下载")},
                        {0, nullptr},
                        {ExportDownloadFile, QT_TRANSLATE_NOOP("Vantrel", "导出下载文件")},
                        {ExportThunderList, QT_TRANSLATE_NOOP("Vantrel", "导出迅雷下载列表")}});
    // Disabling the popup's own action greys the whole import/export popup in the bar, while its
    // items keep their ids.
    transfer->menuAction()->setEnabled(false);
    AddItems(bar->addMenu(Ui::tr("<辅助功能>")), {{FileProcessing, QT_TRANSLATE_NOOP("Vantrel", "文件处理")},
                                                           {RenderPages, QT_TRANSLATE_NOOP("Vantrel", "用浏览器读取页面")},
                                                           {PagePause, QT_TRANSLATE_NOOP("Vantrel", "页面间隔…")},
                                                           {0, nullptr},
                                                           {SkuPictures, QT_TRANSLATE_NOOP("Vantrel", "下载SKU图")},
                                                           {MainVideo, QT_TRANSLATE_NOOP("Vantrel", "下载主图视频")},
                                                           {KindFolders, QT_TRANSLATE_NOOP("Vantrel", "按类型分文件夹")},
                                                           {JpegPictures, QT_TRANSLATE_NOOP("Vantrel", "转为JPG")}});
    // Thirteen spaces give the spacer its width. Being disabled, it cannot be chosen.
    QAction* spacer = bar->addAction(QString(13, u' '));
    spacer->setEnabled(false); // pushes the help popup to the right
    AddItems(bar->addMenu(Ui::tr("<帮助>")), {{Instructions, QT_TRANSLATE_NOOP("Vantrel", "使用说明")},
                                                       {Consultation, QT_TRANSLATE_NOOP("Vantrel", "软件咨询")},
                                                       {Feedback, QT_TRANSLATE_NOOP("Vantrel", "问题反馈")},
                                                       {Language, kLanguageMenuText}, // in both: found in either
                                                       {0, nullptr},
                                                       {VersionInfo, QT_TRANSLATE_NOOP("Vantrel", "版本信息")}});
}

// Returns the popup's command actions in menu order. Separators and any action never given data
// are left out, since their data is an invalid QVariant.
QList<QAction*> CommandActions(QMenu* popup) {
    QList<QAction*> actions;
    for (QAction* action : popup->actions()) {
        if (action->data().isValid())
            actions.append(action);
    }
    return actions;
}
