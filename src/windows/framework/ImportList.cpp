/*
 * Shows a subclass's records in a table widget that itself holds only the number of rows. Whenever
 * a cell is painted, the delegate asks the list for that row's picture or caption, so after the
 * records change Refresh has only to set the count and repaint. ConnectWidget sets the table up
 * and turns changes of its selection into the list's event.
 */
#include "windows/framework/ImportList.h"

#include "windows/framework/Widgets.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace {

inline constexpr int kWideCaption = 120;
inline constexpr int kWideCaptionGrowth = 10;

// Draws the cells from what the list's class says about them.
class CImportCellDelegate : public QStyledItemDelegate {
public:
    CImportCellDelegate(TBaseImportList& list, QObject* parent)
        : QStyledItemDelegate(parent), fList(list.Reference()) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index); // the selection's background
        const auto* list = static_cast<const TBaseImportList*>(fList.get());
        // Once the reference no longer gives a list, only the background drawn above remains.
        if (!list)
            return;
        // The model counts from 0, the list's methods from 1.
        const int row = index.row() + 1;
        const int column = index.column() + 1;
        painter->save();
        if (column == 1) {
            const QImage picture = list->GetPicture(row);
            if (!picture.isNull())
                painter->drawImage(pictureRectInCell(picture.size(), option.rect), picture);
        } else {
            const QString caption = QString::fromStdString(list->GetText(row, column));
            const QFontMetrics metrics(option.font);
            const auto* view = qobject_cast<const QTableView*>(option.widget);
            // The first row's height stands for every row when the caption's margin is worked out;
            // the cell's own height is used when the option names no table view.
            const int rowHeight = view ? view->rowHeight(0) : option.rect.height();
            const QRect area =
                captionRectInCell(option.rect, rowHeight, metrics.height(), metrics.horizontalAdvance(caption));
            painter->setPen(option.state & QStyle::State_Selected ? option.palette.color(QPalette::HighlightedText)
                                                                  : option.palette.color(QPalette::Text));
            painter->drawText(area, Qt::AlignCenter | Qt::TextWordWrap, caption);
        }
        painter->restore();
    }

private:
    CHandlerRef fList;
};

// A click on no cell leaves the selection alone (a deselecting scroller around the list clears
// it).
class CClickOnCellsOnly : public QObject {
public:
    // The filter sits on the viewport, since that is where an item view gets its mouse events. As
    // a child of the view it is deleted with it.
    explicit CClickOnCellsOnly(QAbstractItemView& view) : QObject(&view), fView(view) {
        view.viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return false;
        // True swallows the press, so the table never sees one that hits no cell and cannot clear
        // the selection for it.
        return !fView.indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).isValid();
    }

private:
    QAbstractItemView& fView;
};

} // namespace

QImage TBaseImportList::GetPicture(int) const { return {}; }
std::string TBaseImportList::GetText(int, int) const { return {}; }
void TBaseImportList::AddRecord(const QImage&, const QImage&, const std::string&, long) {}

void TBaseImportList::Refresh() {
    auto* table = widgetOf<QTableWidget>(*this);
    if (!table)
        return;
    // Removing selected rows changes the selection; with the model's signals blocked, that is not
    // reported as if the user had done it.
    const QSignalBlocker quiet(table->selectionModel());
    table->setRowCount(CountRows());
    table->viewport()->update();
}

std::vector<int> TBaseImportList::GetSelectedRows() const {
    std::vector<int> rows;
    if (const auto* table = widgetOf<QTableWidget>(*this))
        for (const QModelIndex& index : table->selectionModel()->selectedRows())
            rows.push_back(index.row() + 1);
    // The selection model promises no order for its rows, while callers are given them ascending.
    std::ranges::sort(rows);
    return rows;
}

// Unlike Refresh, this does not block the signals, so a change of selection made here sends the
// list's event as a click does. ClearSelection behaves the same way.
void TBaseImportList::SelectRow(int row) {
    if (auto* table = widgetOf<QTableWidget>(*this))
        table->selectRow(row - 1);
}

void TBaseImportList::ClearSelection() {
    if (auto* table = widgetOf<QTableWidget>(*this))
        table->clearSelection();
}

void TBaseImportList::ConnectWidget() {
    auto* table = widgetOf<QTableWidget>(*this);
    if (!table)
        return;
    const QVariant columns = table->property("columns");
    // A property of 0 or less still gives one column, the picture's.
    table->setColumnCount(columns.isValid() ? std::max(1, columns.toInt()) : 2);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setItemDelegate(new CImportCellDelegate(*this, table));
    new CClickOnCellsOnly(*table);
    Refresh();
    QObject::connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, table,
                     [this](const QItemSelection&, const QItemSelection&) { ReportOperatorAction(); });
}

// A picture of 200 by 100 in a cell of 50 by 40 gives 20005 / 50 = 400 percent across and 10005 /
// 40 = 250 down. The larger decides: the width becomes the cell's 50 and the height 10005 / 400 =
// 25, with its top (40 - 25) / 2 = 7 below the cell's.
QRect pictureRectInCell(QSize picture, const QRect& cell) {
    const int bottom = picture.height();
    const int right = picture.width();
    // At least 1, so that an empty cell does not lead to a division by zero.
    const int height = std::max(cell.height(), 1);
    const int width = std::max(cell.width(), 1);
    const int vertical = bottom > height ? (bottom * 100 + 5) / height : 100;
    const int horizontal = right > width ? (right * 100 + 5) / width : 100;
    QSize size(right, bottom);
    if (vertical != 100 || horizontal != 100) {
        if (vertical > horizontal)
            size = QSize((right * 100 + 5) / vertical, height);
        else
            size = QSize(width, (bottom * 100 + 5) / horizontal);
    }
    // Halves of the cell's edges, as whole pixels; QRect's right is one less than the edge.
    const int cellLeft = cell.left();
    const int cellTop = cell.top();
    const int cellRight = cell.left() + cell.width();
    const int cellBottom = cell.top() + cell.height();
    const int left = (cellLeft + cellRight - size.width()) / 2;
    const int top = (cellTop + cellBottom - size.height()) / 2;
    const int rightEdge = (cellLeft + cellRight + size.width()) / 2;
    const int bottomEdge = (cellTop + cellBottom + size.height()) / 2;
    return QRect(QPoint(left, top), QSize(rightEdge - left, bottomEdge - top));
}

// With rows of 40 and lines of 16 the margin is 12, which leaves a cell of 40 a text area 16 high,
// starting 12 down. A caption wider than the limit gets an area 36 high, starting 2 down.
QRect captionRectInCell(const QRect& cell, int rowHeight, int lineHeight, int textWidth) {
    const int margin = (rowHeight - lineHeight) / 2;
    QRect area(QPoint(cell.left(), cell.top() + margin), QSize(cell.width() - 1, cell.height() - 2 * margin));
    if (textWidth > kWideCaption)
        area.adjust(0, -kWideCaptionGrowth, 0, kWideCaptionGrowth);
    return area;
}
