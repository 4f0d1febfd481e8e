#pragma once
// Grid views: rows and columns of cells, from 1, over a Qt table view whose cells ask the view
// what they show. A subclass gives a cell's text (GetText) or draws the cell itself (DrawCell);
// TTextGridView keeps texts it is given, TTextListView is a one-column list of items. Clicks and
// the arrow keys select cells (one, or several with Shift and Control where the grid allows it);
// a change of the selection sends the grid's event (mListSelection) and a double click the
// event mGridDoubleClick. Rows and columns have their own heights and widths.
//
// A view resource names the class on a QTableView (`vornClass`); the properties `rows`,
// `columns`, `rowHeight`, `columnWidth` and `multipleSelection` set it up.

#include "windows/framework/Controls.h"

#include <QRect>

#include <string>
#include <vector>

class QPainter;
class QTableView;

enum : EventNumber {
    mGridDoubleClick = 5,
};

struct tGridCell {
    short row = 0; // 0: no cell
    short column = 0;
    bool operator==(const tGridCell&) const = default;
    explicit operator bool() const { return row > 0 && column > 0; }
};

class TGridView : public TControl {
public:
    TGridView();
    ~TGridView() override;

    short GetNumberOfRows() const { return fRows; }
    short GetNumberOfColumns() const { return short(fColumnWidths.size()); }
    // Inserts `count` rows of that height before `row` (past the last: at the end).
    void InsRowBefore(short row, short count, short height);
    void InsRowLast(short count, short height) { InsRowBefore(short(fRows + 1), count, height); }
    void DelRowAt(short row, short count);
    void DelAllRows() { DelRowAt(1, fRows); }
    void InsColLast(short count, short width);
    void DelColAt(short column, short count);
    void DelAllCols() { DelColAt(1, GetNumberOfColumns()); }
    void SetColWidth(short column, short width);
    void SetRowHeight(short row, short height);
    short GetRowHeight(short row) const;
    // Titles over the columns, first to last; none (the default) shows no header row.
    void SetColumnTitles(std::vector<std::string> titles);
    // Texts of the column lie flush right (amounts, counts); flush left otherwise.
    void SetColumnFlushRight(short column, bool flushRight);
    bool IsColumnFlushRight(short column) const;

    bool AllowsMultipleSelection() const { return fMultiple; }
    void SetMultipleSelection(bool multiple);
    // Selects the cell (adding it when `extend`), as the operator would; sends no event.
    void SelectCell(tGridCell cell, bool extend = false);
    void ClearSelection();
    bool IsCellSelected(tGridCell cell) const;
    // The first selected cell in row order; no cell when none is.
    tGridCell FirstSelectedCell() const;
    std::vector<tGridCell> SelectedCells() const;
    // Shows the cell, scrolling when needed.
    void ScrollToCell(tGridCell cell);
    // The cell's rectangle in the grid's visible area; empty for a cell out of range.
    QRect GetCellRect(tGridCell cell) const;

    // Draws the cells again as the subclass now describes them.
    void RefreshCells();
    void RefreshCell(tGridCell cell);

    // What a cell shows, UTF-8; the base shows nothing.
    virtual std::string GetText(short row, short column) const;
    // Draws the cell itself; answers false to have its text drawn. The base answers false.
    virtual bool DrawCell(QPainter& painter, tGridCell cell, const QRect& area, bool selected) const;
    // A click on a cell; the base has selected it already and sends a double click's event.
    virtual void DoCellClick(tGridCell cell, int clickCount, UInt16 modifiers);

    QTableView* GetTable() const;

protected:
    void ConnectWidget() override;

private:
    class CModel;
    class CDelegate;
    void applySizes();

    short fRows = 0;
    std::vector<short> fRowHeights;
    std::vector<short> fColumnWidths;
    std::vector<std::string> fColumnTitles;
    std::vector<short> fFlushRightColumns;
    bool fMultiple = false;
    bool fSelecting = false; // a selection made by code sends no event
    CModel* fModel = nullptr;
};

// A grid of texts it keeps: SetText fills a cell, GetText reads it back (a subclass may still
// compute its texts instead).
class TTextGridView : public TGridView {
public:
    void SetText(short row, short column, const std::string& text);
    std::string GetText(short row, short column) const override;

private:
    std::vector<std::vector<std::string>> fTexts;
};

// A one-column list of items: GetItemText(item) is what row `item` shows.
class TTextListView : public TTextGridView {
public:
    TTextListView();
    virtual std::string GetItemText(short item) const { return TTextGridView::GetText(item, 1); }
    std::string GetText(short row, short) const override { return GetItemText(row); }
    void SetItems(const std::vector<std::string>& items, short rowHeight = 0);
    void SelectItem(short item) { SelectCell({item, 1}); }
    // The first selected item; 0 when none is.
    short GetSelectedItem() const { return FirstSelectedCell().row; }
};

// A set of pages with tabs (QTabWidget); choosing a tab sends the view's event (mTabChosen).
// Tabs from 1.
class TTabbedView : public TControl {
public:
    TTabbedView() : TControl(mTabChosen) {}
    enum : EventNumber { mTabChosen = 12 };
    short GetCurrentTab() const;
    // Shows the tab without an event.
    void SetCurrentTab(short tab);
    short CountTabs() const;

protected:
    void ConnectWidget() override;
};

// Chasing arrows: a small busy indicator that runs while work goes on.
class TChasingArrows : public TControl {
public:
    TChasingArrows() : TControl(0) {}
    void Start();
    void Stop();
    bool IsRunning() const;

protected:
    void ConnectWidget() override;
};
