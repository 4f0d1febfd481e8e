/*
 * Ties the preview settings record to its panel through tables of identifiers and record members,
 * and keeps dependent controls in step with the ones that rule them. SetSettings fills the panel
 * through the base class and then runs the three Follow methods; an event runs the one that
 * belongs to its control. The colour, crop and drop-page buttons work on the record itself, not on
 * a copy.
 */
#include "windows/preferences/output/PreviewWindowPanel.h"

#include "windows/framework/ColorPicker.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/preferences/output/CropMarkWindow.h"
#include "windows/preferences/output/PopupWords.h"

#include <array>

namespace {

using R = tPreviewPrefStruct;
constexpr OSType kModePopup = fourCC("mode");
constexpr OSType kPrintModePopup = fourCC("ptmd");
constexpr OSType kFileNamesBox = fourCC("shfl");
constexpr OSType kExtensionsBox = fourCC("hiex");
constexpr OSType kRemoveBox = fourCC("rmfl");
constexpr OSType kAskRemoveBox = fourCC("prom");
constexpr OSType kCropButton = fourCC("setc");
constexpr OSType kColorButton = fourCC("clor");
constexpr OSType kDropPageButton = fourCC("drdr");
constexpr short kDropPageMode = 3;
constexpr short kPackagesByHand = 2;

// Popups of a switch: item 2 is on, item 1 off, another item leaves the word.
short flagItem(SInt16 word) { return word != 0 ? 2 : 1; }
// Any nonzero word shows as item 2 and comes back as 1, so 5 turns into 1 when converted both
// ways; item 0 hands back the old word.
SInt16 flagOfItem(short item, SInt16 old) { return item == 1 ? 0 : item == 2 ? 1 : old; }
// Days from 2: item n keeps n + 1 days.
short daysItem(SInt16 word) { return short(word - 1); }
// Undoes daysItem: a word of 7 shows item 6, and item 6 gives 7 again.
SInt16 daysOfItem(short item, SInt16) { return SInt16(item + 1); }

constexpr std::array<tSwitchWord<R>, 15> kSwitches{{
    {fourCC("lowr"), &R::useSetPrintResolution},
    {fourCC("hrzi"), &R::zoomToFullResolution},
    {fourCC("kios"), &R::kioskMode},
    {fourCC("pwwi"), &R::thumbnailsInPreviewWindow},
    {fourCC("warn"), &R::warnPackageButtons},
    {fourCC("wabd"), &R::noDeleteAllQuestion, true},
    {fourCC("load"), &R::noShowNewImage, true},
    {fourCC("sone"), &R::zoomAfterSelecting},
    {fourCC("gteo"), &R::keepThumbnailPage, true},
    {fourCC("matc"), &R::matchOrientation},
    {fourCC("desi"), &R::deleteOldSittingFolders},
    {kFileNamesBox, &R::showFileNames},
    {kExtensionsBox, &R::hideFileExtensions},
    {kRemoveBox, &R::removeImagesFirst},
    {kAskRemoveBox, &R::askBeforeRemoving},
}};
constexpr std::array<tNumberWord<R>, 1> kNumbers{{{fourCC("prdp"), &R::systemPrintResolution}}};
// The last four entries name two functions, word to item and item to word, because their words are
// not item numbers: a matchRotation of 1, for example, shows as item 2.
constexpr std::array<tPopupWord<R>, 11> kPopups{{
    {kModePopup, &R::previewMode},
    {kPrintModePopup, &R::printMode},
    {fourCC("popU"), &R::printToolbarKind},
    {fourCC("thsi"), &R::thumbnailSize},
    {fourCC("staf"), &R::startSittingChoice},
    {fourCC("crwh"), &R::printCropPosition},
    {fourCC("prim"), &R::previewImagesChoice},
    {fourCC("memo"), &R::memoOption, flagItem, flagOfItem},
    {fourCC("goto"), &R::scrollToNewest, flagItem, flagOfItem},
    {fourCC("rota"), &R::matchRotation, rotationItem, rotationOfItem},
    {fourCC("days"), &R::daysToDeleteSittingFolders, daysItem, daysOfItem},
}};

} // namespace

std::span<const tSwitchWord<R>> TPreviewWindowPrefs::Switches() const { return kSwitches; }
std::span<const tNumberWord<R>> TPreviewWindowPrefs::Numbers() const { return kNumbers; }
std::span<const tPopupWord<R>> TPreviewWindowPrefs::Popups() const { return kPopups; }

void TPreviewWindowPrefs::SetSettings(const tPreviewPrefStruct& record) {
    TSwitchPanel::SetSettings(record);
    // The Follow methods read the controls, so they must run after the base call has shown the
    // record in them.
    FollowMode();
    FollowFileNames();
    FollowRemoval();
}

void TPreviewWindowPrefs::SetFactorySettings() {
    // The factory values are used only when the copy from the default file answers false. Either
    // way SetSettings then shows the record again, which also brings the dependent controls in
    // step.
    if (!CopyFromDefaultPrefFile())
        setMyPreviewPrefToFactoryDefaults(&Record());
    SetSettings(Record());
}

// Packages chosen by hand make no sense on the drag-and-drop page.
void TPreviewWindowPrefs::FollowMode() {
    const TPopup* mode = Popup(kModePopup);
    TPopup* printMode = Popup(kPrintModePopup);
    if (!mode || !printMode)
        return;
    const bool dropPage = mode->GetChosenItem() == kDropPageMode;
    // The choice moves to item 1 before item 2 is disabled, or the popup would go on showing an
    // item that is disabled. Leaving the drop page enables item 2 again but does not bring the old
    // choice back.
    if (dropPage && printMode->GetChosenItem() == kPackagesByHand)
        printMode->SetChosenItem(1);
    printMode->SetItemEnabled(kPackagesByHand, !dropPage);
}

void TPreviewWindowPrefs::FollowFileNames() {
    const TCheckBox* names = Box(kFileNamesBox);
    if (TCheckBox* extensions = Box(kExtensionsBox); names && extensions)
        extensions->Show(names->IsOn());
}

void TPreviewWindowPrefs::FollowRemoval() {
    const TCheckBox* remove = Box(kRemoveBox);
    TCheckBox* ask = Box(kAskRemoveBox);
    if (!remove || !ask)
        return;
    // The question is cleared, not just disabled, so turning removal off and on again leaves it
    // off.
    if (!remove->IsOn())
        ask->SetOn(false);
    ask->SetEnabled(remove->IsOn() && !IsLocked());
}

void TPreviewWindowPrefs::ChangeCropping() {
    std::unique_ptr<TWindow> window = NewCropMarkWindow(Record());
    // The window has to outlive the modal pose, because the answer is read from it afterwards.
    const OSType dismisser = PoseModally(*window);
    takeCropMarkAnswer(*window, dismisser, Record());
}

void TPreviewWindowPrefs::GotoDragAndDropSettings() {
    std::unique_ptr<TWindow> window = NewDropPageSettingsWindow(Record());
    const OSType dismisser = PoseModally(*window);
    takeDropPageSettingsAnswer(*window, dismisser, Record());
}

void TPreviewWindowPrefs::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    TSwitchPanel::DoEvent(eventNumber, source);
    const auto* view = dynamic_cast<TView*>(source);
    if (!view)
        return;
    switch (view->GetIdentifier()) {
    case kModePopup:
        FollowMode();
        break;
    case kFileNamesBox:
        FollowFileNames();
        break;
    case kRemoveBox:
        FollowRemoval();
        break;
    case kColorButton:
        pickColor(Record().cropMarkColor);
        break;
    case kCropButton:
        ChangeCropping();
        break;
    case kDropPageButton:
        GotoDragAndDropSettings();
        break;
    default:
        break;
    }
}

void TPreviewWindowPrefs::ViewsEnable(bool enable) {
    TSwitchPanel::ViewsEnable(enable);
    EnablePanelControls({kCropButton, kColorButton, kDropPageButton}, enable);
    // This comes after the base call so that the rule for the question box has the last word:
    // enabling the panel must not enable it while removal is off.
    if (enable)
        FollowRemoval();
}
