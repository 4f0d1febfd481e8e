/*
 * Poses two option windows for the input record, one for the hot folder and one for a search
 * order, and lets the operator choose the camera application. The run functions show the record,
 * pose the window and store the controls back after OK. The application is the exception: its name
 * enters the record as soon as it is chosen, while its alias file waits as a held choice.
 * CHeldChoices in runHotFolderOptions spans the posing, so that OK or Cancel settles both
 * together.
 */
#include "windows/preferences/input/HotFolderOptionsWindow.h"

#include "platform/files/FileSpecs.h"
#include "platform/framework/FileDialogs.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/InputSettings.h"
#include "windows/preferences/input/PanelWidgets.h"
#include "sittings/CompanionAliases.h"
#include "utilities/aliases/AliasFiles.h"
#include "utilities/aliases/HeldChoices.h"

#include <array>

namespace {

using R = tInputPrefs;

constexpr OSType kApplicationButton = fourCC("chap");
constexpr OSType kApplicationName = fourCC("app ");
constexpr OSType kCameraName = fourCC("cnam");
constexpr OSType kDelayField = fourCC("dlay");
constexpr OSType kSearchCluster = fourCC("camo");
constexpr OSType kStartWithFirstKind = fourCC("dcsc");
constexpr OSType kStartWithSecondKind = fourCC("proc");
constexpr SInt16 kSearchFromKind5 = 5;
constexpr SInt16 kSearchFromKind4 = 4;

// The window names the application with its first twenty characters (the panel with 31).
constexpr size_t kWindowApplicationNameLength = 20;
constexpr double kLongestDelay = 99.99;

constexpr std::array<tSwitchWord<R>, 5> kSwitches{{
    {fourCC("frnt"), &R::cameraAppToFront},
    {fourCC("alca"), &R::launchCameraApp},
    {fourCC("strt"), &R::clearHotFolderAtStart},
    {fourCC("rtrn"), &R::clearHotFolderOnReturn},
    {fourCC("drng"), &R::trimPendingHotFolderFiles},
}};

} // namespace

// Follows the application's alias file to its target and gives the folder around it. An empty path
// comes back if any step fails, so the caller needs no error handling to use it as a start folder.
std::filesystem::path rememberedCameraApplicationFolder() {
    const std::optional<std::filesystem::path> alias = companionAliasFile(gCameraAppFSSpec);
    FSSpec target;
    std::filesystem::path application;
    if (!alias || resolveAliasFile(*alias, &target) != noErr || pathFromFSSpec(&target, &application) != noErr)
        return {};
    return application.parent_path();
}

// Returns false with the record untouched when the dialog is dismissed. Otherwise the held choice
// keeps a reference to `record`, which must therefore outlive it, and the full path of the
// program, so cutting the name does not affect the alias.
bool chooseCameraApplication(tInputPrefs& record, size_t nameLength, const std::filesystem::path& startFolder) {
    tOpenFileRequest request;
    request.prompt = fileDialogPrompt(kChooseCameraAppPrompt);
    request.kind = FileDialogKind::application;
    request.startFolder = startFolder;
    const tFileDialogAnswer chosen = chooseFileToOpen(request);
    if (!chosen)
        return false;
    const Str31 name = Str31::fromUtf8(chosen->filename().string());
    // The alias file is written by the OK of the window around the choice; dropped, the record
    // gets its name back.
    takeChoice({.key = "camera application",
                .store = [program = *chosen] { (void)rememberCompanionProgram(program, kCameraAppAliasKind); },
                .putBack = [&record, old = record.cameraAppName] { record.cameraAppName = old; }});
    // Must follow takeChoice, which copies the old name for putting back. With a length of 20,
    // "Digital Capture Utility" is kept as "Digital Capture Util".
    record.cameraAppName = Str31(name.text().substr(0, nameLength));
    return true;
}

// The tests run from left to right, so the dialog opens only for a hit on the application button,
// and the label changes only when something was chosen.
void THotFolderOptionsWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<TView*>(source);
    if (view && view->GetIdentifier() == kApplicationButton && eventNumber == mButtonHit &&
        chooseCameraApplication(*getMyInputPrefs(), kWindowApplicationNameLength, rememberedCameraApplicationFolder()))
        if (auto* name = findSubViewAs<TStaticText>(*this, kApplicationName))
            name->SetText(getMyInputPrefs()->cameraAppName.toUtf8());
    TWindow::DoEvent(eventNumber, source);
}

// False means that the window could not be made or was not confirmed. Controls missing from the
// window are skipped, and their members keep their values.
bool runHotFolderOptions(tInputPrefs& record) {
    std::unique_ptr<TWindow> window = NewTemplateWindow(kHotFolderOptionsViewID);
    if (!window)
        return false;
    showSwitches<R>(*window, kSwitches, record);
    if (auto* name = findSubViewAs<TEditText>(*window, kCameraName))
        name->SetText(record.cameraName.toUtf8());
    if (auto* application = findSubViewAs<TStaticText>(*window, kApplicationName))
        application->SetText(record.cameraAppName.toUtf8());
    auto* delay = findSubViewAs<TFloatText>(*window, kDelayField);
    if (delay) {
        // The limits and the format agree: 0.00 to 99.99 with two decimals.
        delay->SetMin(0.0);
        delay->SetMax(kLongestDelay);
        delay->SetFormat("#0.00");
        delay->SetValue(record.settleDelay);
    }
    // The application chosen in it is the window's until its OK.
    CHeldChoices choices;
    // Leaving here without Confirm drops an application chosen in the window, and the record gets
    // its old name back.
    if (PoseModally(*window) != kOKIdentifier)
        return false;
    choices.Confirm();
    // The application name is not among the values stored here, because DoEvent has already put it
    // into the record.
    storeSwitches<R>(*window, kSwitches, record);
    if (const auto* name = findSubViewAs<TEditText>(*window, kCameraName))
        record.cameraName = Str31::fromUtf8(name->GetText());
    if (delay)
        record.settleDelay = float(delay->GetValue());
    return true;
}

// Also false when the window lacks the cluster, since there would be nothing to choose.
bool runKodakOptions(tInputPrefs& record) {
    std::unique_ptr<TWindow> window = NewTemplateWindow(kKodakOptionsViewID);
    auto* order = window ? findSubViewAs<TCluster>(*window, kSearchCluster) : nullptr;
    if (!order)
        return false;
    // Any stored value but 5 shows the second radio, so a record holding 0 comes out as 4 after a
    // plain OK.
    order->SetChosen(record.kodakSearchOrder == kSearchFromKind5 ? kStartWithFirstKind : kStartWithSecondKind);
    if (PoseModally(*window) != kOKIdentifier)
        return false;
    record.kodakSearchOrder = order->GetChosen() == kStartWithFirstKind ? kSearchFromKind5 : kSearchFromKind4;
    return true;
}
