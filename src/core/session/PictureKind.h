// The kinds of an item's pictures: its main pictures, one picture per option (SKU), the pictures of
// its description, and its main video.
#pragma once

#include "text/Translate.h"

#include <QString>

enum class PictureKind { Main, Option, Description, Video };

// The sub-folder of the kind (按类型分文件夹).
inline QString KindFolder(PictureKind kind) {
    switch (kind) {
    case PictureKind::Option:
        return Ui::tr("SKU");
    case PictureKind::Description:
        return Ui::tr("详情");
    case PictureKind::Video:
        return Ui::tr("视频");
    default:
        return Ui::tr("主图");
    }
}

// The name text of an option picture: "<prop>_<value name>" ("颜色分类_日落黄"); of the video.
inline QString OptionNameText(const QString& prop, const QString& value) {
    return prop.trimmed() + u'_' + value.trimmed();
}
inline QString VideoNameText() {
    return Ui::tr("主图视频");
}

// The history sequence a kind belongs to: main and description pictures are one.
inline PictureKind HistoryKind(PictureKind kind) {
    return kind == PictureKind::Description ? PictureKind::Main : kind;
}

// The most a video may be (it has no picture size limits).
constexpr qint64 kMostVideoBytes = 1024LL * 1024 * 1024;
