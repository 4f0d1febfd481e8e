/*
 * Edits a printer's canvas slots directly in the canvas tables, with one popup choosing the
 * printer and another the slot. fPrinterTypes turns a printer item into its type, and fCanvas
 * points at the slot whose values the views hold. A popup choice runs in a fixed order:
 * GetSettings writes the views into the old slot, SetupCanvasMenu refills the slot popup, and
 * SetSettings moves fCanvas and shows the new slot. Linking a template and restoring factory
 * values write to the same tables.
 */
#include "windows/preferences/canvas/CanvasPanel.h"

#include "layout/files/TemplateFile.h"
#include "layout/files/TemplatePageLimits.h"
#include "platform/defaults/PropertyListFile.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/FileDialogs.h"
#include "windows/framework/Controls.h"
#include "windows/framework/PopupCommands.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "settings/CanvasSettingsRegistration.h"
#include "settings/FactoryCanvases.h"
#include "settings/FactoryPreferences.h"
#include "settings/PrinterTypes.h"
#include "settings/SettingsKeyTable.h"
#include "settings/SettingsRegistry.h"
#include "windows/preferences/canvas/CanvasPopups.h"
#include "windows/preferences/canvas/CanvasValueViews.h"
#include "utilities/files/FileExistence.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/operator/UserMessages.h"

#include <QLineEdit>

#include <algorithm>
#include <map>

namespace {

constexpr OSType kPrinterPopup = fourCC("prtr");
constexpr OSType kSlotPopup = fourCC("size");
constexpr OSType kNameField = fourCC("name");
constexpr OSType kInUseBox = fourCC("use ");
constexpr OSType kUsePrinterBox = fourCC("usep");
constexpr OSType kLinkButton = fourCC("link");
constexpr OSType kMediaButton = fourCC("spec");
constexpr short kChooseTemplatePrompt = 5;
// Sent by a control that wants the template line shown again.
constexpr EventNumber mRefreshTemplateLine = 16;

// The factory list's canvases and media settings of a printer, into the tables only: the store
// changes when the preferences window is confirmed, never on Cancel.
class CFactoryCanvasesIntoTables final : public MFactoryCanvasSource {
public:
    // The canvases alone decide the answer. The result of taking the media settings is ignored, so
    // a list without them still counts as copied.
    tResult copyPrinterCanvases(SInt16 printerType) override {
        const tPropertyListDictionary* list = factoryPreferences();
        if (!list)
            return tResult::listUnavailable;
        if (!take("OutputCanvases ", printerType))
            return tResult::noCanvasesForType;
        take("mediaPrefs ", printerType);
        return tResult::copied;
    }

private:
    static bool take(std::string_view prefix, SInt16 printerType) {
        const tSettingsKeyInfo* row = findSettingsKeyRow(prefix);
        if (!row)
            return false;
        return takeFactorySetting(settingsKeyText(*row, printerType));
    }
};

// The map is built on first use, so a dialog can be installed from another file's static
// initialization without depending on the order of the two.
std::map<SInt16, tMediaSettingsDialog>& mediaDialogs() {
    static std::map<SInt16, tMediaSettingsDialog> dialogs;
    return dialogs;
}

// Showing and enabling follow different tests: the type decides whether the button is visible, an
// installed dialog whether it works. Type 4 without a dialog shows a dimmed button with the tool
// tip; type 5 shows none.
void showMediaButton(TView* button, SInt16 printerType) {
    showView(button, hasPerCanvasMediaSettings(printerType));
    auto* control = dynamic_cast<TControl*>(button);
    if (!control)
        return;
    const bool offered = mediaDialogs().contains(printerType);
    control->SetEnabled(offered);
    if (QWidget* widget = widgetOf(*control))
        widget->setToolTip(offered ? QString()
                                   : QStringLiteral("The media settings of this printer are not available in this "
                                                    "version."));
}

// A separator slot must stay choosable here so that its name can be edited, hence readable text
// instead of a real separator line.
std::string slotItemText(const tNewCanvasSizesVersion14& slot) {
    return isSeparatorCanvasName(slot.name) ? kSeparatorSlotText : slot.name.toUtf8();
}

} // namespace

void installMediaSettingsDialog(SInt16 printerType, tMediaSettingsDialog dialog) {
    // A second dialog for the same type replaces the first.
    mediaDialogs()[printerType] = std::move(dialog);
}

// Both ranges include their ends and leave a gap: 33 answers true, 34 and 35 false, 36 and 44
// true, 45 false. A type not covered here gets no media button.
bool hasPerCanvasMediaSettings(SInt16 printerType) {
    switch (printerType) {
    case 4:
    case 9:
    case 11:
    case 15:
    case 16:
        return true;
    default:
        return (printerType >= 21 && printerType <= 33) || (printerType >= 36 && printerType <= 44);
    }
}

// The order matters: SetupCanvasMenu needs fPrinterTypes, and SetSettings reads the chosen items
// of both popups, so the lists are filled and the items set before it runs.
void TCanvasPrefs::DoPostCreate() {
    TPreferencesView::DoPostCreate();
    auto* printers = findSubViewAs<TPopup>(*this, kPrinterPopup);
    auto* slotPopup = findSubViewAs<TPopup>(*this, kSlotPopup);
    if (!printers || !slotPopup)
        return;
    MenuRef offered = offeredPrinterMenu();
    std::vector<std::string> items;
    fPrinterTypes.clear();
    for (SInt16 item = 1; item <= CountMenuItems(offered); ++item) {
        const SInt16 type = GetPrinterTypeFromMenu(Str255(offered->item(item).fText));
        if (!hasCanvasTable(type) || type == kNoPrinterChosen)
            continue;
        // Both lists grow together, so popup item n has its type at index n - 1. Popup numbers can
        // differ from menu numbers: when menu item 2 is skipped, menu item 3 becomes popup item 2.
        items.push_back(Str255(offered->item(item).fText).toUtf8());
        fPrinterTypes.push_back(type);
    }
    setPopupItems(*printers, items);
    if (fPrinterTypes.empty())
        return;

    if (!hasCanvasTable(getMyPrinterType()) || getMyPrinterType() == kNoPrinterChosen)
        setMyPrinterType(kFirstPrinterType);
    const auto current = std::find(fPrinterTypes.begin(), fPrinterTypes.end(), getMyPrinterType());
    // A current type that the popup does not list falls back to item 1; one found at index 2 gives
    // item 3.
    fLastPrinterItem = current == fPrinterTypes.end() ? 1 : SInt16(current - fPrinterTypes.begin() + 1);
    printers->SetChosenItem(fLastPrinterItem);
    SetupCanvasMenu(fLastPrinterItem);

    // The current canvas by where it lies, not by its name, which another slot may share.
    SInt16 slot = 1;
    // SetupCanvasMenu has just set fPrinterType. A current canvas outside that printer's table
    // leaves slot 1; one at table + 4 gives slot 5.
    const tNewCanvasSizesVersion14* table = canvasTableOf(fPrinterType);
    if (const tNewCanvasSizesVersion14* canvas = getCurrentCanvas();
        table && canvas >= table && canvas < table + kCanvasSlotCount)
        slot = SInt16(canvas - table + 1);
    slotPopup->SetChosenItem(slot);
    SetSettings();

    // Qt sends textEdited for the operator's typing but not for text set by code, so showing
    // another slot does not run NameTyped. With the line edit as context, the connection ends when
    // that widget is destroyed.
    if (auto* name = findSubViewAs<TEditText>(*this, kNameField))
        if (auto* edit = widgetOf<QLineEdit>(*name))
            QObject::connect(edit, &QLineEdit::textEdited, edit, forView(this, [](TCanvasPrefs& panel) {
                                 if (auto* field = findSubViewAs<TEditText>(panel, kNameField))
                                     panel.NameTyped(field->GetText());
                             }));
}

// An item out of range or a type without a table returns before fPrinterType changes, so the panel
// stays on the printer it had.
void TCanvasPrefs::SetupCanvasMenu(SInt16 printerItem) {
    auto* slotPopup = findSubViewAs<TPopup>(*this, kSlotPopup);
    if (!slotPopup || !findSubViewAs<TPopup>(*this, kPrinterPopup) || printerItem < 1 ||
        printerItem > SInt16(fPrinterTypes.size()))
        return;
    // Read before the refill replaces the items and set again at the end, so restoring factory
    // canvases stays on the same slot. An empty popup or one without a choice counts as slot 1.
    const SInt16 kept = slotPopup->CountItems() > 0 ? std::max<SInt16>(slotPopup->GetChosenItem(), 1) : 1;
    const SInt16 type = fPrinterTypes[size_t(printerItem - 1)];
    const tNewCanvasSizesVersion14* table = canvasTableOf(type);
    if (!table)
        return;
    fPrinterType = type;
    std::vector<std::string> items;
    for (int slot = 0; slot < kCanvasSlotCount; ++slot)
        items.push_back(slotItemText(table[slot]));
    setPopupItems(*slotPopup, items);
    // A printer counts as changed as soon as its slots are listed here, whether or not one is
    // edited.
    setCanvasChanged(type, 1);
    slotPopup->SetChosenItem(std::clamp<SInt16>(kept, 1, kCanvasSlotCount));
}

// Takes the printer and slot from the popups, so both must be filled and set first. When either
// item is out of range, fCanvas and the views keep the former slot.
void TCanvasPrefs::SetSettings() {
    auto* printers = findSubViewAs<TPopup>(*this, kPrinterPopup);
    auto* slotPopup = findSubViewAs<TPopup>(*this, kSlotPopup);
    if (!printers || !slotPopup)
        return;
    const SInt16 printerItem = printers->GetChosenItem();
    if (printerItem < 1 || printerItem > SInt16(fPrinterTypes.size()))
        return;
    const SInt16 type = fPrinterTypes[size_t(printerItem - 1)];
    tNewCanvasSizesVersion14* table = canvasTableOf(type);
    const SInt16 slot = slotPopup->GetChosenItem();
    if (!table || slot < 1 || slot > kCanvasSlotCount)
        return;
    // Points into the table itself, not at a copy: whatever is written through fCanvas is in the
    // table at once. Item 1 is table[0].
    fCanvas = &table[slot - 1];
    if (auto* name = findSubViewAs<TEditText>(*this, kNameField))
        name->SetText(fCanvas->name.toUtf8());
    if (auto* inUse = findSubViewAs<TCheckBox>(*this, kInUseBox))
        inUse->SetOn(fCanvas->inUse != 0);
    // This flag belongs to the whole printer, not to the slot. fPrinterType equals `type` here
    // because the callers run SetupCanvasMenu for the same printer item first.
    if (auto* usePrinter = findSubViewAs<TCheckBox>(*this, kUsePrinterBox))
        usePrinter->SetOn(getUsePrinter(fPrinterType) != 0);
    showCanvasPrintValues(*this, *fCanvas);
    showMediaButton(FindSubView(kMediaButton), type);
    // A local copy, since showTemplateLine takes a reference it may change; the slot's stored
    // reference stays as it is.
    FSSpec templateFile = canvasTemplateSpec(*fCanvas);
    showTemplateLine(*this, templateFile);
}

// Writes through fCanvas and does not ask the popup: during a popup event the popup already names
// the new slot while the views still hold the old one's values. The template is not taken here,
// because LinkTemplate stores it directly.
void TCanvasPrefs::GetSettings() {
    if (!fCanvas)
        return;
    if (auto* name = findSubViewAs<TEditText>(*this, kNameField))
        fCanvas->name = Str31::fromUtf8(name->GetText());
    if (auto* inUse = findSubViewAs<TCheckBox>(*this, kInUseBox))
        fCanvas->inUse = inUse->IsOn() ? 1 : 0;
    takeCanvasPrintValues(*this, *fCanvas);
}

// Uses fPrinterType, not the popup's item, for the same reason as GetSettings: after a printer
// choice the box still shows the former printer's flag. The type is 0 until SetupCanvasMenu has
// accepted a printer.
void TCanvasPrefs::TakeUseFlag() {
    if (auto* usePrinter = findSubViewAs<TCheckBox>(*this, kUsePrinterBox); usePrinter && fPrinterType != 0)
        setUsePrinter(fPrinterType, usePrinter->IsOn() ? 1 : 0);
}

// Renames only the popup item; the slot's own name follows at the next GetSettings.
void TCanvasPrefs::NameTyped(const std::string& text) {
    auto* slotPopup = findSubViewAs<TPopup>(*this, kSlotPopup);
    if (slotPopup && slotPopup->GetChosenItem() >= 1)
        setPopupItemText(*slotPopup, slotPopup->GetChosenItem(), text);
}

void TCanvasPrefs::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    TPreferencesView::DoEvent(eventNumber, source);
    auto* view = dynamic_cast<TView*>(source);
    const OSType from = view ? view->GetIdentifier() : 0;
    if (eventNumber == mPopupHit) {
        auto* printers = findSubViewAs<TPopup>(*this, kPrinterPopup);
        const auto* popup = dynamic_cast<TPopup*>(source);
        // Choosing the same printer again stops here, or the slot would jump back to 1. A hit on
        // another popup, such as the image source, goes on: the values are stored and shown again,
        // which also switches the views that depend on the source.
        if (!printers || !popup || (from == kPrinterPopup && popup->GetChosenItem() == fLastPrinterItem))
            return;
        // The slot shown so far keeps what the views show, then the chosen one is shown.
        TakeUseFlag();
        // Moving the slot popup now does not redirect GetSettings, which still writes to the old
        // slot through fCanvas. SetupCanvasMenu then keeps item 1 for the new printer.
        if (from == kPrinterPopup) {
            if (auto* slotPopup = findSubViewAs<TPopup>(*this, kSlotPopup))
                slotPopup->SetChosenItem(1);
            fLastPrinterItem = popup->GetChosenItem();
        }
        GetSettings();
        SetupCanvasMenu(printers->GetChosenItem());
        SetSettings();
    } else if (from == kLinkButton && eventNumber == mButtonHit) {
        LinkTemplate();
    } else if (from == kMediaButton && eventNumber == mButtonHit) {
        const auto dialog = mediaDialogs().find(fPrinterType);
        auto* slotPopup = findSubViewAs<TPopup>(*this, kSlotPopup);
        if (dialog != mediaDialogs().end() && slotPopup)
            dialog->second(fPrinterType, slotPopup->GetChosenItem());
    } else if (eventNumber == mRefreshTemplateLine && fCanvas) {
        FSSpec templateFile = canvasTemplateSpec(*fCanvas);
        showTemplateLine(*this, templateFile);
    }
}

// Chooses, checks and only then stores. A cancelled dialog, a path that gives no file spec and a
// refused page all return before setCanvasTemplateSpec, leaving the slot unchanged.
void TCanvasPrefs::LinkTemplate() {
    if (!fCanvas)
        return;
    tOpenFileRequest request;
    request.title = "Link a Template";
    request.prompt = fileDialogPrompt(kChooseTemplatePrompt);
    std::filesystem::path templates;
    if (pathForFolder(gTemplateFSSpec.vRefNum, gTemplateFSSpec.parID, &templates) == noErr)
        request.startFolder = templates;
    request.fileTypes = {kTemplateFileType};
    const tFileDialogAnswer answer = chooseFileToOpen(request);
    FSSpec chosen;
    if (!answer || myMakeFSSpecFromPath(*answer, &chosen) != noErr)
        return;
    // A page the canvas could never print is refused here, at the resolution the panel shows,
    // and the canvas keeps its template.
    tNewCanvasSizesVersion14 shown = *fCanvas;
    // The resolution on screen may not be in the slot yet, so the views are read into a copy; a
    // refusal then leaves no half-taken values behind.
    takeCanvasPrintValues(*this, shown);
    if (refuseTemplatePage(chosen, shown.resolution))
        return;
    setCanvasTemplateSpec(*fCanvas, chosen);
    if (auto* name = findSubViewAs<TEditText>(*this, kNameField)) {
        name->SetText(chosen.name.toUtf8());
        name->SelectAll();
    }
    // Text set by code does not count as typing, so the popup item has to be renamed explicitly.
    NameTyped(chosen.name.toUtf8());
    FSSpec inTemplates = chosen;
    // The lookup works on a copy, so anything it changes stays out of the slot. Only a template it
    // finds ticks the in-use box, and the slot's flag follows at the next GetSettings.
    if (!IsExistingTemplateFile(&inTemplates))
        DisplayFailureMessage("Not a valid File");
    else if (auto* inUse = findSubViewAs<TCheckBox>(*this, kInUseBox))
        inUse->SetOn(true);
    showTemplateLine(*this, inTemplates);
}

// GetSettings must not run here: the views still hold the old values and would overwrite the
// factory ones just put into the table. SetupCanvasMenu keeps the chosen slot, and SetSettings
// shows its new contents.
void TCanvasPrefs::SetFactorySettings() {
    auto* printers = findSubViewAs<TPopup>(*this, kPrinterPopup);
    if (!printers || printers->GetChosenItem() < 1 || printers->GetChosenItem() > SInt16(fPrinterTypes.size()))
        return;
    CFactoryCanvasesIntoTables source;
    resetPrinterCanvasesToFactory(fPrinterTypes[size_t(printers->GetChosenItem() - 1)], source);
    SetupCanvasMenu(printers->GetChosenItem());
    SetSettings();
}

void TCanvasPrefs::ViewsEnable(bool enable) {
    TPreferencesView::ViewsEnable(enable);
    // The printer and slot popups are not in this list, nor is the media button, whose state
    // showMediaButton sets for each printer.
    EnablePanelControls({kNameField, kInUseBox, kUsePrinterBox, kMirrorView, kGreysView, kResolutionView,
                         kImageSourceView, kPageView, kWrapAroundView, kMinimumMarkedView, kLinkButton, kSepiaView,
                         kOldTimeView},
                        enable);
}

void TCanvasPrefs::StoreSettings() {
    // While a review runs, its print toolbar holds the current canvas: the slot stays as at the
    // last popup choice.
    if (!gReviewWindowOpenQuery.get()())
        GetSettings();
    // Stored even while a review is open, as the flag belongs to the printer and not to the canvas
    // the review holds.
    TakeUseFlag();
}
