#pragma once

#include "text/Translate.h"

#include <QString>

// The window caption and the about box's frame.
inline QString ProductTitle() {
    return Ui::tr("Vantrel 图片批量下载");
}
