/*
 * Rows count from 1 with the front-most object first, the reverse of the view's object vector, so
 * rows and indexes are converted wherever they meet. Selection runs both ways: changes announced
 * by the layout view reach DoUpdate and are shown in the table by ShowSelection, while a choice in
 * the table reaches DoEvent, which selects the objects in the view. fInStep keeps one direction
 * from setting off the other. Reordering starts in an event filter on the table and ends in
 * SwapObject, which posts a command instead of touching the objects. The window's part works out a
 * frame under the tool palette and above the info windows.
 */
#include "windows/layout/ObjectListWindow.h"

#include "layout/design/ObjectListNames.h"
#include "windows/layout/DesignWindow.h"
#include "windows/layout/LayoutCommands.h"
#include "windows/layout/LayoutView.h"
#include "windows/layout/MouseInfoWindow.h"
#include "windows/layout/ToolPalette.h"
#include "platform/framework/Application.h"
#include "windows/framework/ScreenDisplays.h"
#include "windows/framework/Widgets.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTableWidget>

#include <algorithm>
#include <map>

namespace {

// Between the palette and the window under it.
constexpr SInt32 kUnderPaletteGap = 6;

constexpr int kRowHeight = 36;
constexpr int kPictureColumnWidth = 36;
constexpr int kPictureSide = 28;

struct tKindLook {
    const char* tag;
    QColor colour;
};

// A kind without an entry gets a grey question mark, so an object of a new type still has a row
// picture before it is added to this table.
tKindLook kindLook(OSType kind) {
    static const std::map<OSType, tKindLook> looks{
        {fourCC("text"), {"T", QColor(60, 90, 160)}},   {fourCC("edtx"), {"Te", QColor(60, 120, 160)}},
        {fourCC("dtbs"), {"DB", QColor(90, 70, 150)}},  {fourCC("stmp"), {"St", QColor(150, 90, 40)}},
        {fourCC("imag"), {"Im", QColor(40, 130, 80)}},  {fourCC("ovly"), {"Ov", QColor(150, 60, 110)}},
        {fourCC("fovl"), {"FO", QColor(170, 70, 70)}},  {fourCC("grou"), {"Gr", QColor(90, 120, 40)}},
        {fourCC("node"), {"N", QColor(70, 70, 70)}},    {fourCC("bkco"), {"Bg", QColor(120, 120, 140)}},
        {fourCC("attr"), {"At", QColor(110, 100, 60)}},
    };
    const auto found = looks.find(kind);
    return found != looks.end() ? found->second : tKindLook{"?", QColor(128, 128, 128)};
}

// The line's thickness in pixels; ShowTarget also uses it to keep the line inside the row's lower
// edge.
constexpr int kInsertionLine = 2;

// Drags a row onto another: once the mouse has moved the drag distance with the button held on
// a row, the moves no longer extend the selection; a line along the edge of the row under the
// mouse shows where the row goes (its top when the dragged row comes from below), and the
// release there exchanges the two. Alt with the up or down arrow exchanges the one selected row
// with its neighbour, for the keyboard.
class CRowSwapper : public QObject {
public:
    // The table is the QObject parent and so deletes the swapper. The list is held through a
    // handle that is tested for null at each use.
    CRowSwapper(TLayoutObjectListView& list, QTableWidget& table)
        : QObject(&table), fList(list.Reference()), fTable(table), fLine(new QFrame(table.viewport())) {
        // The line lies over the rows, so it must not become the target of mouse events meant for
        // the viewport.
        fLine->setAttribute(Qt::WA_TransparentForMouseEvents);
        fLine->setAutoFillBackground(true);
        QPalette palette = fLine->palette();
        palette.setColor(QPalette::Window, Qt::black);
        fLine->setPalette(palette);
        fLine->hide();
        // A table widget gets its mouse events in the viewport and its key events itself, so the
        // one filter watches both.
        table.viewport()->installEventFilter(this);
        table.installEventFilter(this);
    }

    // Returning true swallows the event. Presses and releases are passed on, so the table selects
    // rows and ends its own press as usual; only the moves of a drag are kept from it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &fTable)
            return event->type() == QEvent::KeyPress && KeyPressed(*static_cast<QKeyEvent*>(event));
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Clicks with Shift or Control belong to the table's multiple selection and so start
            // no drag.
            const bool plain = mouse->button() == Qt::LeftButton &&
                               !(mouse->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
            // Rows count from 1, so 0 here means that the moves to come cannot start a drag.
            fStartRow = plain ? RowAt(mouse->position().toPoint()) : 0;
            fPressedAt = mouse->position().toPoint();
            EndDrag();
            return false;
        }
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (!fStartRow || !(mouse->buttons() & Qt::LeftButton))
                return false;
            const QPoint at = mouse->position().toPoint();
            // The distance counts only until the drag begins; coming back near the pressed point
            // later does not end it. With a drag distance of 10, a move of 6 across and 4 down is
            // enough.
            if (!fDragging && (at - fPressedAt).manhattanLength() < QApplication::startDragDistance())
                return false;
            if (!fDragging)
                fTable.viewport()->setCursor(Qt::ClosedHandCursor);
            fDragging = true;
            ShowTarget(RowAt(at));
            return true;
        }
        case QEvent::MouseButtonRelease: {
            if (!fDragging) {
                fStartRow = 0;
                return false;
            }
            const int from = fStartRow;
            const int to = RowAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            // The start row is copied and the drag state cleared before the exchange, so nothing
            // that follows finds a drag still under way.
            EndDrag();
            fStartRow = 0;
            // A release outside the rows gives 0 and one on the starting row gives that row again;
            // SwapObject ignores both.
            Swap(from, to);
            return false;
        }
        default:
            return false;
        }
    }

private:
    // The row under a point of the viewport, from 1; 0 outside the rows.
    int RowAt(QPoint at) const {
        const int row = fTable.rowAt(at.y());
        return row < 0 ? 0 : row + 1;
    }

    void ShowTarget(int target) {
        if (!target || target == fStartRow) {
            fLine->hide();
            return;
        }
        const QRect row = fTable.visualRect(fTable.model()->index(target - 1, 0))
                              .united(fTable.visualRect(fTable.model()->index(target - 1, fTable.columnCount() - 1)))
                              .adjusted(1, 1, -1, -1);
        // QRect::bottom() is the last pixel inside the rectangle, hence the + 1: with a bottom of
        // 100 the line starts at 99 and fills 99 and 100. Dragging row 5 onto row 2 draws at the
        // top of row 2, dragging row 2 onto row 5 at the bottom of row 5.
        const int y = fStartRow > target ? row.top() : row.bottom() - kInsertionLine + 1;
        fLine->setGeometry(row.left(), y, row.width(), kInsertionLine);
        fLine->show();
        fLine->raise();
    }

    void EndDrag() {
        // This runs on each press too, so the cursor is given back only if a drag had changed it.
        if (fDragging)
            fTable.viewport()->unsetCursor();
        fDragging = false;
        fLine->hide();
    }

    // Alt with an arrow is swallowed even when the selection is not a single row, so the table
    // does not also act on the key.
    bool KeyPressed(const QKeyEvent& key) {
        if (!(key.modifiers() & Qt::AltModifier) || (key.key() != Qt::Key_Up && key.key() != Qt::Key_Down))
            return false;
        auto* list = static_cast<TLayoutObjectListView*>(fList.get());
        const std::vector<int> rows = list ? list->GetSelectedRows() : std::vector<int>{};
        if (rows.size() != 1)
            return true;
        // Up from the first row asks for row 0 and down from the last for one past the end.
        // ObjectInRow returns null for both, so nothing is exchanged.
        Swap(rows.front(), rows.front() + (key.key() == Qt::Key_Up ? -1 : 1));
        return true;
    }

    void Swap(int from, int to) {
        if (auto* list = static_cast<TLayoutObjectListView*>(fList.get()))
            runAsEvent([list, from, to] { list->SwapObject(from, to); });
    }

    CHandlerRef fList;
    QTableWidget& fTable;
    QFrame* fLine; // a child of the viewport
    // The row of the last plain press, 0 when there is none to drag.
    int fStartRow = 0;
    QPoint fPressedAt;
    bool fDragging = false;
};

} // namespace

// Each kind is painted on the first request and kept. Looking it up inserts a null image, which
// the isNull test then takes as not yet painted. The map has no lock, so calls must come from one
// thread.
QImage objectKindPicture(OSType kind) {
    static std::map<OSType, QImage> made;
    QImage& picture = made[kind];
    if (picture.isNull()) {
        const tKindLook look = kindLook(kind);
        picture = QImage(kPictureSide, kPictureSide, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(look.colour);
        painter.setPen(look.colour.darker(140));
        // The half-pixel inset puts the one-pixel outline on whole pixels: for a side of 28 it
        // runs from 0.5 to 27.5.
        painter.drawRoundedRect(QRectF(0.5, 0.5, kPictureSide - 1, kPictureSide - 1), 5, 5);
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(12);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(picture.rect(), Qt::AlignCenter, QString::fromLatin1(look.tag));
    }
    return picture;
}

// The list leaves the old view before joining the new one, so it depends on one view at most.
// fLayoutView is set before Refresh because CountRows reads it.
void TLayoutObjectListView::SetLayoutView(TLayoutView* view) {
    if (TLayoutView* previous = GetLayoutView())
        previous->RemoveDependent(this);
    fLayoutView = view ? view->Reference() : CHandlerRef();
    if (view)
        view->AddDependent(this);
    Refresh();
    ShowSelection();
}

TLayoutView* TLayoutObjectListView::GetLayoutView() const { return static_cast<TLayoutView*>(fLayoutView.get()); }

int TLayoutObjectListView::CountRows() const {
    const TLayoutView* view = GetLayoutView();
    return view ? int(view->GetLayoutObjects().size()) : 0;
}

TLayoutObject* TLayoutObjectListView::ObjectInRow(int row) const {
    const int rows = CountRows();
    if (row < 1 || row > rows)
        return nullptr;
    // The vector runs from back to front: with 5 objects, row 1 is index 4 and row 5 is index 0.
    return GetLayoutView()->GetLayoutObjects()[size_t(rows - row)].get();
}

QImage TLayoutObjectListView::GetPicture(int row) const {
    const TLayoutObject* object = ObjectInRow(row);
    return object ? objectKindPicture(object->GetTypeCode()) : QImage();
}

std::string TLayoutObjectListView::GetText(int row, int) const {
    TLayoutView* view = GetLayoutView();
    // This covers a missing view as well, since CountRows is then 0 and no row has an object.
    if (!ObjectInRow(row))
        return {};
    TWindow* window = view->GetWindow();
    const bool inTemplate = window && window->GetIdentifier() == kTemplateDesignerWindowID;
    // The name is asked by position among all the objects, not from the object alone, so the index
    // must be turned round as in ObjectInRow.
    return objectListName(view->GetLayoutObjects(), size_t(CountRows() - row), inTemplate);
}

void TLayoutObjectListView::DoUpdate(long change, MDependable_AC*, void*) {
    switch (change) {
    case kObjectChanged:
    case kObjectDeleted:
    case kObjectsReplaced:
    case kObjectAdded:
        // Names depend on the order (slot letters), so every row is drawn again.
        Refresh();
        ShowSelection();
        break;
    case kAllSelected:
    case kAllDeselected:
    case kObjectSelected:
    case kObjectDeselected:
        // While DoEvent is passing the rows to the page, its own selection steps are announced
        // here and must not rewrite the rows halfway.
        if (!fInStep)
            ShowSelection();
        break;
    default:
        break;
    }
}

void TLayoutObjectListView::ShowSelection() {
    auto* table = widgetOf<QTableWidget>(*this);
    TLayoutView* view = GetLayoutView();
    if (!table || !view)
        return;
    // Selecting in the table can come back as this list's own event; DoEvent leaves the page alone
    // while this is set.
    fInStep = true;
    // The rows are gathered and applied in one call. Selecting them one by one with ClearAndSelect
    // would leave only the last.
    QItemSelection rows;
    int shown = 0;
    for (int row = 1; row <= CountRows(); ++row)
        if (view->IsObjectSelected(ObjectInRow(row))) {
            rows.select(table->model()->index(row - 1, 0), table->model()->index(row - 1, table->columnCount() - 1));
            // Keeps the first row found: with rows 3 and 6 selected, the table scrolls to row 3.
            shown = shown ? shown : row;
        }
    table->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (shown)
        table->scrollTo(table->model()->index(shown - 1, 0));
    fInStep = false;
}

void TLayoutObjectListView::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    TLayoutView* view = GetLayoutView();
    if (source != this || eventNumber != GetEventNumber() || !view || fInStep) {
        TBaseImportList::DoEvent(eventNumber, source);
        return;
    }
    fInStep = true;
    // The rows are turned into objects before the page's selection is touched. With A and B
    // selected on the page and the rows of B and C chosen, A is deselected first, then B and C are
    // selected.
    std::vector<TLayoutObject*> chosen;
    for (int row : GetSelectedRows())
        if (TLayoutObject* object = ObjectInRow(row))
            chosen.push_back(object);
    for (TLayoutObject* object : view->GetSelection())
        if (std::find(chosen.begin(), chosen.end(), object) == chosen.end())
            view->SelectObject(object, false);
    for (TLayoutObject* object : chosen)
        view->SelectObject(object, true);
    // Cleared before the settings window opens or closes, so selection changes announced from then
    // on show in the rows again.
    fInStep = false;
    // A row picked alone opens its object's settings window in place of the one open.
    if (chosen.size() == 1)
        view->OpenObjectSettings(chosen.front());
    else
        view->CloseObjectSettingsWindow();
}

// Both rows are looked up now, so the command holds the objects themselves and not row numbers
// that could shift before it runs.
void TLayoutObjectListView::SwapObject(int fromRow, int toRow) {
    TLayoutView* view = GetLayoutView();
    TLayoutObject* dragged = ObjectInRow(fromRow);
    TLayoutObject* other = ObjectInRow(toRow);
    if (!view || !dragged || !other || dragged == other || !gApplication)
        return;
    gApplication->PostCommand(std::make_unique<TSwapObjectsCommand>(*view, *dragged, *other));
}

void TLayoutObjectListView::ConnectWidget() {
    TBaseImportList::ConnectWidget();
    if (auto* table = widgetOf<QTableWidget>(*this)) {
        table->verticalHeader()->setDefaultSectionSize(kRowHeight);
        table->setColumnWidth(0, kPictureColumnWidth);
        // The table owns the swapper as its QObject parent, so it is not deleted here.
        new CRowSwapper(*this, *table);
    }
}

std::optional<tGlobalRect> TObjectListWindow::AlignedFrame() const {
    const std::optional<tGlobalRect> aligned = TAlignWindow::AlignedFrame();
    const QWidget* widget = widgetOf(*this);
    const std::optional<tShownPalette> palette = shownToolPalette();
    // Without a place from the base class the present frame is used, so the list can still move
    // below the palette. When the palette is on another display, the base class's answer stands
    // unchanged.
    tGlobalRect frame = aligned.value_or(GetFrame());
    if (!widget || !palette || sharedArea(frame, palette->display) == 0)
        return aligned;
    // The frame is the window's inside: the window system's border above it comes first.
    const SInt32 border = widget->geometry().top() - widget->frameGeometry().top();
    // With the palette's bottom at 300, a border of 22 and the frame's top at 50, down is 278 and
    // the new top 328; the border then starts at 306, 6 below the palette. A frame that lies lower
    // than that moves up.
    const SInt32 down = palette->frame.bottom + kUnderPaletteGap + border - frame.top;
    frame.top += down;
    frame.bottom += down;
    return FittedAboveTheInfoWindows(frame);
}

void TObjectListWindow::DoPostCreate() {
    // Taken before the base class can place the window, since this is the full height that every
    // later fitting starts from.
    if (const QWidget* widget = widgetOf(*this))
        fRoomyHeight = widget->height();
    TAlignWindow::DoPostCreate();
    // A place remembered from an earlier designer comes back with the resource's height.
    FitAboveTheInfoWindows();
}

void TObjectListWindow::FitAboveTheInfoWindows() {
    if (const tGlobalRect frame = GetFrame(), fitted = FittedAboveTheInfoWindows(frame); fitted != frame)
        SetFrame(fitted);
}

// Only the bottom edge changes. Before DoPostCreate has noted the full height, the frame comes
// back as it was given.
tGlobalRect TObjectListWindow::FittedAboveTheInfoWindows(tGlobalRect frame) const {
    const QWidget* widget = widgetOf(*this);
    if (!widget || fRoomyHeight <= 0)
        return frame;
    const std::optional<tDisplayDevice> display = TQDDevice().GetMaxIntersectedDevice(frame);
    if (!display)
        return frame;
    const SInt32 border = widget->frameGeometry().bottom() - widget->geometry().bottom();
    SInt32 bottom = display->globalRect.bottom - border;
    // Every made one counts, shown or not: a hidden one shows again where it is.
    for (TWindow* window : windowsFrontToBack()) {
        const QWidget* other = window != this ? widgetOf(*window) : nullptr;
        if (!other || (window->GetIdentifier() != kLayoutSizeInfoWindowID && window->GetIdentifier() != kInfoWindowID))
            continue;
        const tGlobalRect below = globalRectOf(other->frameGeometry());
        // Only a window that shares some of the list's width and starts below its top limits it.
        // With the frame's top at 100, an info window at 500 and a border of 8, the bottom is at
        // most 486 and the height 386.
        if (below.left < frame.right && frame.left < below.right && below.top > frame.top)
            bottom = std::min(bottom, below.top - kUnderPaletteGap - border);
    }
    // The lower limit is itself held to the full height because std::clamp needs its low bound no
    // greater than its high one. With less room than the minimum height, the list keeps that
    // minimum.
    const SInt32 height = std::clamp(bottom - frame.top, std::min(widget->minimumHeight(), fRoomyHeight), fRoomyHeight);
    frame.bottom = frame.top + height;
    return frame;
}
