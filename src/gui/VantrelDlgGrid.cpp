// The album grid of the main window: its two views, the rows the list fetch appends, the refill,
// the sort links and the CSV export.
#include "CMyGridCtrl.h"
#include "CVantrelDlg.h"
#include "VantrelDlgUi.h"
#include "DlgFind.h"
#include "LinkLabel.h"
#include "Thumbnails.h"
#include "albums/AlbumRows.h"
#include "text/WholeFile.h"
#include "session/ControlIds.h"
#include "text/Translate.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QFileDialog>

void CVantrelDlg::SetupAlbumGrid() {
    SetChecked(ctl::SelectAllBox, false);
    m_grid->setUpdatesEnabled(false);
    if (m_state.ThumbMode == 1) {
        m_grid->SetupGrid(0, VantrelState::ThumbsPerRow, 0, false);
        for (int c = 0; c < VantrelState::ThumbsPerRow; ++c) {
            m_grid->setColumnHidden(c, false); // the list view hides two columns
            m_grid->setColumnWidth(c, VantrelState::ThumbWidth + 2 * CMyGridCtrl::kCellMargin);
        }
    } else {
        m_grid->SetupGrid(1, 6, 1, true);
        // Column 4 shows the sales every list page gives (销量).
        const char* headers[] = {QT_TRANSLATE_NOOP("Vantrel", "序号"), QT_TRANSLATE_NOOP("Vantrel", "名称"), QT_TRANSLATE_NOOP("Vantrel", "数量"), QT_TRANSLATE_NOOP("Vantrel", "备注"), QT_TRANSLATE_NOOP("Vantrel", "销量"), ""};
        const int widths[] = {50, 515, 50, 100, 60, 0};
        for (int c = 0; c < 6; ++c) {
            m_grid->SetHeaderText(c, Ui::tr(headers[c]));
            m_grid->setColumnWidth(c, widths[c]);
            m_grid->setColumnHidden(c, widths[c] == 0);
        }
        FitNameColumn();
    }
    m_grid->setUpdatesEnabled(true);
}

namespace {
QTableWidgetItem* Cell(const QString& text) {
    auto* cell = new QTableWidgetItem(text);
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return cell;
}
} // namespace

void CVantrelDlg::ShowAlbumNow(int albumIndex, bool makeMissingThumbnail) {
    QString filter;
    {
        const std::lock_guard<std::mutex> lock(m_state.TextLock);
        filter = m_state.AlbumFilter;
    }
    if (m_state.ThumbMode == 1) {
        if (makeMissingThumbnail)
            EnsureThumbnail(albumIndex, m_state.Albums.Generation()); // only what is still missing
        const std::optional<AlbumCells> cells = PrepareAlbumRow(m_state.Albums, albumIndex, QString());
        if (!cells)
            return;
        const int position = ThumbnailPosition(albumIndex);
        const int row = position / VantrelState::ThumbsPerRow;
        const int column = position % VantrelState::ThumbsPerRow;
        if (column == 0) {
            m_grid->insertRow(m_grid->rowCount());
            m_grid->setRowHeight(m_grid->rowCount() - 1, VantrelState::ThumbHeight + 10);
        }
        QTableWidgetItem* cell = Cell(QString::number(albumIndex + 1) + u'.' + cells->name);
        cell->setToolTip(m_state.Albums.at(albumIndex).strName); // the caption is cut to the cell
        cell->setData(CMyGridCtrl::kAlbumRole, albumIndex);
        cell->setTextAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        const int thumb = m_state.Albums.at(albumIndex).nThumbIndex;
        if (thumb >= 0 && thumb < m_thumbImages.size())
            cell->setData(Qt::DecorationRole, m_thumbImages[thumb]);
        m_grid->setItem(row, column, cell);
        if (m_keptTicks.contains(m_state.Albums.at(albumIndex).nPosition))
            cell->setSelected(true);
        return;
    }
    const std::optional<AlbumCells> cells = PrepareAlbumRow(m_state.Albums, albumIndex, filter);
    if (!cells)
        return;
    const int row = m_grid->rowCount();
    m_grid->insertRow(row);
    QTableWidgetItem* number = Cell(QString::asprintf("%04d", row));
    number->setData(CMyGridCtrl::kAlbumRole, albumIndex);
    m_grid->setItem(row, 0, number);
    QTableWidgetItem* name = Cell(cells->name);
    name->setToolTip(m_state.Albums.at(albumIndex).strName); // the whole name where the cell cuts it
    m_grid->setItem(row, 1, name);
    m_grid->setItem(row, 2, Cell(cells->count));
    m_grid->setItem(row, 3, Cell(cells->remark));
    m_grid->setItem(row, 4, Cell(QString::number(m_state.Albums.at(albumIndex).nSales)));
    m_grid->setItem(row, 5, Cell(QString()));
    if (m_keptTicks.contains(m_state.Albums.at(albumIndex).nPosition))
        m_grid->selectionModel()->select(m_grid->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void CVantrelDlg::EnsureThumbnail(int albumIndex, uint64_t generation) {
    const ST_PERLISTRECORD album = m_state.Albums.at(albumIndex);
    if (album.nThumbIndex != -1 || m_state.Albums.Generation() != generation)
        return;
    const QImage image = MakeThumbnailImage(m_state.ProgramDir, albumIndex, album.strCoverAddress,
                                            [&] { return m_state.Albums.Generation() == generation; });
    if (image.isNull())
        return; // a text-only cell; the next refill tries again
    CallOnUi<bool>([&] {
        if (m_state.Albums.Generation() != generation || m_state.Albums.at(albumIndex).nThumbIndex != -1)
            return false;
        m_thumbImages.append(QPixmap::fromImage(image));
        return m_state.Albums.SetThumbIndex(generation, albumIndex, int(m_thumbImages.size()) - 1);
    });
}

int CVantrelDlg::ThumbnailPosition(int albumIndex) const {
    const qsizetype at = m_viewOrder.indexOf(albumIndex);
    return at >= 0 ? int(at) : albumIndex;
}

void CVantrelDlg::StartGridRefill() {
    const uint64_t generation = m_state.Albums.Generation();
    const int count = m_state.Albums.size();
    // Thumbnails in the list's order (each row is made by its first cell); the list in album order,
    // sorted again at the end.
    QList<int> order;
    for (int i = 0; i < count; ++i)
        order << i;
    if (m_state.ThumbMode == 1 && m_viewOrder.size() == count)
        order = m_viewOrder;
    const bool started = StartEngineThread([this, generation, order] {
        // The albums as they were when the refill began: a new list or a sort ends it.
        for (qsizetype k = 0; k < order.size() && m_state.ThumbState != 2 && m_state.Albums.Generation() == generation; ++k) {
            const int i = order[k];
            if (m_state.ThumbMode == 1)
                EnsureThumbnail(i, generation);
            RunOnUi([this, i, generation] {
                if (m_state.Albums.Generation() == generation)
                    ShowAlbumNow(i, false);
            });
        }
        RunOnUi([this] {
            if (m_state.ThumbMode == 0 && m_listSortColumn >= 0)
                m_grid->ApplySort(m_listSortColumn, m_listSortAscending);
            m_grid->resizeRowsToContents();
            m_state.ThumbState = 0;
            const std::lock_guard<std::mutex> lock(m_state.TextLock);
            m_state.AlbumFilter.clear();
        });
    });
    if (!started)
        m_state.ThumbState = 0;
}

void CVantrelDlg::OnThumbnailBox(bool ticked) {
    auto* box = static_cast<QCheckBox*>(m_controls[ctl::ThumbnailBox]);
    if (m_state.ThumbState != 0) {
        if (MessageBox(Ui::tr("模式转换未完成,是否中断?"), Ui::tr("提示"), MessageButtons::YesNo) ==
            MessageAnswer::Yes)
            m_state.ThumbState = 2;
        const QSignalBlocker quiet(box);
        box->setChecked(!ticked);
        return;
    }
    if (ticked && m_findDialog)
        m_findDialog->hide();
    EnableControl(ctl::FilterLink, !ticked);
    EnableControl(ctl::FindLink, !ticked);
    m_state.ThumbState = 1;
    KeepTicks(); // the other view shows them ticked too
    if (ticked && m_state.ThumbMode == 0) {
        // The thumbnails keep the list's order; the list gets its sort back.
        m_viewOrder = m_grid->AlbumsInOrder();
        if (m_viewOrder.size() != m_state.Albums.size())
            m_viewOrder.clear(); // a filter hid some: the thumbnails show every album, in the list's own order
        m_listSortColumn = m_grid->SortColumn();
        m_listSortAscending = m_grid->SortAscending();
    }
    m_state.ThumbMode = ticked ? 1 : 0;
    SetupAlbumGrid();
    StartGridRefill();
}

void CVantrelDlg::KeepTicks() {
    QSet<int> ticked;
    for (int album : m_grid->SelectedAlbums())
        ticked.insert(m_state.Albums.at(album).nPosition);
    for (int album : m_grid->AlbumsInOrder())
        m_keptTicks.remove(m_state.Albums.at(album).nPosition); // shown: as the grid says
    m_keptTicks.unite(ticked);
}

QList<int> CVantrelDlg::TickedAlbums() const {
    // Those shown, as the grid says and in its order; then those a filter hides that keep their tick.
    QList<int> ticked = m_grid->SelectedAlbums();
    if (m_keptTicks.isEmpty())
        return ticked;
    const QList<int> inGrid = m_grid->AlbumsInOrder();
    const QSet<int> shown(inGrid.begin(), inGrid.end());
    const std::vector<ST_PERLISTRECORD> albums = m_state.Albums.snapshot();
    for (int i = 0; i < int(albums.size()); ++i) {
        if (!shown.contains(i) && m_keptTicks.contains(albums[size_t(i)].nPosition))
            ticked << i;
    }
    return ticked;
}

void CVantrelDlg::UpdateAlbumCaption() {
    if (!m_captionCounts)
        return;
    const int shown = int(m_grid->AlbumsInOrder().size());
    const int tickedCount = int(TickedAlbums().size());
    const int total = m_state.Albums.size();
    const QString caption =
        shown < total ? Ui::tr("相册列表(显示%1个/共%2个，已选%3个)").arg(QString::number(shown), QString::number(total), QString::number(tickedCount))
                      : Ui::tr("相册列表(共%1个，已选%2个)").arg(QString::number(total), QString::number(tickedCount));
    static_cast<QGroupBox*>(m_controls[ctl::AlbumFrame])->setTitle(caption);
}

void CVantrelDlg::RefillAlbumGrid() {
    m_grid->setUpdatesEnabled(false);
    const int count = m_state.Albums.size();
    for (int i = 0; i < count && m_state.ThumbState != 2; ++i)
        ShowAlbumNow(i);
    m_grid->resizeRowsToContents();
    m_grid->setUpdatesEnabled(true);
    m_state.ThumbState = 0;
    {
        const std::lock_guard<std::mutex> lock(m_state.TextLock);
        m_state.AlbumFilter.clear();
    }
    UpdateAlbumCaption();
}

void CVantrelDlg::OnSortLink(int linkId) {
    if (m_state.Albums.isEmpty())
        return;
    if (linkId == ctl::GoodReviewLink) {
        auto* link = static_cast<LinkLabel*>(m_controls[ctl::GoodReviewLink]);
        if (link->Markup().contains(QStringLiteral("↑"))) {
            link->SetMarkup(Ui::tr("<a>好评↓</a>"));
            m_state.Albums.SortByGoodReviewsAscending();
        } else {
            link->SetMarkup(Ui::tr("<a>好评↑</a>"));
            m_state.Albums.SortByGoodReviewsDescending();
        }
    } else {
        m_state.Albums.SortByPosition();
    }
    // Down to the header row (list view) or to no row (thumbnail view), then every album again, in
    // the list's new order.
    m_viewOrder.clear();
    m_listSortColumn = -1;
    KeepTicks();
    m_grid->setRowCount(m_grid->FixedRows());
    RefillAlbumGrid();
}

void CVantrelDlg::OnExportCsv() {
    // A name typed without an extension gets ".csv" before the dialog asks about an existing file.
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(Ui::tr("导出后，自行调整列宽(*.csv)"));
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    WriteGridCsv(dialog.selectedFiles().first()); // a file that cannot be made gets no message
}

bool CVantrelDlg::WriteGridCsv(const QString& fileName) {
    QByteArray bytes;
    for (const QStringList& cells : m_grid->RowTexts(1))
        bytes += CsvLine(cells);
    return WriteWholeFile(fileName, bytes);
}
