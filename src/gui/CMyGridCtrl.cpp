/*
 * Builds the album grid's behaviour on a QTableWidget. SetupGrid resets the counts, style,
 * delegate and sort state. The first m_fixedRows rows stay in the model but are hidden, and their
 * text is shown again in the horizontal header. selectionCommand passes mouse and key events to
 * MouseCommand and KeyCommand, so clicks and Space toggle ticks instead of replacing the
 * selection. A header click sorts by taking every album row's items out, ordering them with a
 * numeric QCollator, putting them back with their row selection and renumbering column 0 in list
 * mode. SelectedAlbums, AlbumsInOrder and RowTexts read the results back through kAlbumRole and
 * the cell texts.
 */
#include "CMyGridCtrl.h"

#include <QCollator>
#include <QHeaderView>
#include <QLocale>

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {
// Thumbnail cells draw their text below the picture.
class TextBelowImage : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base call fills the option from the model first, so the three alignments set after it
    // always win over whatever the item's data asked for.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->decorationPosition = QStyleOptionViewItem::Top;
        option->decorationAlignment = Qt::AlignHCenter | Qt::AlignTop;
        option->displayAlignment = Qt::AlignHCenter | Qt::AlignBottom;
    }
};
// List rows: the row Find found is drawn as a selected one.
class FoundRowDelegate : public QStyledItemDelegate {
public:
    // The grid becomes the delegate's QObject parent, so the delegate is deleted with it. The
    // const_cast is there only because parenting needs a non-const pointer. m_grid is read on
    // every paint to learn the found row.
    explicit FoundRowDelegate(const CMyGridCtrl* grid) : QStyledItemDelegate(const_cast<CMyGridCtrl*>(grid)), m_grid(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // FoundRow() is -1 when there is none, so no row matches then. The row only looks
        // selected; the selection model is not touched.
        if (index.row() == m_grid->FoundRow())
            option->state |= QStyle::State_Selected;
    }

private:
    const CMyGridCtrl* m_grid;
};
} // namespace

CMyGridCtrl::CMyGridCtrl(QWidget* parent) : QTableWidget(parent) {
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setWordWrap(false);
    // The list delegate is made once here and reused by every SetupGrid in list mode; the
    // thumbnail delegate is made there on first need.
    m_listDelegate = new FoundRowDelegate(this);
    setItemDelegate(m_listDelegate);
    // A header click sorts; the table's own column selection from its header would clear the ticks.
    QHeaderView* header = horizontalHeader();
    disconnect(header, &QHeaderView::sectionPressed, this, nullptr);
    disconnect(header, &QHeaderView::sectionEntered, this, nullptr);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // After the two disconnects, OnHeaderClicked is the only reaction left to a header click.
    // sectionClicked fires on release over the same section.
    connect(header, &QHeaderView::sectionClicked, this, &CMyGridCtrl::OnHeaderClicked);
}

bool CMyGridCtrl::viewportEvent(QEvent* event) {
    // The base handles the event first, so a slot on viewportResized sees the new viewport size.
    // The base's result is passed on unchanged.
    const bool handled = QTableWidget::viewportEvent(event);
    if (event->type() == QEvent::Resize)
        emit viewportResized();
    return handled;
}

void CMyGridCtrl::SetSingleRowSelection(bool on) {
    // Turning the switch off also drops the found-row mark through ShowFoundRow(-1), which
    // repaints.
    m_singleRow = on;
    if (!on)
        ShowFoundRow(-1);
}

void CMyGridCtrl::ShowFoundRow(int row) {
    m_foundRow = row;
    // The scroll aims at column 1 when there are two or more columns, else column 0. With 5
    // columns the index is (row, 1); with 1 column it is (row, 0). An out-of-range row is still
    // stored, but no scroll happens.
    if (row >= 0 && row < rowCount())
        scrollTo(model()->index(row, std::min(1, columnCount() - 1)), QAbstractItemView::PositionAtCenter);
    // The repaint is always needed, because the mark comes from the delegate and not from item
    // data.
    viewport()->update();
}

void CMyGridCtrl::SetupGrid(int rows, int columns, int fixedRows, bool listMode) {
    // clear() deletes every item but keeps the counts, which are set anew next. Sort state and
    // found row are reset so they cannot point into the previous content.
    clear();
    setRowCount(rows);
    setColumnCount(columns);
    m_fixedRows = fixedRows;
    m_listMode = listMode;
    m_sortColumn = -1;
    m_sortAscending = true;
    m_foundRow = -1;
    horizontalHeader()->setSortIndicatorShown(false);
    // With 10 rows and fixedRows 1, row 0 is hidden and rows 1 to 9 hold albums, so album rows
    // keep their model index.
    for (int r = 0; r < std::min(rows, fixedRows); ++r)
        setRowHidden(r, true); // drawn by the header, which stays in place
    horizontalHeader()->setVisible(fixedRows > 0);
    // Selected cells: black text on 0xE3E3C7; the grid white. Thumbnail cells keep 8 pixels of margin;
    // list cells keep the style's own small margin so that a selected "0001" is not cut short.
    const QString margin = listMode ? QString() :
        QStringLiteral("QTableWidget::item { padding: 0px ") + QString::number(kCellMargin) + QStringLiteral("px; }");
    // The whole style sheet is replaced on each call, so switching from thumbnails to list also
    // drops the padding rule.
    setStyleSheet(QStringLiteral("QTableWidget { background: #FFFFFF; }") + margin +
                  QStringLiteral("QTableWidget::item:selected { background: #C7E3E3; color: #000000; }"));
    setSelectionBehavior(listMode ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    // Created only once and parented to the grid, so later calls reuse it.
    if (!m_thumbnailDelegate)
        m_thumbnailDelegate = new TextBelowImage(this);
    setItemDelegate(listMode ? m_listDelegate : m_thumbnailDelegate);
    setIconSize(QSize(113, 120));
    clearSelection();
}

// The text goes to the hidden row-0 item, which RowTexts(0) can read, and to the header item that
// is actually drawn. The cell is only enabled, so no range can ever select it.
void CMyGridCtrl::SetHeaderText(int column, const QString& text) {
    auto* cell = new QTableWidgetItem(text);
    cell->setFlags(Qt::ItemIsEnabled); // not selectable
    setItem(0, column, cell);
    setHorizontalHeaderItem(column, new QTableWidgetItem(text));
}

void CMyGridCtrl::OnHeaderClicked(int column) {
    // With no fixed rows SetupGrid has hidden the header, and any click that still arrives is
    // ignored.
    if (m_fixedRows == 0)
        return;
    // Column 0 does not sort; it only renumbers.
    if (column > 0)
        SortByColumn(column);
    else
        RenumberRows();
}

QItemSelectionModel::SelectionFlags CMyGridCtrl::Behaviour() const {
    // In list mode every command is widened to whole rows. NoUpdate adds no bits, so in thumbnail
    // mode the command acts on the single cell.
    return m_listMode ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate;
}

QItemSelectionModel::SelectionFlags CMyGridCtrl::selectionCommand(const QModelIndex& index,
                                                                  const QEvent* event) const {
    // Fixed rows never change the selection, whatever event reached them.
    if (index.isValid() && index.row() < m_fixedRows)
        return QItemSelectionModel::NoUpdate;
    if (event) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            // The casts follow the checked event type. Other event types, and calls with no event,
            // get the base behaviour.
            return MouseCommand(index, *static_cast<const QMouseEvent*>(event));
        case QEvent::KeyPress:
            return KeyCommand(index, *static_cast<const QKeyEvent*>(event));
        default:
            break;
        }
    }
    return QTableWidget::selectionCommand(index, event);
}

// Ticking: a left press toggles the row (or cell) under it and leaves the rest alone; moving,
// releasing and the other buttons never change the ticks. Shift keeps its range meaning; with the
// single-row switch on, a plain press in list mode selects that row alone.
QItemSelectionModel::SelectionFlags CMyGridCtrl::MouseCommand(const QModelIndex& index,
                                                              const QMouseEvent& event) const {
    const bool shift = event.modifiers() & Qt::ShiftModifier;
    if (event.type() == QEvent::MouseMove || event.type() == QEvent::MouseButtonRelease) {
        // A left-button drag with Shift still extends the range as the base table does. Any other
        // move, and every release, keeps the ticks.
        if (shift && (event.buttons() & Qt::LeftButton) && index.isValid())
            return QTableWidget::selectionCommand(index, &event);
        return QItemSelectionModel::NoUpdate;
    }
    // Only a left press on a real cell acts. Right or middle presses, and presses on empty space
    // below the rows, change nothing.
    if (event.button() != Qt::LeftButton || !index.isValid())
        return QItemSelectionModel::NoUpdate;
    if (shift)
        return QTableWidget::selectionCommand(index, &event);
    // Ctrl still toggles while single-row selection is on, so several rows can still be ticked.
    if (m_singleRow && m_listMode && !(event.modifiers() & Qt::ControlModifier))
        return QItemSelectionModel::ClearAndSelect | Behaviour();
    // In list mode Toggle|Rows flips the whole row; in thumbnail mode it flips one cell.
    return QItemSelectionModel::Toggle | Behaviour();
}

// Keyboard: Space toggles the focus row (or cell); moving the focus keeps the ticks, and with
// Shift extends them as usual.
QItemSelectionModel::SelectionFlags CMyGridCtrl::KeyCommand(const QModelIndex& index, const QKeyEvent& event) const {
    const bool shift = event.modifiers() & Qt::ShiftModifier;
    switch (event.key()) {
    case Qt::Key_Space:
    case Qt::Key_Select:
        // With no focus cell, Space does nothing.
        return index.isValid() ? QItemSelectionModel::Toggle | Behaviour() : QItemSelectionModel::NoUpdate;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Without Shift, NoUpdate lets the current index move while the ticks stay.
        if (shift)
            return QTableWidget::selectionCommand(index, &event);
        return QItemSelectionModel::NoUpdate;
    default:
        // Every other key, letters included, leaves the selection alone.
        return QItemSelectionModel::NoUpdate;
    }
}

void CMyGridCtrl::selectAll() {
    // The signal is emitted after the selection is made, so listeners see the new selection.
    SelectAllAlbums();
    emit allAlbumsSelected();
}

void CMyGridCtrl::SelectAllAlbums() {
    QItemSelection all;
    // The range starts at the first album row, so fixed rows stay unselected. With no album rows
    // or no columns, the empty selection still clears the old one through ClearAndSelect.
    if (rowCount() > m_fixedRows && columnCount() > 0)
        all.select(model()->index(m_fixedRows, 0), model()->index(rowCount() - 1, columnCount() - 1));
    selectionModel()->select(all, QItemSelectionModel::ClearAndSelect);
}

QList<int> CMyGridCtrl::SelectedAlbums() const {
    QList<int> albums;
    for (int row = m_fixedRows; row < rowCount(); ++row) {
        // In list mode a row counts once, through its column-0 item, and only when the whole row
        // is selected. A row without a column-0 item is skipped.
        if (m_listMode) {
            const QTableWidgetItem* first = item(row, 0);
            if (first && selectionModel()->isRowSelected(row, QModelIndex()))
                albums.append(first->data(kAlbumRole).toInt());
            continue;
        }
        for (int column = 0; column < columnCount(); ++column) {
            const QTableWidgetItem* cell = item(row, column);
            // In thumbnail mode each selected cell that carries kAlbumRole data counts; cells
            // without it add nothing.
            if (cell && cell->isSelected() && cell->data(kAlbumRole).isValid())
                albums.append(cell->data(kAlbumRole).toInt());
        }
    }
    return albums;
}

QList<int> CMyGridCtrl::AlbumsInOrder() const {
    QList<int> albums;
    for (int row = m_fixedRows; row < rowCount(); ++row) {
        // List mode reads only column 0, giving one album per row. Thumbnail mode reads cells left
        // to right, row by row.
        for (int column = 0; column < (m_listMode ? 1 : columnCount()); ++column) {
            const QTableWidgetItem* cell = item(row, column);
            if (cell && cell->data(kAlbumRole).isValid())
                albums.append(cell->data(kAlbumRole).toInt());
        }
    }
    return albums;
}

void CMyGridCtrl::SortByColumn(int column) {
    // A new column starts ascending; clicking the same column again flips the direction.
    ApplySort(column, column == m_sortColumn ? !m_sortAscending : true);
}

void CMyGridCtrl::ApplySort(int column, bool ascending) {
    // An out-of-range column, -1 included, changes nothing, and the stored sort state stays too.
    if (column < 0 || column >= columnCount())
        return;
    m_sortAscending = ascending;
    m_sortColumn = column;

    struct Row {
        QList<QTableWidgetItem*> cells;
        bool selected;
    };
    QList<Row> rows;
    // Each album row's items are taken out of the table, which moves their ownership into this
    // list. Whether the row was fully selected is kept with them, so the sort moves the item
    // objects instead of copying text.
    for (int r = m_fixedRows; r < rowCount(); ++r) {
        Row row{{}, selectionModel()->isRowSelected(r, QModelIndex())};
        for (int c = 0; c < columnCount(); ++c)
            row.cells.append(takeItem(r, c));
        rows.append(row);
    }
    const auto text = [column](const Row& row) {
        // value() gives null for a missing item, and a missing cell sorts as empty text.
        return row.cells.value(column) ? row.cells[column]->text() : QString();
    };
    // Natural order: numbers by their value ("1号" < "2号" < "11号"), the rest as the locale sorts it.
    QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    // Numeric mode compares digit runs by value, so "2" comes before "11". The collator's locale
    // is fixed here and does not follow the program's language setting.
    collator.setNumericMode(true);
    // stable_sort keeps rows with equal text in their previous order, so ties keep the order of an
    // earlier sort. The comparator reads m_sortAscending, which is set above.
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        const int order = collator.compare(text(a), text(b));
        return m_sortAscending ? order < 0 : order > 0;
    });
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(column, m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    // The selection is cleared before the items go back, because each row now holds another album.
    // Only rows marked selected are selected again, as whole rows at their new index.
    clearSelection();
    for (int i = 0; i < rows.size(); ++i) {
        const int r = m_fixedRows + i;
        for (int c = 0; c < columnCount(); ++c)
            setItem(r, c, rows[i].cells[c]);
        if (rows[i].selected)
            selectionModel()->select(model()->index(r, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Numbers are rewritten after the move so they follow the new order; in thumbnail mode this
    // call does nothing.
    RenumberRows();
}

void CMyGridCtrl::RenumberRows() {
    if (!m_listMode)
        return;
    for (int r = m_fixedRows; r < rowCount(); ++r) {
        // Numbering counts from the first album row: with one fixed row, row 1 becomes "0001" and
        // row 12 becomes "0012".
        if (QTableWidgetItem* first = item(r, 0))
            first->setText(QString::asprintf("%04d", r - m_fixedRows + 1));
    }
}

QList<QStringList> CMyGridCtrl::RowTexts(int fromRow) const {
    QList<QStringList> rows;
    // fromRow is used as given, so 0 puts the fixed row's texts first. A missing item gives an
    // empty string, so every row has columnCount entries.
    for (int r = fromRow; r < rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < columnCount(); ++c)
            cells << (item(r, c) ? item(r, c)->text() : QString());
        rows << cells;
    }
    return rows;
}
