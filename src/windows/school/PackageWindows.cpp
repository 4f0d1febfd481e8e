/*
 * Lets the operator keep the stored packages and edit the items in one of them. TPackageWindow
 * acts on the row selected in its list and, for a new or existing package, poses a
 * TPackageEditWindow through editPackage, which writes only after OK. The editor holds its own
 * tPrintPackage: item changes go into it at once and the grid is shown again from it, while name,
 * price and UPC stay in their fields until EditedPackage gathers them. The list holds no names of
 * its own but reads them from the store, so it must be reloaded when the number of packages
 * changes.
 */
#include "windows/school/PackageWindows.h"

#include "platform/framework/Alerts.h"
#include "platform/framework/KeyEvents.h"
#include "windows/framework/Controls.h"
#include "windows/framework/EnableControls.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "windows/printing/NumberEntryWindow.h"
#include "school/PackageEditing.h"
#include "settings/CanvasModel.h"
#include "settings/PackagesExchange.h"
#include "settings/PrinterTypes.h"
#include "utilities/operator/UserMessages.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QStandardItemModel>

#include <algorithm>
#include <cmath>

namespace {

constexpr OSType kList = fourCC("pack");
constexpr OSType kNew = fourCC("nwpc");
constexpr OSType kEdit = fourCC("edpc");
constexpr OSType kDelete = fourCC("dlpc");
constexpr OSType kImport = fourCC("load");
constexpr OSType kExport = fourCC("save");
constexpr OSType kName = fourCC("name");
constexpr OSType kPrice = fourCC("pric");
constexpr OSType kUPC = fourCC("upcc");
constexpr OSType kPrinter = fourCC("prtr");
constexpr OSType kCanvas = fourCC("size");
constexpr OSType kAddItem = fourCC("addi");
constexpr OSType kRemoveItems = fourCC("deli");
constexpr OSType kQuantity = fourCC("qnty");
constexpr short kItemsFullList = 4112;
constexpr short kItemsFullEntry = 1;
constexpr short kMostOfAnItem = 999;
constexpr const char* kSeparatorItem = "\u2022 ---  Line Separator  --- \u2022";
constexpr const char* kNoTemplate = "This canvas does not have a valid template file associated with it\u2026";

// A source that is null or no view gives 0, which matches none of the identifiers above, so the
// event falls to the default case and on to TWindow.
OSType identifierOf(TEventHandler* source) {
    const auto* view = dynamic_cast<const TView*>(source);
    return view ? view->GetIdentifier() : 0;
}

void enable(TWindow& window, OSType identifier, bool on) {
    if (auto* control = findSubViewAs<TControl>(window, identifier))
        control->SetEnabled(on);
}

std::string printerName(SInt16 printerType) {
    Str255 name;
    GetStringFromPrinterType(printerType, name);
    return name.toUtf8();
}

// A slot that getMyCanvas does not find gives an empty name, so the item's grid cell is blank and
// its row stays.
std::string canvasName(SInt16 printerType, SInt16 slot) {
    tNewCanvasSizesVersion14 canvas;
    return getMyCanvas(printerType, slot, &canvas) ? canvas.name.toUtf8() : std::string();
}

} // namespace

// --- TPackageListView ---

void TPackageListView::DoPostCreate() {
    TTextListView::DoPostCreate();
    Reload();
}

// Read from the store on each call, so a renamed package shows after RefreshCells without
// rebuilding the rows.
std::string TPackageListView::GetItemText(short item) const { return GetMyPackageName(item).toUtf8(); }

void TPackageListView::Reload() {
    DelAllRows();
    // When the package file cannot be specified the list stays empty.
    if (SpecifyPackageFile())
        InsRowLast(GetNumberOfPackages(), 22);
    RefreshCells();
}

// --- TPackageItemGridView ---

void TPackageItemGridView::DoPostCreate() {
    TGridView::DoPostCreate();
    DelAllRows();
    // The columns and their titles are set up only when the grid has none yet.
    if (GetNumberOfColumns() == 0) {
        InsColLast(1, 180);
        InsColLast(1, 240);
        InsColLast(1, 70);
        SetColumnTitles({"Printer", "Canvas", "Quantity"});
        SetColumnFlushRight(3, true);
    }
}

std::string TPackageItemGridView::GetText(short row, short column) const {
    // The stored itemCount is held to 0 to kMaxPackageItems before it bounds an index, so a count
    // out of range cannot lead past the items array. Rows count from 1 and items from 0.
    if (row < 1 || row > std::clamp<short>(fPackage.itemCount, 0, kMaxPackageItems))
        return {};
    const tPrintPackageItem& item = fPackage.items[row - 1];
    switch (column) {
    case 1:
        return printerName(item.printerType);
    case 2:
        return canvasName(item.printerType, item.canvasSlot);
    case 3:
        return std::to_string(item.quantity);
    default:
        return {};
    }
}

// Keeps a copy of the package, which GetText reads, and then adds or removes only the difference
// in rows: going from 5 items to 3 deletes 2 rows from row 4 on, and going from 3 to 5 appends 2.
// The selection is lost, so a caller that wants it must set it again.
void TPackageItemGridView::ShowPackage(const tPrintPackage& package) {
    fPackage = package;
    const short rows = std::clamp<short>(package.itemCount, 0, kMaxPackageItems);
    if (GetNumberOfRows() > rows)
        DelRowAt(short(rows + 1), short(GetNumberOfRows() - rows));
    else if (GetNumberOfRows() < rows)
        InsRowLast(short(rows - GetNumberOfRows()), 22);
    ClearSelection();
    RefreshCells();
}

// --- TPackageEditWindow ---

void TPackageEditWindow::DoPostCreate() {
    TWindow::DoPostCreate();
    fPrinterTypes.clear();
    // A printer type is offered only when it has a canvas table and a name. The popup is filled
    // from fPrinterTypes in the same order, so item k is fPrinterTypes[k - 1]; ChoosePrinterType
    // and ChosenPrinterType both depend on that.
    for (SInt16 type = kFirstPrinterType; type <= kLastPrinterType; ++type)
        if (hasCanvasTable(type) && !printerName(type).empty())
            fPrinterTypes.push_back(type);
    auto* printer = findSubViewAs<TPopup>(*this, kPrinter);
    if (auto* combo = printer ? widgetOf<QComboBox>(*printer) : nullptr) {
        // Clearing and refilling a combo box changes its current index; the blocker keeps those
        // signals from going out as if the operator had chosen something.
        const QSignalBlocker quiet(combo);
        combo->clear();
        for (SInt16 type : fPrinterTypes)
            combo->addItem(QString::fromStdString(printerName(type)));
    }
    SInt16 current = getMyPrinterType();
    if (current <= 0 || current > kLastPrinterType)
        current = 1;
    ChoosePrinterType(current);
    ShowItemSelection(false);
}

void TPackageEditWindow::ShowItemSelection(bool selected) {
    enable(*this, kRemoveItems, selected);
    enable(*this, kQuantity, selected);
}

void TPackageEditWindow::ChoosePrinterType(SInt16 printerType) {
    auto* printer = findSubViewAs<TPopup>(*this, kPrinter);
    if (!printer || fPrinterTypes.empty())
        return;
    const auto found = std::find(fPrinterTypes.begin(), fPrinterTypes.end(), printerType);
    // With types 1, 3 and 5 in the list, type 3 is found at index 1 and becomes item 2; a type not
    // in the list falls back to item 1. The choice must come before SetupCanvasMenu, which reads
    // the printer type back from the popup.
    printer->SetChosenItem(short(found == fPrinterTypes.end() ? 1 : found - fPrinterTypes.begin() + 1));
    SetupCanvasMenu();
}

// Gives 0 when no item is chosen or the item lies outside fPrinterTypes.
SInt16 TPackageEditWindow::ChosenPrinterType() const {
    auto* printer = findSubViewAs<TPopup>(*const_cast<TPackageEditWindow*>(this), kPrinter);
    const short item = printer ? printer->GetChosenItem() : short(0);
    return item >= 1 && size_t(item) <= fPrinterTypes.size() ? fPrinterTypes[size_t(item - 1)] : SInt16(0);
}

void TPackageEditWindow::SetupCanvasMenu() {
    auto* canvas = findSubViewAs<TPopup>(*this, kCanvas);
    auto* combo = canvas ? widgetOf<QComboBox>(*canvas) : nullptr;
    const tNewCanvasSizesVersion14* table = canvasTableOf(ChosenPrinterType());
    if (!combo || !table)
        return;
    // The chosen position outlives the refill: it is raised to at least 1 here and held to the
    // item count at the end. It is a position and not a canvas, so the same slot can name
    // something else for another printer.
    const short kept = std::max<short>(1, canvas->GetChosenItem());
    {
        const QSignalBlocker quiet(combo);
        combo->clear();
        // Item k is slot k, so a separator stays an item; it cannot be chosen.
        for (short slot = 1; slot <= kCanvasSlotCount; ++slot) {
            const std::string name = table[slot - 1].name.toUtf8();
            // A canvas name that begins with '-' marks a separator.
            const bool separator = !name.empty() && name.front() == '-';
            combo->addItem(QString::fromStdString(separator ? kSeparatorItem : name));
            if (separator)
                if (auto* model = qobject_cast<QStandardItemModel*>(combo->model()))
                    model->item(slot - 1)->setEnabled(false);
        }
    }
    canvas->SetChosenItem(std::min<short>(kept, canvas->CountItems()));
}

void TPackageEditWindow::SetPackageNumber(short number, bool isNew) {
    fNumber = number;
    fNew = isNew;
    // A new package starts from newPackageRecord; a stored one is read into an empty record and
    // gets applyCDDefaults only when the read succeeded.
    fPackage = isNew ? newPackageRecord(number) : tPrintPackage{};
    if (!isNew && GetPackage(number, &fPackage))
        applyCDDefaults(fPackage);
    SetTitle(isNew ? "New Package" : "Edit Package " + std::to_string(number));
    if (auto* name = findSubViewAs<TEditText>(*this, kName)) {
        name->SetText(fPackage.name.toUtf8());
        name->SelectAll();
    }
    // The amount goes through whole cents, so the field shows an exact number of them: 1999 cents
    // becomes 19.99.
    if (auto* price = findSubViewAs<TFloatText>(*this, kPrice))
        price->SetValue(double(centsFromAmount(fPackage.price)) / 100.0);
    if (auto* upc = findSubViewAs<TEditText>(*this, kUPC))
        upc->SetText(fPackage.upc.toUtf8().substr(0, kLongestUPC));
    ShowItems();
}

void TPackageEditWindow::ShowItems() {
    if (auto* grid = findSubViewAs<TPackageItemGridView>(*this, kList))
        grid->ShowPackage(fPackage);
    ShowItemSelection(false);
}

// Starts from fPackage, which already has the item changes, and lays the three fields over it. A
// field the window lacks leaves the value as it was, and fPackage itself is not changed.
tPrintPackage TPackageEditWindow::EditedPackage() const {
    tPrintPackage package = fPackage;
    auto& self = *const_cast<TPackageEditWindow*>(this);
    if (auto* name = findSubViewAs<TEditText>(self, kName))
        package.name = Str31::fromUtf8(name->GetText());
    // Rounded and not cut off, because 19.99 * 100.0 comes out just under 1999 in a double and
    // would otherwise lose a cent.
    if (auto* price = findSubViewAs<TFloatText>(self, kPrice))
        setPackagePrice(package, tCents(std::llround(price->GetValue() * 100.0)));
    if (auto* upc = findSubViewAs<TEditText>(self, kUPC))
        setPackageUPC(package, upc->GetText());
    return package;
}

bool TPackageEditWindow::WritePackage() {
    tPrintPackage package = EditedPackage();
    if (writePackage(&package, fNumber, fNew))
        return true;
    DisplayFailureMessage(("Package " + std::to_string(fNumber) + " could not be saved.").c_str());
    return false;
}

// Only a successful addition shows the items again; after a refusal the grid and its selection
// stay as they were.
void TPackageEditWindow::AddItemToPackage() {
    auto* canvas = findSubViewAs<TPopup>(*this, kCanvas);
    switch (addPackageItem(fPackage, ChosenPrinterType(), canvas ? canvas->GetChosenItem() : short(0))) {
    case ItemAddition::full:
        DisplayFailureMessage(kItemsFullList, kItemsFullEntry);
        return;
    case ItemAddition::noTemplate:
        DisplayFailureMessage(kNoTemplate);
        return;
    case ItemAddition::added:
        ShowItems();
        return;
    }
}

void TPackageEditWindow::RemoveSelectedItems() {
    auto* grid = findSubViewAs<TPackageItemGridView>(*this, kList);
    if (!grid)
        return;
    // The selection is made of cells, so a row can turn up more than once; the set leaves each row
    // in once. The rows are gathered before the removal because ShowItems clears the selection.
    std::set<short> rows;
    for (const tGridCell& cell : grid->SelectedCells())
        rows.insert(cell.row);
    removePackageItems(fPackage, rows);
    ShowItems();
}

void TPackageEditWindow::ChangeQuantity(short row) {
    // Row 0, which comes from an empty selection, ends here.
    if (row < 1 || row > std::clamp<short>(fPackage.itemCount, 0, kMaxPackageItems))
        return;
    tPrintPackageItem& item = fPackage.items[row - 1];
    // The question starts within its own limits, so a stored 0 is offered as 1. If it returns
    // false, the item keeps its stored quantity, not the clamped one.
    SInt32 quantity = std::clamp<SInt32>(item.quantity, 1, kMostOfAnItem);
    if (!askNumberInWindow("Prints of " + canvasName(item.printerType, item.canvasSlot) + ":", quantity, 1,
                           kMostOfAnItem))
        return;
    item.quantity = SInt16(quantity);
    if (auto* grid = findSubViewAs<TPackageItemGridView>(*this, kList)) {
        grid->ShowPackage(fPackage);
        // ShowPackage has cleared the selection, so the row is selected again and its buttons
        // enabled, ready for another change to the same item.
        grid->SelectCell({row, 1});
        ShowItemSelection(true);
    }
}

void TPackageEditWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    auto* grid = findSubViewAs<TPackageItemGridView>(*this, kList);
    switch (identifierOf(source)) {
    case kPrinter:
        SetupCanvasMenu();
        // The canvas starts again at slot 1, since SetupCanvasMenu would keep the position chosen
        // for the previous printer.
        if (auto* canvas = findSubViewAs<TPopup>(*this, kCanvas))
            canvas->SetChosenItem(1);
        return;
    case kAddItem:
        AddItemToPackage();
        return;
    case kRemoveItems:
        RemoveSelectedItems();
        return;
    case kQuantity:
        ChangeQuantity(grid ? grid->FirstSelectedCell().row : short(0));
        return;
    case kList: {
        const tGridCell cell = grid ? grid->FirstSelectedCell() : tGridCell{};
        if (eventNumber == mGridDoubleClick) {
            ChangeQuantity(cell.row);
            return;
        }
        ShowItemSelection(bool(cell));
        // The chosen printer and canvas follow the item, ready to add another like it.
        if (cell && cell.row <= fPackage.itemCount) {
            const tPrintPackageItem& item = fPackage.items[cell.row - 1];
            // The printer comes first, because choosing it refills the canvas menu; a slot set
            // earlier would be chosen among the old printer's canvases.
            ChoosePrinterType(item.printerType);
            if (auto* canvas = findSubViewAs<TPopup>(*this, kCanvas))
                canvas->SetChosenItem(item.canvasSlot);
        }
        return;
    }
    default:
        TWindow::DoEvent(eventNumber, source);
    }
}

// --- TPackageWindow ---

void TPackageWindow::DoPostCreate() {
    TWindow::DoPostCreate();
    ShowSelection();
}

short TPackageWindow::SelectedPackage() const {
    auto* list = findSubViewAs<TPackageListView>(*const_cast<TPackageWindow*>(this), kList);
    return list ? list->GetSelectedItem() : short(0);
}

void TPackageWindow::ShowSelection() {
    const bool chosen = SelectedPackage() > 0;
    enable(*this, kEdit, chosen);
    enable(*this, kDelete, chosen);
}

namespace {

// Poses the editor on package n; true when it was left with OK and the package written.
bool editPackage(short number, bool isNew) {
    std::unique_ptr<TWindow> made = NewTemplateWindowOrNull(kPackageEditViewID);
    auto* editor = dynamic_cast<TPackageEditWindow*>(made.get());
    if (!editor)
        return false;
    editor->SetPackageNumber(number, isNew);
    // The && keeps a cancelled editor from writing. A refused write also gives false, after
    // WritePackage has told the operator, so callers leave the list alone in both cases.
    return PoseModally(*editor) == kOKIdentifier && editor->WritePackage();
}

} // namespace

// The new package goes after the last one: with 12 stored it is number 13. The list must be
// reloaded before SelectItem, as row 13 does not exist until then.
void TPackageWindow::OpenNewPackageWindow() {
    const short number = short(GetNumberOfPackages() + 1);
    if (!editPackage(number, true))
        return;
    if (auto* list = findSubViewAs<TPackageListView>(*this, kList)) {
        list->Reload();
        list->SelectItem(number);
    }
    ShowSelection();
}

void TPackageWindow::OpenEditPackageWindow() {
    const short number = SelectedPackage();
    if (number < 1 || !editPackage(number, false))
        return;
    // Editing leaves the number of packages as it was, so drawing the cells again is enough to
    // show a changed name.
    if (auto* list = findSubViewAs<TPackageListView>(*this, kList))
        list->RefreshCells();
}

void TPackageWindow::DeleteSelectedPackage() {
    const short number = SelectedPackage();
    if (number < 1)
        return;
    // The name fills ^0 in the alert, so it is read while the package still exists.
    const Str255 name = GetMyPackageName(number);
    ParamText(name, nullptr, nullptr, nullptr);
    SysBeep(1);
    // Only item 2 deletes; any other answer leaves the store as it is.
    if (Alert(kDeletePackageAlert) != 2)
        return;
    if (deletePackageKeepingNumbers(number) == PackageDeletion::failed)
        DisplayFailureMessage(("Package " + std::to_string(number) + " could not be deleted.").c_str());
    // Runs after the deletion because it measures against the number of packages now stored. The
    // list is reloaded even after a failure, so it shows what the store holds.
    KeepPreselectionWithin();
    if (auto* list = findSubViewAs<TPackageListView>(*this, kList)) {
        list->Reload();
        list->ClearSelection();
    }
    ShowSelection();
}

void TPackageWindow::KeepPreselectionWithin() {
    // A reference into the preview preferences, so the assignment below changes them directly.
    SInt16& preselected = getMyPreviewPrefs()->currentPackage;
    preselected = preselectedPackageWithin(preselected, GetNumberOfPackages());
}

void TPackageWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    switch (identifierOf(source)) {
    case kList:
        if (eventNumber == mGridDoubleClick)
            OpenEditPackageWindow();
        ShowSelection();
        return;
    case kNew:
        OpenNewPackageWindow();
        return;
    case kEdit:
        OpenEditPackageWindow();
        return;
    case kDelete:
        DeleteSelectedPackage();
        return;
    case kImport:
        if (LoadFromNewPackagesPreferencesFile())
            if (auto* list = findSubViewAs<TPackageListView>(*this, kList))
                list->Reload();
        // An import can leave fewer packages than before, so the preselected one is checked
        // against the new count.
        KeepPreselectionWithin();
        ShowSelection();
        return;
    case kExport:
        (void)SaveToNewPackagePreferencesFile();
        return;
    default:
        TWindow::DoEvent(eventNumber, source);
    }
}
