// The controls of dialog 102, at their dialog-unit rectangles.
#include "CComboBox2.h"
#include "CMyGridCtrl.h"
#include "CVantrelDlg.h"
#include "DialogUnits.h"
#include "text/Translate.h"
#include "LinkLabel.h"
#include "session/ControlIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>

#include "ElidedLabel.h"
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace {

enum class Kind { Static, DropList, HistoryBox, DefaultButton, Button, GroupBox, Link, CheckBox, Grid };

struct ControlSpec {
    int id; // -1: a label without id
    Kind kind;
    const char* text; // translated when shown
    int x, y, width, height;
};

// In template order. The first ones lie on top, as the dialog manager stacks them: the notice 1013
// covers the two status lines until a list fetch hides it.
constexpr ControlSpec kControls[] = {
    {ctl::StartupNotice, Kind::Static, "", 7, 1, 381, 16},
    {ctl::StatusLine, Kind::Static, "state1", 12, 1, 99, 11},
    {ctl::ProgressLine, Kind::Static, "state2", 119, 1, 189, 11},
    {ctl::SiteSelector, Kind::DropList, "", 7, 20, 70, 400},
    {ctl::SubSiteBox, Kind::DropList, "", 79, 20, 53, 200},
    {ctl::AddressBox, Kind::HistoryBox, "", 134, 20, 252, 162},
    {ctl::GetAlbumsButton, Kind::DefaultButton, QT_TRANSLATE_NOOP("Vantrel", "获取相册"), 389, 19, 36, 13},
    {ctl::DownloadButton, Kind::Button, QT_TRANSLATE_NOOP("Vantrel", "下载"), 430, 19, 36, 13},
    {-1, Kind::Static, QT_TRANSLATE_NOOP("Vantrel", "保存路径:"), 7, 40, 31, 10},
    {ctl::SavePathBox, Kind::HistoryBox, "", 40, 38, 346, 151},
    {ctl::SetPathButton, Kind::Button, QT_TRANSLATE_NOOP("Vantrel", "设置"), 389, 38, 36, 13},
    {ctl::OpenPathButton, Kind::Button, QT_TRANSLATE_NOOP("Vantrel", "打开"), 430, 38, 36, 13},
    {ctl::AlbumFrame, Kind::GroupBox, QT_TRANSLATE_NOOP("Vantrel", "相册列表"), 3, 52, 465, 246},
    {ctl::ExportLink, Kind::Link, QT_TRANSLATE_NOOP("Vantrel", "<a>导出</a>"), 316, 53, 21, 8},
    {ctl::FilterLink, Kind::Link, QT_TRANSLATE_NOOP("Vantrel", "<a>筛选</a>"), 346, 53, 21, 8},
    {ctl::FindLink, Kind::Link, QT_TRANSLATE_NOOP("Vantrel", "<a>查找</a>"), 376, 53, 21, 8},
    {ctl::ThumbnailBox, Kind::CheckBox, QT_TRANSLATE_NOOP("Vantrel", "预览图"), 402, 53, 32, 10},
    {ctl::SelectAllBox, Kind::CheckBox, QT_TRANSLATE_NOOP("Vantrel", "全选"), 441, 53, 23, 10},
    {ctl::GoodReviewLink, Kind::Link, QT_TRANSLATE_NOOP("Vantrel", "<a>好评</a>"), 223, 53, 21, 8},
    {ctl::GoodReviewLink2, Kind::Link, QT_TRANSLATE_NOOP("Vantrel", "<a>好评</a>"), 246, 53, 21, 8},
    {ctl::DiscoveryOrderLink, Kind::Link, QT_TRANSLATE_NOOP("Vantrel", "<a>好评</a>"), 269, 53, 21, 8},
    {ctl::AlbumGrid, Kind::Grid, "", 6, 64, 459, 231},
    {ctl::NoticeLine, Kind::Static, "", 4, 301, 265, 8},
    {ctl::UpdateLink, Kind::Link, QT_TRANSLATE_NOOP("Vantrel", "<a>程序有更新</a>"), 273, 300, 35, 9},
    {ctl::MakerLink, Kind::Link, QT_TRANSLATE_NOOP("Vantrel", "<a>联系作者：vantrel.example</a>"), 315, 300, 152, 9},
};

// Drop-down boxes take the height of their edit field; the rest of their rectangle is the list.
constexpr int kComboFieldHeight = 12;

// A control's place in the template, in pixels of this font.
QRect TemplateRect(const DialogUnits& du, int id) {
    for (const ControlSpec& spec : kControls) {
        if (spec.id == id)
            return du.rect(spec.x, spec.y, spec.width, spec.height);
    }
    return QRect();
}

} // namespace

void CVantrelDlg::CreateControls() {
    const DialogUnits du = DialogUnits::FromFont(font());
    auto* client = new QWidget(this);
    m_client = client;
    client->setObjectName(QStringLiteral("client"));
    const int menuHeight = m_menuBar->sizeHint().height();
    m_menuBar->setGeometry(0, 0, du.x(471), menuHeight);
    client->setGeometry(0, menuHeight, du.x(471), du.y(323));
    // The designed size, and room to grow and shrink (down to about 640 × 480).
    m_designedSize = QSize(du.x(471), du.y(323) + menuHeight);
    setMinimumSize(std::min(640, m_designedSize.width()), std::min(480, m_designedSize.height()));
    resize(m_designedSize);

    QList<QWidget*> created;
    for (const ControlSpec& spec : kControls) {
        // 设置 beside the save path chooses a folder; the same word elsewhere means the settings.
        const QString text = spec.id == ctl::SetPathButton ? Ui::tr("设置", "choose the save folder") : Ui::tr(spec.text);
        QRect rect = du.rect(spec.x, spec.y, spec.width, spec.height);
        QWidget* widget = nullptr;
        switch (spec.kind) {
        case Kind::Static: {
            // The status line may be longer than its room: cut in the middle, whole in its tooltip.
            auto* label = spec.id == ctl::StatusLine ? new ElidedLabel(text, client) : new QLabel(text, client);
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            widget = label;
            break;
        }
        case Kind::DropList: {
            auto* box = new QComboBox(client);
            box->setMaxVisibleItems(24);
            rect.setHeight(du.y(kComboFieldHeight));
            widget = box;
            break;
        }
        case Kind::HistoryBox: {
            auto* box = new CComboBox2(client);
            rect.setHeight(du.y(kComboFieldHeight));
            (spec.id == ctl::AddressBox ? m_addressBox : m_savePathBox) = box;
            widget = box;
            break;
        }
        case Kind::DefaultButton:
        case Kind::Button: {
            auto* button = new QPushButton(text, client);
            button->setAutoDefault(false);
            button->setDefault(spec.kind == Kind::DefaultButton);
            widget = button;
            break;
        }
        case Kind::GroupBox:
            widget = new QGroupBox(text, client);
            break;
        case Kind::Link:
            widget = new LinkLabel(text, client);
            break;
        case Kind::CheckBox:
            widget = new QCheckBox(text, client);
            break;
        case Kind::Grid:
            m_grid = new CMyGridCtrl(client);
            // The name column takes what the others leave whenever the room for the cells changes,
            // also when the grid first gets its size at start.
            connect(m_grid, &CMyGridCtrl::viewportResized, this, &CVantrelDlg::FitNameColumn);
            widget = m_grid;
            break;
        }
        // Check boxes and links keep their place but may need more room for this font's text.
        if (spec.kind == Kind::CheckBox || spec.kind == Kind::Link)
            rect.setWidth(std::max(rect.width(), widget->sizeHint().width()));
        widget->setGeometry(rect);
        m_designedRects.insert(widget, rect);
        if (spec.id >= 0) {
            widget->setObjectName(QString::number(spec.id));
            m_controls.insert(spec.id, widget);
        }
        // As on the dialog manager, statics and the frame are not hit by the mouse: a click goes to
        // whatever lies under them (the frame covers the grid and the controls on its edge).
        if (spec.kind == Kind::Static || spec.kind == Kind::GroupBox)
            widget->setAttribute(Qt::WA_TransparentForMouseEvents);
        created.append(widget);
    }
    FitListHeaderRow(du);
    // The first control of the template lies on top.
    for (auto it = created.rbegin(); it != created.rend(); ++it)
        (*it)->raise();
    m_controls[ctl::StartupNotice]->setAutoFillBackground(true);

    // The whole pass's progress, beside control 1006, while a download runs.
    m_passProgress = new QProgressBar(client);
    m_passProgress->setObjectName(QStringLiteral("passProgress"));
    m_passProgress->setGeometry(du.rect(310, 1, 78, 11));
    m_passProgress->setTextVisible(true);
    m_passProgress->hide();
    m_designedRects.insert(m_passProgress, m_passProgress->geometry());

    m_controls[ctl::DownloadButton]->setEnabled(false);
    for (int id : {ctl::GoodReviewLink, ctl::GoodReviewLink2, ctl::DiscoveryOrderLink, ctl::UpdateLink})
        m_controls[id]->hide();
    ShowControl(ctl::SubSiteBox, false);
}

namespace {

// How a control follows the window's edges when the window grows or shrinks.
struct Anchor {
    bool moveRight, stretchWidth, moveDown, stretchHeight;
};

Anchor AnchorOf(int id) {
    switch (id) {
    case ctl::GetAlbumsButton:
    case ctl::DownloadButton:
    case ctl::SetPathButton:
    case ctl::OpenPathButton:
    case ctl::ExportLink:
    case ctl::FilterLink:
    case ctl::FindLink:
    case ctl::ThumbnailBox:
    case ctl::SelectAllBox:
        return {true, false, false, false};
    case ctl::AddressBox:
    case ctl::SavePathBox:
    case ctl::ProgressLine:
    case ctl::StartupNotice:
        return {false, true, false, false};
    case ctl::AlbumFrame:
    case ctl::AlbumGrid:
        return {false, true, false, true};
    case ctl::NoticeLine:
        return {false, false, true, false};
    case ctl::UpdateLink:
    case ctl::MakerLink:
        return {true, false, true, false};
    default:
        return {false, false, false, false};
    }
}

} // namespace

void CVantrelDlg::LayOutControls() {
    if (!m_client || m_designedSize.isEmpty())
        return;
    const int menuHeight = m_menuBar->sizeHint().height();
    m_menuBar->setGeometry(0, 0, width(), menuHeight);
    m_client->setGeometry(0, menuHeight, width(), height() - menuHeight);
    const int dw = width() - m_designedSize.width();
    const int dh = height() - m_designedSize.height();
    for (auto it = m_designedRects.constBegin(); it != m_designedRects.constEnd(); ++it) {
        const bool progress = it.key() == m_passProgress; // follows the right edge
        const Anchor anchor = progress ? Anchor{true, false, false, false}
                                       : AnchorOf(it.key()->objectName().isEmpty() ? -1 : it.key()->objectName().toInt());
        QRect rect = it.value();
        if (anchor.moveRight)
            rect.translate(dw, 0);
        if (anchor.moveDown)
            rect.translate(0, dh);
        if (anchor.stretchWidth)
            rect.setWidth(std::max(40, rect.width() + dw));
        if (anchor.stretchHeight)
            rect.setHeight(std::max(60, rect.height() + dh));
        it.key()->setGeometry(rect);
    }
    FitStatusLine();
    FitAddressBox();
    FitNameColumn();
}

void CVantrelDlg::FitListHeaderRow(const DialogUnits& du) {
    // The links and check boxes above the list end where the template ends them; a text longer than
    // its room there (another language or font) pushes the ones before it to the left, never over
    // each other.
    int right = TemplateRect(du, ctl::SelectAllBox).right();
    for (int id : {ctl::SelectAllBox, ctl::ThumbnailBox, ctl::FindLink, ctl::FilterLink, ctl::ExportLink}) {
        QWidget* control = m_controls.value(id);
        if (!control || !m_designedRects.contains(control))
            continue;
        QRect rect = m_designedRects.value(control);
        if (rect.right() > right)
            rect.moveRight(right);
        m_designedRects.insert(control, rect);
        control->setGeometry(rect);
        right = rect.left() - du.x(3);
    }
}

void CVantrelDlg::FitAddressBox() {
    // The address box follows the sub-site box: beside it, or widened over its place (no gap). The
    // site's name is shown whole: a longer one (another language) widens its box and moves the rest.
    QWidget* subSite = m_controls.value(ctl::SubSiteBox);
    auto* site = qobject_cast<QComboBox*>(m_controls.value(ctl::SiteSelector));
    if (!subSite || !m_addressBox || !site)
        return;
    QStyleOptionComboBox option;
    option.initFrom(site);
    const QSize text(site->fontMetrics().horizontalAdvance(site->currentText()), site->height());
    const int needed = site->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, site).width();
    if (needed > site->width())
        site->resize(needed, site->height());
    const QRect designedSubSite = m_designedRects.value(subSite);
    const int gap = designedSubSite.x() - m_designedRects.value(site).right();
    subSite->move(std::max(designedSubSite.x(), site->geometry().right() + gap), subSite->y());
    QRect address = m_addressBox->geometry();
    address.setLeft(subSite->isHidden() ? subSite->geometry().x() : subSite->geometry().x() + subSite->width() + 3);
    m_addressBox->setGeometry(address);
}

void CVantrelDlg::FitStatusLine() {
    QWidget* status = m_controls.value(ctl::StatusLine);
    QWidget* progress = m_controls.value(ctl::ProgressLine);
    if (!status || !progress || !m_designedRects.contains(status))
        return;
    // While the progress line says nothing, the status line takes its room too (up to the pass's bar).
    QRect rect = m_designedRects.value(status);
    const auto* progressLabel = qobject_cast<QLabel*>(progress);
    if (progressLabel && progressLabel->text().isEmpty()) {
        const int right = m_passProgress && m_passProgress->isVisible() ? m_passProgress->x() : progress->geometry().right();
        rect.setRight(std::max(rect.right(), right - 4));
    }
    status->setGeometry(rect);
}

void CVantrelDlg::FitNameColumn() {
    // In the list view the name column takes the width the grid gains or loses.
    if (!m_grid || m_state.ThumbMode == 1 || m_grid->columnCount() < 2)
        return;
    int others = 0;
    for (int c = 0; c < m_grid->columnCount(); ++c) {
        if (c != 1 && !m_grid->isColumnHidden(c))
            others += m_grid->columnWidth(c);
    }
    m_grid->setColumnWidth(1, std::max(150, m_grid->viewport()->width() - others - 2));
}

void CVantrelDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    LayOutControls();
}
