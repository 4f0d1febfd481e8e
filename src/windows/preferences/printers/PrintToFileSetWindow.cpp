/*
 * Edits one print-to-file set entry in a modal window and writes it back only on OK.
 * goToPrint2FileItemPrefSettingsWindow has the window made and filled by ShowEntry, poses it, and
 * then lets TakeEntry read the controls. While it is open, DoEvent keeps the naming boxes, the
 * subfolder box and the naming options in step. The callbacks installed per printer type are the
 * way in from the canvas panel's slots.
 */
#include "windows/preferences/printers/PrintToFileSetWindow.h"

#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/ResultCodes.h"
#include "preferences/printers/PrintToFileSets.h"
#include "windows/preferences/canvas/CanvasPanel.h"

#include <QWidget>

#include <array>

namespace {

constexpr OSType kFolderPopup = fourCC("type");
constexpr OSType kSubfolderBox = fourCC("sasu");
constexpr OSType kNamingABox = fourCC("cust");
constexpr OSType kNamingBBox = fourCC("cst2");
constexpr OSType kNamingAOptions = fourCC("cus1");

using I = tPrint2FileItem;
struct tEntryBox {
    OSType box;
    SInt16 I::*word;
};
// ShowEntry and TakeEntry both loop over this table, so a box listed here is shown and stored by
// the same pairing.
constexpr std::array<tEntryBox, 4> kBoxes{{
    {fourCC("alph"), &I::keepAlpha},
    {kSubfolderBox, &I::saveIntoSubfolder},
    {kNamingABox, &I::subfolderNamingA},
    {kNamingBBox, &I::subfolderNamingB},
}};

void setBox(TView& window, OSType identifier, bool on) {
    if (auto* box = findSubViewAs<TCheckBox>(window, identifier))
        box->SetOn(on);
}

// A missing box reads as off, so TakeEntry looks for the box first and leaves the entry's word
// alone when there is none.
bool boxIsOn(TView& window, OSType identifier) {
    const auto* box = findSubViewAs<TCheckBox>(window, identifier);
    return box && box->IsOn();
}

} // namespace

void TPrintToFileSettingsWindow::DimNamingOptions(bool dimmed) {
    if (TView* options = FindSubView(kNamingAOptions))
        if (QWidget* widget = widgetOf(*options))
            widget->setEnabled(!dimmed);
}

void TPrintToFileSettingsWindow::ShowEntry(const tPrint2FileItem& entry) {
    if (auto* folder = findSubViewAs<TPopup>(*this, kFolderPopup))
        folder->SetChosenItem(entry.outputFolderSet);
    for (const tEntryBox& item : kBoxes)
        setBox(*this, item.box, entry.*item.word != 0);
    // This has to follow the loop, which sets the subfolder box from its own word. An entry with
    // subfolderNamingA 1 and saveIntoSubfolder 0 opens with both boxes on, and OK then stores 1
    // for both.
    const bool namingA = entry.subfolderNamingA != 0;
    if (namingA)
        setBox(*this, kSubfolderBox, true);
    DimNamingOptions(!namingA);
}

void TPrintToFileSettingsWindow::TakeEntry(tPrint2FileItem& entry) {
    // An item of 0 or less is no choice, and the entry keeps its folder set.
    if (auto* folder = findSubViewAs<TPopup>(*this, kFolderPopup); folder && folder->GetChosenItem() > 0)
        entry.outputFolderSet = folder->GetChosenItem();
    for (const tEntryBox& item : kBoxes)
        if (findSubViewAs<TCheckBox>(*this, item.box))
            entry.*item.word = boxIsOn(*this, item.box) ? 1 : 0;
}

// Events of the two naming boxes end here and do not reach TWindow. Turning a naming on clears the
// other; turning one off leaves the subfolder box as it is.
void TPrintToFileSettingsWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<TView*>(source);
    const OSType identifier = view ? view->GetIdentifier() : 0;
    if (identifier == kNamingBBox) {
        if (boxIsOn(*this, kNamingBBox)) {
            setBox(*this, kSubfolderBox, true);
            setBox(*this, kNamingABox, false);
            DimNamingOptions(true);
        }
        return;
    }
    if (identifier == kNamingABox) {
        const bool on = boxIsOn(*this, kNamingABox);
        if (on) {
            setBox(*this, kSubfolderBox, true);
            setBox(*this, kNamingBBox, false);
        }
        DimNamingOptions(!on);
        return;
    }
    TWindow::DoEvent(eventNumber, source);
}

std::unique_ptr<TPrintToFileSettingsWindow> NewPrintToFileSettingsWindow(const tPrint2FileItem& entry) {
    std::unique_ptr<TWindow> made = NewTemplateWindow(kPrintToFileSetWindowViewID);
    auto* window = dynamic_cast<TPrintToFileSettingsWindow*>(made.get());
    if (!window)
        Failure(resNotFound, 0);
    // Ownership moves only after the cast has succeeded; until then `made` still destroys the
    // window if Failure leaves the function.
    made.release();
    std::unique_ptr<TPrintToFileSettingsWindow> result(window);
    result->ShowEntry(entry);
    return result;
}

bool goToPrint2FileItemPrefSettingsWindow(tPrint2FileItem* entry) {
    if (!entry)
        return false;
    std::unique_ptr<TPrintToFileSettingsWindow> window;
    try {
        window = NewPrintToFileSettingsWindow(*entry);
    } catch (const TFailure&) {
        return false;
    }
    if (PoseModally(*window) != kOKIdentifier)
        return false;
    window->TakeEntry(*entry);
    return true;
}

void installPrintToFileSetDialogs() {
    for (SInt16 type = kFirstPrintToFileSetPrinterType; type <= kLastPrintToFileSetPrinterType; ++type)
        installMediaSettingsDialog(type, [](SInt16 printerType, SInt16 slot) {
            tPrint2FileSetPref* set = getMyPrint2FileSetPref(printerType);
            // Slots index the entries directly from 1, so 0 and 41 are both turned away.
            if (set && slot >= 1 && slot <= 40)
                goToPrint2FileItemPrefSettingsWindow(&set->entries[slot]);
        });
}
