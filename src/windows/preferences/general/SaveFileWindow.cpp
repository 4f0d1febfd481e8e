/*
 * Edits the save-file entry of one page in a modal window. The entry is copied into the controls,
 * the window is posed, and the controls are read back after OK, so the entry stays as it was while
 * the window is open. Two popups also decide which parts of the window are visible; this is worked
 * out after filling and again when either popup sends an event. Controls are found by identifier,
 * and one that is absent leaves its field alone.
 */
#include "windows/preferences/general/SaveFileWindow.h"

#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/SaveFileSettings.h"
#include "preferences/printers/PrintToFileSettings.h"

#include <QWidget>

namespace {

constexpr OSType kFileType = fourCC("frmt");
constexpr OSType kExtension = fourCC("exte");
constexpr OSType kFilePart = fourCC("vw02");
constexpr OSType kNameSource = fourCC("nmtp");
constexpr OSType kBaseNamePart = fourCC("view");
constexpr OSType kBaseName = fourCC("bsnm");
constexpr OSType kForceOrientation = fourCC("foor");
constexpr OSType kOrientation = fourCC("clus");
constexpr OSType kLandscape = fourCC("land");
constexpr OSType kPortrait = fourCC("port");
constexpr OSType kRotation = fourCC("rota");
constexpr SInt16 kNoFile = 1;

void showPart(TView& window, OSType identifier, bool shown) {
    // Hiding a Qt widget hides its children too, so one call covers all controls inside the part.
    if (TView* part = window.FindSubView(identifier))
        if (QWidget* widget = widgetOf(*part))
            widget->setVisible(shown);
}

} // namespace

void TCDWritePrefWindow::ShowEntry(const tSaveFilePref& entry) {
    if (auto* box = findSubViewAs<TCheckBox>(*this, kForceOrientation))
        box->SetOn(entry.forceOrientation != 0);
    if (auto* source = findSubViewAs<TPopup>(*this, kNameSource))
        source->SetChosenItem(entry.nameSource);
    // Any value but 1 shows as portrait and is stored as 2, so an entry holding 0 comes back as 2
    // after OK.
    if (auto* orientation = findSubViewAs<TCluster>(*this, kOrientation))
        orientation->SetChosen(entry.wantedOrientation == 1 ? kLandscape : kPortrait);
    // The popup lists the rotations in the opposite order to the stored values: 2 is item 1,
    // anything else item 2. StoreEntry must mirror this, turning item 1 into 2 and item 2 into 1.
    if (auto* rotation = findSubViewAs<TPopup>(*this, kRotation))
        rotation->SetChosenItem(entry.rotation == 2 ? 1 : 2);
    if (auto* type = findSubViewAs<TPopup>(*this, kFileType))
        type->SetChosenItem(entry.fileType);
    if (auto* name = findSubViewAs<TEditText>(*this, kBaseName))
        name->SetText(entry.baseName.toUtf8());
    // The stored extension is shown, not the one proposed for the type, so an extension typed
    // earlier comes back.
    if (auto* extension = findSubViewAs<TEditText>(*this, kExtension))
        extension->SetText(entry.extension.toUtf8());
    // Both calls read the popups and not the entry, so they must come after the popups are set.
    FollowFileType();
    FollowNameSource();
}

void TCDWritePrefWindow::StoreEntry(tSaveFilePref& entry) {
    if (const auto* box = findSubViewAs<TCheckBox>(*this, kForceOrientation))
        entry.forceOrientation = box->IsOn() ? 1 : 0;
    if (const auto* source = findSubViewAs<TPopup>(*this, kNameSource))
        entry.nameSource = source->GetChosenItem();
    if (const auto* landscape = findSubViewAs<TRadio>(*this, kLandscape))
        entry.wantedOrientation = landscape->IsOn() ? 1 : 2;
    if (const auto* rotation = findSubViewAs<TPopup>(*this, kRotation))
        entry.rotation = rotation->GetChosenItem() == 1 ? 2 : 1;
    if (const auto* type = findSubViewAs<TPopup>(*this, kFileType))
        entry.fileType = type->GetChosenItem();
    // The strings take what fits: 31 characters.
    if (const auto* name = findSubViewAs<TEditText>(*this, kBaseName))
        entry.baseName = Str31::fromUtf8(name->GetText());
    if (const auto* extension = findSubViewAs<TEditText>(*this, kExtension))
        entry.extension = Str31::fromUtf8(extension->GetText());
}

void TCDWritePrefWindow::FollowFileType() {
    // Without the popup the file part stays visible, while FollowNameSource hides its part when
    // its popup is missing.
    const auto* type = findSubViewAs<TPopup>(*this, kFileType);
    showPart(*this, kFilePart, !type || type->GetChosenItem() != kNoFile);
}

void TCDWritePrefWindow::FollowNameSource() {
    const auto* source = findSubViewAs<TPopup>(*this, kNameSource);
    showPart(*this, kBaseNamePart, source && source->GetChosenItem() == kSaveNameFromBaseName);
}

void TCDWritePrefWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<TView*>(source);
    const OSType identifier = view ? view->GetIdentifier() : 0;
    if (identifier == kFileType) {
        const auto* type = findSubViewAs<TPopup>(*this, kFileType);
        // A newly chosen type replaces whatever the extension field holds, including text typed by
        // hand.
        if (auto* extension = findSubViewAs<TEditText>(*this, kExtension); type && extension)
            extension->SetText(getExtensionFromFileType(type->GetChosenItem()).toUtf8());
        FollowFileType();
    } else if (identifier == kNameSource) {
        FollowNameSource();
    }
    TWindow::DoEvent(eventNumber, source);
}

bool goToSaveFilePrefSettingsWindow(tSaveFilePref* entry) {
    if (!entry)
        return false;
    std::unique_ptr<TWindow> made = NewTemplateWindow(kSaveFileWindowViewID);
    // The window stays owned by `made`; this pointer is borrowed and ends with the function.
    auto* window = dynamic_cast<TCDWritePrefWindow*>(made.get());
    if (!window)
        return false;
    window->ShowEntry(*entry);
    // Any ending other than OK counts as cancelled.
    if (PoseModally(*window) != kOKIdentifier)
        return false;
    window->StoreEntry(*entry);
    return true;
}
