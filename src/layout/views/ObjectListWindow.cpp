/*
 * Shows a layout's objects as table rows with a picture and a name, and keeps the table's
 * selection and the layout view's selection alike. Changes in the view arrive through DoUpdate and
 * are copied to the table by ShowSelection; the user's choice in the table arrives through DoEvent
 * and is copied to the view. Both copies set fInStep, which keeps one from setting off the other.
 * Rows count from 1 and run opposite to the object order.
 */
#include "layout/views/ObjectListWindow.h"

#include "layout/design/ObjectListNames.h"
#include "layout/views/DesignWindow.h"
#include "layout/views/LayoutView.h"
#include "platform/framework/windows/Widgets.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableWidget>

#include <map>

namespace {

// Eight pixels more than the picture's side, so the 28-pixel picture fits a row with room to
// spare.
constexpr int kRowHeight = 36;
constexpr int kPictureColumnWidth = 36;
constexpr int kPictureSide = 28;

struct tKindLook {
    const char* tag;
    QColor colour;
};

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
    // A kind without an entry still gets a usable look, a question mark on grey.
    return found != looks.end() ? found->second : tKindLook{"?", QColor(128, 128, 128)};
}

} // namespace

// Each kind is drawn on its first request and kept for the rest of the run. The cache is an
// unguarded static, so calls must come from one thread.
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
        // The half-pixel inset centres the one-pixel outline on pixel centres: the rectangle runs
        // from 0.5 to 27.5, so the line stays inside the 28-pixel image.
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

void TLayoutObjectListView::SetLayoutView(TLayoutView* view) {
    // The old view is left before the new one is joined, so setting the same view again doesn't
    // register the list twice.
    if (TLayoutView* previous = GetLayoutView())
        previous->RemoveDependent(this);
    fLayoutView = view ? view->Reference() : CHandlerRef();
    if (view)
        view->AddDependent(this);
    // The rows must match the new view's objects before its selection can be marked on them.
    Refresh();
    ShowSelection();
}

// The cast relies on SetLayoutView being given a TLayoutView; callers check the result for null,
// as no view may be set.
TLayoutView* TLayoutObjectListView::GetLayoutView() const { return static_cast<TLayoutView*>(fLayoutView.get()); }

int TLayoutObjectListView::CountRows() const {
    const TLayoutView* view = GetLayoutView();
    return view ? int(view->GetLayoutObjects().size()) : 0;
}

TLayoutObject* TLayoutObjectListView::ObjectInRow(int row) const {
    const int rows = CountRows();
    if (row < 1 || row > rows)
        return nullptr;
    // The last object comes first: with 5 objects, row 1 is index 4 and row 5 is index 0.
    return GetLayoutView()->GetLayoutObjects()[size_t(rows - row)].get();
}

QImage TLayoutObjectListView::GetPicture(int row) const {
    const TLayoutObject* object = ObjectInRow(row);
    return object ? objectKindPicture(object->GetTypeCode()) : QImage();
}

std::string TLayoutObjectListView::GetText(int row, int) const {
    TLayoutView* view = GetLayoutView();
    // A row with an object also proves that the view isn't null, since without a view there are no
    // rows; the uses of view below depend on this check.
    if (!ObjectInRow(row))
        return {};
    TWindow* window = view->GetWindow();
    const bool inTemplate = window && window->GetIdentifier() == kTemplateDesignerWindowID;
    // The index is reversed as in ObjectInRow, and the whole object list is passed because a name
    // can depend on the other objects.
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
        // While DoEvent is passing on a choice, the view's selection is only partly updated;
        // copying it back then would undo rows the user has just chosen.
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
    // Changing the table's selection can raise the list's own event, which DoEvent must not pass
    // to the view as a user's choice.
    fInStep = true;
    QItemSelection rows;
    int shown = 0;
    for (int row = 1; row <= CountRows(); ++row)
        if (view->IsObjectSelected(ObjectInRow(row))) {
            rows.select(table->model()->index(row - 1, 0), table->model()->index(row - 1, table->columnCount() - 1));
            // Keeps the first selected row, so the table scrolls to the topmost one. Zero can mean
            // none because rows start at 1.
            shown = shown ? shown : row;
        }
    // The ranges are gathered first and applied in one call, which also clears the old selection
    // when no object is selected. The model counts from 0, hence row - 1.
    table->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (shown)
        table->scrollTo(table->model()->index(shown - 1, 0));
    fInStep = false;
}

void TLayoutObjectListView::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    TLayoutView* view = GetLayoutView();
    // Only this list's own selection event, with a view set and no copy in progress, goes on to
    // the view; the rest is left to the base class.
    if (source != this || eventNumber != GetEventNumber() || !view || fInStep) {
        TBaseImportList::DoEvent(eventNumber, source);
        return;
    }
    fInStep = true;
    // The chosen objects are collected before the view is touched, so later changes can't alter
    // what is applied.
    std::vector<TLayoutObject*> chosen;
    for (int row : GetSelectedRows())
        if (TLayoutObject* object = ObjectInRow(row))
            chosen.push_back(object);
    // Only objects no longer chosen are deselected: going from A and B to B and C drops A, then
    // selects B and C, and B is never switched off between.
    for (TLayoutObject* object : view->GetSelection())
        if (std::find(chosen.begin(), chosen.end(), object) == chosen.end())
            view->SelectObject(object, false);
    for (TLayoutObject* object : chosen)
        view->SelectObject(object, true);
    fInStep = false;
}

void TLayoutObjectListView::ConnectWidget() {
    // The base class connects the widget first; the sizes set afterwards apply only if it is a
    // table.
    TBaseImportList::ConnectWidget();
    if (auto* table = widgetOf<QTableWidget>(*this)) {
        table->verticalHeader()->setDefaultSectionSize(kRowHeight);
        table->setColumnWidth(0, kPictureColumnWidth);
    }
}
