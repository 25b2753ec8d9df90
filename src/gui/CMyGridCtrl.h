// The album grid: a table of cells with a fixed header row in the list view and cells of
// thumbnails in the thumbnail view. A plain click ticks or unticks a row (a cell in the thumbnail
// view) and leaves the rest of the selection alone; a click on a header cell sorts by that column.
//
// The fixed header row stays row 0 of the table, so album rows count from 1 as the window numbers
// them; it is drawn by the table's own header, which does not scroll, and the row itself is hidden.
#pragma once

#include <QTableWidget>

class CMyGridCtrl : public QTableWidget {
    Q_OBJECT
public:
    explicit CMyGridCtrl(QWidget* parent = nullptr);

    static constexpr int kCellMargin = 8;
    static constexpr int kAlbumRole = Qt::UserRole; // the album index a row or cell stands for

    // Sets the counts, the selection colours and the background; list mode selects whole rows.
    void SetupGrid(int rows, int columns, int fixedRows, bool listMode);
    // The text of a fixed header cell (row 0); shown in the header that stays in place.
    void SetHeaderText(int column, const QString& text);
    bool ListMode() const { return m_listMode; }
    int FixedRows() const { return m_fixedRows; }

    // While on (the find dialog is shown), a plain click in list mode selects that one row alone.
    // Turned off, the row found is no longer marked.
    void SetSingleRowSelection(bool on);
    // The row Find found: drawn in the selection colour (also without focus; its tick unchanged) and
    // scrolled into view. -1: none.
    void ShowFoundRow(int row);
    int FoundRow() const { return m_foundRow; }

    void SelectAllAlbums();
    // Ctrl+A: every album, as the Select All box does (the window ticks the box).
    void selectAll() override;
    // The album indices of the selected rows or cells, top to bottom (row by row in cells).
    QList<int> SelectedAlbums() const;
    // Sorts the album rows by the column's text, code unit by code unit; ascending first, then
    // alternating for the same column. Column 0 is renumbered "%04d" afterwards.
    void SortByColumn(int column);
    // Sorts as SortByColumn did last (the same column and direction); -1: unsorted.
    void ApplySort(int column, bool ascending);
    int SortColumn() const { return m_sortColumn; }
    bool SortAscending() const { return m_sortAscending; }
    // The album of each row or cell, in the order shown.
    QList<int> AlbumsInOrder() const;
    void RenumberRows();
    // Every non-fixed row's cell texts, for the CSV export (from the second row on).
    QList<QStringList> RowTexts(int fromRow) const;

signals:
    void allAlbumsSelected();
    // The room for the cells changed (the grid resized, a scroll bar came or went).
    void viewportResized();

protected:
    bool viewportEvent(QEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

private:
    void OnHeaderClicked(int column);
    QItemSelectionModel::SelectionFlags MouseCommand(const QModelIndex& index, const QMouseEvent& event) const;
    QItemSelectionModel::SelectionFlags KeyCommand(const QModelIndex& index, const QKeyEvent& event) const;
    QItemSelectionModel::SelectionFlags Behaviour() const;

    bool m_listMode = true;
    int m_fixedRows = 1;
    bool m_singleRow = false;
    int m_foundRow = -1;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
    QAbstractItemDelegate* m_listDelegate = nullptr;
    QAbstractItemDelegate* m_thumbnailDelegate = nullptr;
};
