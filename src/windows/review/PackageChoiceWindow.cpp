/*
 * Asks the operator which package to print and whether it goes through the spooler.
 * askPackageToPrint builds the window, preselects a package, runs the window modally and then
 * reads the selection from it. While it is open, an event from the package list leads to
 * ShowItems, which fills the second list and enables the two print answers. List rows and package
 * numbers are the same numbers, counted from 1, with 0 for no selection.
 */
#include "windows/review/PackageChoiceWindow.h"

#include "windows/framework/Controls.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/FourCharCode.h"
#include "settings/CanvasModel.h"
#include "settings/Packages.h"
#include "settings/PrinterTypes.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr OSType kPackageList = fourCC("pcsl");
constexpr OSType kPackageItems = fourCC("pack");
constexpr OSType kPrintAnswer = fourCC("prnt");
constexpr OSType kSpoolAnswer = fourCC("splr");

// "2 × Portrait 5x7 (Dye-Sub)": the quantity, the canvas and its printer.
std::string itemLine(const tPrintPackageItem& item) {
    tNewCanvasSizesVersion14 canvas;
    getMyCanvas(item.printerType, item.canvasSlot, &canvas);
    Str255 printer;
    GetStringFromPrinterType(item.printerType, printer);
    std::string line = std::to_string(item.quantity) + " \u00d7 " + canvas.name.toUtf8();
    // A printer type without a name leaves out the brackets as well.
    if (const std::string name = printer.toUtf8(); !name.empty())
        line += " (" + name + ")";
    return line;
}

} // namespace

void TPackageChoiceWindow::DoPostCreate() {
    TWindow::DoPostCreate();
    if (auto* list = findSubViewAs<TListView>(*this, kPackageList)) {
        std::vector<std::string> names;
        const short count = GetNumberOfPackages();
        // Names go in by rising package number without gaps, because the selected row is later
        // used as the package number.
        for (short number = 1; number <= count; ++number)
            names.push_back(GetMyPackageName(number).toUtf8());
        list->SetItems(names);
    }
}

short TPackageChoiceWindow::GetChosenPackage() {
    auto* list = findSubViewAs<TListView>(*this, kPackageList);
    return list ? list->GetSelectedRow() : short(0);
}

void TPackageChoiceWindow::ChoosePackage(short package) {
    if (auto* list = findSubViewAs<TListView>(*this, kPackageList))
        list->SelectRow(package);
    // Called here directly, so the items and buttons are right without relying on SelectRow to
    // send an event.
    ShowItems();
}

void TPackageChoiceWindow::ShowItems() {
    auto* items = findSubViewAs<TListView>(*this, kPackageItems);
    if (!items)
        return;
    std::vector<std::string> lines;
    tPrintPackage package;
    // The stored count is held to the array's size: -1 lists nothing, and a count above
    // kMaxPackageItems does not read past the items.
    if (const short number = GetChosenPackage(); number > 0 && GetPackage(number, &package))
        for (short i = 0; i < std::clamp<short>(package.itemCount, 0, kMaxPackageItems); ++i)
            lines.push_back(itemLine(package.items[i]));
    // Also set when empty, which clears the lines of the package chosen before.
    items->SetItems(lines);
    const bool chosen = GetChosenPackage() > 0;
    for (OSType answer : {kPrintAnswer, kSpoolAnswer})
        if (auto* button = findSubViewAs<TControl>(*this, answer))
            button->SetEnabled(chosen);
}

void TPackageChoiceWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<const TView*>(source);
    // Any event from the package list counts as a possible change of selection and is not passed
    // on to TWindow.
    if (view && view->GetIdentifier() == kPackageList) {
        ShowItems();
        return;
    }
    TWindow::DoEvent(eventNumber, source);
}

std::optional<tPackageChoice> askPackageToPrint(short preselected) {
    std::unique_ptr<TWindow> made;
    try {
        made = NewTemplateWindow(kPackageChoiceViewID);
    } catch (const TFailure&) {
        // A window that cannot be built gives the same result as a cancelled one.
        return std::nullopt;
    }
    auto* window = dynamic_cast<TPackageChoiceWindow*>(made.get());
    if (!window)
        return std::nullopt;
    const short count = GetNumberOfPackages();
    // With 4 packages a preselected 9 becomes 1; with no packages the selection is 0 and both
    // print answers are disabled.
    window->ChoosePackage(preselected >= 1 && preselected <= count ? preselected : short(count > 0 ? 1 : 0));
    const OSType answer = PoseModally(*window);
    // `made` still owns the window after the modal run, so its list can be read here.
    const short package = window->GetChosenPackage();
    if ((answer != kPrintAnswer && answer != kSpoolAnswer) || package < 1)
        return std::nullopt;
    return tPackageChoice{package, answer == kSpoolAnswer};
}

void registerPackageChoiceViewClasses() { registerViewClass<TPackageChoiceWindow>("TPackageChoiceWindow"); }
