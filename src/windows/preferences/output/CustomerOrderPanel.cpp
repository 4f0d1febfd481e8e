/*
 * Shows the customer-order record, reads it back and lets the operator pick the summary graphic.
 * The base class handles the two switches through kSwitches; the two amounts are handled here,
 * SetSettings filling the fields and ShownAmounts reading them for both IsChanged and
 * StoreSettings. The amounts reach Record() in StoreSettings, while a chosen graphic goes to it at
 * once from SelectOverlayFile.
 */
#include "windows/preferences/output/CustomerOrderPanel.h"

#include "layout/graphics/GraphicsFolder.h"
#include "platform/files/DirectoryIds.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/FileDialogs.h"
#include "windows/framework/ValidatedFields.h"
#include "platform/toolbox/FourCharCode.h"
#include "utilities/aliases/HeldChoices.h"
#include "utilities/operator/UserMessages.h"

#include <array>

namespace {

using R = tCustomerOrderPref;
constexpr OSType kTaxField = fourCC("stax");
constexpr OSType kShippingField = fourCC("shah");
constexpr OSType kChooseButton = fourCC("chng");
constexpr short kGraphicPrompt = 32;
constexpr std::array<tSwitchWord<R>, 2> kSwitches{{
    {fourCC("shem"), &R::showImagesWithoutOrders},
    {fourCC("auto"), &R::autoMarkOrderedImages},
}};

// Empty when the volume and folder ids of gOverlayFilesFSSpec give no path; SelectOverlayFile then
// still opens the dialog but refuses the file.
std::optional<std::filesystem::path> graphicsFolderPath() {
    std::filesystem::path folder;
    if (pathForFolder(gOverlayFilesFSSpec.vRefNum, gOverlayFilesFSSpec.parID, &folder) != noErr)
        return std::nullopt;
    return folder;
}

} // namespace

std::span<const tSwitchWord<R>> TCustomerOrderPrefs::Switches() const { return kSwitches; }

void TCustomerOrderPrefs::SetSettings(const R& record) {
    TSwitchPanel::SetSettings(record);
    if (auto* file = findSubViewAs<TStaticText>(*this, fourCC("file")))
        file->SetText(Record().orderSummaryGraphic.name.toUtf8());
    if (auto* tax = findSubViewAs<TFloatText>(*this, kTaxField))
        tax->SetValue(record.salesTaxPercent);
    if (auto* shipping = findSubViewAs<TFloatText>(*this, kShippingField))
        shipping->SetValue(record.shippingAndHandling);
}

// A field that is not found leaves its amount in the record as passed in, so IsChanged, which
// passes a copy of fOpening, sees no change there.
void TCustomerOrderPrefs::ShownAmounts(R& record) {
    if (const auto* tax = findSubViewAs<TFloatText>(*this, kTaxField))
        record.salesTaxPercent = float(tax->GetValue());
    if (const auto* shipping = findSubViewAs<TFloatText>(*this, kShippingField))
        record.shippingAndHandling = float(shipping->GetValue());
}

bool TCustomerOrderPrefs::IsChanged() {
    if (TSwitchPanel::IsChanged())
        return true;
    R shown = fOpening;
    ShownAmounts(shown);
    return shown.salesTaxPercent != fOpening.salesTaxPercent ||
           shown.shippingAndHandling != fOpening.shippingAndHandling;
}

void TCustomerOrderPrefs::StoreSettings() {
    TSwitchPanel::StoreSettings();
    ShownAmounts(Record());
}

// Only a graphic of a category folder can be printed: its folder's folder must be the graphics folder.
bool TCustomerOrderPrefs::SelectOverlayFile() {
    const std::optional<std::filesystem::path> graphics = graphicsFolderPath();
    tOpenFileRequest request;
    request.prompt = fileDialogPrompt(kGraphicPrompt);
    request.startFolder = graphics.value_or(std::filesystem::path());
    const tFileDialogAnswer chosen = chooseFileToOpen(request);
    if (!chosen)
        return false;
    std::error_code error;
    // For a graphics folder G, G/Seasonal/tree passes because two steps up is G; G/tree and
    // G/Seasonal/Old/tree are refused. The error_code overload returns false instead of throwing
    // when a path cannot be examined, which also refuses the file.
    if (!graphics || !std::filesystem::equivalent(chosen->parent_path().parent_path(), *graphics, error)) {
        DisplayFailureMessage("Please choose a graphic from a category of the graphics folder.");
        return false;
    }
    // The file specification is made before anything is stored, so a failure here leaves the
    // record and the shown name as they were.
    FSSpec file;
    if (myMakeFSSpecFromPath(*chosen, &file) != noErr)
        return false;
    takeRecordChoice("order summary graphic", Record().orderSummaryGraphic, file);
    if (auto* name = findSubViewAs<TStaticText>(*this, fourCC("file")))
        name->SetText(file.name.toUtf8());
    return true;
}

void TCustomerOrderPrefs::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    if (const auto* view = dynamic_cast<TView*>(source); view && view->GetIdentifier() == kChooseButton)
        SelectOverlayFile();
    TSwitchPanel::DoEvent(eventNumber, source);
}

void TCustomerOrderPrefs::ViewsEnable(bool enable) {
    TSwitchPanel::ViewsEnable(enable);
    // The amount fields are not in kSwitches, so they are opened and closed here.
    EnablePanelControls({kTaxField, kShippingField}, enable);
}
