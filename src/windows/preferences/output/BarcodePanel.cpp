#include "windows/preferences/output/BarcodePanel.h"

#include "windows/framework/ValidatedFields.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/preferences/output/PopupItems.h"
#include "settings/Packages.h"

#include <array>

namespace {

using R = tBarcodeAppPrefs;
constexpr OSType kTextField = fourCC("lcnm");
constexpr OSType kFirstWait = fourCC("val1");
constexpr OSType kSecondWait = fourCC("val2");
constexpr OSType kPrintPackageBox = fourCC("dem1");
constexpr OSType kLandscapePopup = fourCC("chc1");
constexpr OSType kPortraitPopup = fourCC("chc2");
constexpr OSType kNoPackagesNote = fourCC("nopk");
// What the package popups say while the station has no package to offer; the note below them
// says where packages are made, wrapped so that it is read whole.
constexpr const char* kNoPackagesItem = "None yet";

constexpr std::array<tSwitchWord<R>, 12> kSwitches{{
    {fourCC("thre"), &R::threeBarcodeIDs},
    {fourCC("ause"), &R::autoSelect},
    {fourCC("colu"), &R::colu},
    {fourCC("dem2"), &R::studentIDFromDate},
    {fourCC("sant"), &R::sessionRunFlag},
    {fourCC("dem0"), &R::autoPrintCanvas},
    {fourCC("dem1"), &R::autoPrintPackage},
    {fourCC("dem4"), &R::barcodeAppMode},
    {fourCC("dem5"), &R::doDisplayMessageToUser},
    {fourCC("swed"), &R::textIntoPredefined20},
    {fourCC("negq"), &R::negativeQuantityAsList},
    {fourCC("dses"), &R::dses},
}};
constexpr std::array<tPopupWord<R>, 2> kPopups{{
    {kLandscapePopup, &R::landscapePackage},
    {kPortraitPopup, &R::portraitPackage},
}};

} // namespace

std::span<const tSwitchWord<R>> TBarcodeAppPreferences::Switches() const { return kSwitches; }
std::span<const tPopupWord<R>> TBarcodeAppPreferences::Popups() const { return kPopups; }

void TBarcodeAppPreferences::DoPostCreate() {
    std::vector<Str255> packages;
    for (short number = 1; number <= GetNumberOfPackages(); ++number)
        packages.push_back(GetMyPackageName(number));
    // An empty popup would not say why: it names what is missing and where it is made.
    if (packages.empty())
        packages.push_back(Str255::fromUtf8(kNoPackagesItem));
    for (const tPopupWord<R>& entry : kPopups)
        if (TPopup* popup = Popup(entry.control))
            setPopupItems(*popup, packages);
    TSwitchPanel::DoPostCreate();
    if (GetNumberOfPackages() == 0)
        EnablePanelControls({kLandscapePopup, kPortraitPopup, kPrintPackageBox}, false);
    if (auto* note = findSubViewAs<TStaticText>(*this, kNoPackagesNote))
        note->Show(GetNumberOfPackages() == 0);
}

void TBarcodeAppPreferences::SetSettings(const R& record) {
    TSwitchPanel::SetSettings(record);
    if (auto* text = findSubViewAs<TEditText>(*this, kTextField))
        text->SetText(record.text.toUtf8());
    if (auto* wait = findSubViewAs<TFloatText>(*this, kFirstWait))
        wait->SetValue(record.firstCaptureDelay);
    if (auto* wait = findSubViewAs<TFloatText>(*this, kSecondWait))
        wait->SetValue(record.secondCaptureDelay);
}

void TBarcodeAppPreferences::ShownValues(R& record) {
    if (const auto* text = findSubViewAs<TEditText>(*this, kTextField))
        record.text = Str31(Str255::fromUtf8(text->GetText()).text());
    if (const auto* wait = findSubViewAs<TFloatText>(*this, kFirstWait))
        record.firstCaptureDelay = float(wait->GetValue());
    if (const auto* wait = findSubViewAs<TFloatText>(*this, kSecondWait))
        record.secondCaptureDelay = float(wait->GetValue());
}

bool TBarcodeAppPreferences::IsChanged() {
    if (TSwitchPanel::IsChanged())
        return true;
    R shown = fOpening;
    ShownValues(shown);
    return !(shown.text == fOpening.text) || shown.firstCaptureDelay != fOpening.firstCaptureDelay ||
           shown.secondCaptureDelay != fOpening.secondCaptureDelay;
}

void TBarcodeAppPreferences::StoreSettings() {
    TSwitchPanel::StoreSettings();
    ShownValues(Record());
}

void TBarcodeAppPreferences::ViewsEnable(bool enable) {
    TSwitchPanel::ViewsEnable(enable);
    EnablePanelControls({kTextField, kFirstWait, kSecondWait}, enable);
    // Without a package there is nothing to choose, and no package to print for a new image.
    if (GetNumberOfPackages() == 0)
        EnablePanelControls({kLandscapePopup, kPortraitPopup, kPrintPackageBox}, false);
}
