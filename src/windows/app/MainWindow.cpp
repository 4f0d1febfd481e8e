/*
 * Turns presses, popup choices, keys and dropped files into actions of the station. Buttons and
 * popup items are each described by a tMainAction, which UpdateControls reads to enable the
 * controls and DoEvent reads again to act, so both follow the same rule. An action either posts a
 * command through the application or runs a function at once. Nothing about availability is
 * stored: it is worked out anew from the menu set-up, the preferences and the current input
 * handler each time it is asked for.
 */
#include "windows/app/MainWindow.h"

#include "app/CommandDispatch.h"
#include "app/ReviewEntries.h"
#include "app/UtilityLaunchers.h"
#include "windows/app/AboutBox.h"
#include "windows/app/CustomerStartScreen.h"
#include "windows/app/UtilitiesWindow.h"
#include "platform/framework/Application.h"
#include "platform/framework/CommandEnabling.h"
#include "platform/framework/KeyEvents.h"
#include "platform/framework/PostedCommands.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/resources/AppResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/PreviewImageSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "windows/shared/OptionKey.h"
#include "sittings/SittingStart.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/operator/UserMessages.h"
#include "utilities/program/PlatformHooks.h"

#include <vector>

namespace {

constexpr OSType kVersionText = fourCC("vers");
constexpr OSType kStatusText = fourCC("sste");
constexpr OSType kAboutLogo = fourCC("abou");
constexpr OSType kAbout = fourCC("bout");
constexpr OSType kQuit = fourCC("quit");
constexpr OSType kReviewImages = fourCC("prim");
constexpr OSType kOpenImages = fourCC("drdr");
constexpr OSType kStartSitting = fourCC("stsi");
constexpr OSType kUtilities = fourCC("util");
constexpr OSType kSetup = fourCC("setu");
constexpr OSType kReviewPopup = fourCC("pop1");
constexpr OSType kSittingPopup = fourCC("pop2");
constexpr OSType kToolsPopup = fourCC("pop3");

constexpr EventNumber kAboutLogoEvent = 20;
constexpr short kInputNamesList = 4003;
constexpr short kMainTextsList = 4005;
constexpr short kInputStatusEntry = 21;
constexpr SInt16 kCardSittingKind = 2;

std::string listEntry(short listID, short index) {
    Str255 text;
    GetIndString(text, listID, index);
    return pascalToUtf8(text);
}

// Without an application the command is silently dropped. The command object is created here and
// handed to PostCommand; nothing in this function deletes it.
void post(long command) {
    if (gApplication)
        gApplication->PostCommand(new TPostMenuCommand(command, 0));
}

short inputType() { return getMyInputPrefs()->inputType; }

// What a control or popup item does: a command posted to run after the press, or an action run
// at once. The ways into review and the batches act on the current input handler's list, so
// without one they are off.
struct tMainAction {
    // Zero means no command. An action with neither a command nor a function is how buttonAction
    // says that an identifier is not one of its buttons.
    long command = 0;
    void (*run)(TMainWindow&) = nullptr;
    bool needsInputHandler = false;
};

tMainAction posts(long command) { return {command, nullptr, false}; }
tMainAction runs(void (*run)(TMainWindow&)) { return {0, run, false}; }
// The flag only affects actions with a function: for a posted command isAvailable asks the menu
// set-up and never looks at the input handler.
tMainAction reviews(void (*run)(TMainWindow&)) { return {0, run, true}; }

// A command is available when the application's menu set-up enables it.
bool isAvailable(const tMainAction& action) {
    if (action.command != 0)
        return IsCommandEnabled(action.command);
    return action.run != nullptr && (!action.needsInputHandler || getCurrentInputHandler() != nullptr);
}

// The three helpers above fill in either the command or the function, so only one of the two
// branches acts for an action made by them.
void perform(TMainWindow& window, const tMainAction& action) {
    if (action.command != 0)
        post(action.command);
    if (action.run)
        action.run(window);
}

void startCardSitting(TMainWindow&) {
    switch (inputType()) {
    case kInputTypeKodakCard: {
        // The camera's card sitting runs with the card sitting kind; the setting is kept.
        SInt16& kind = getMyStartSittingPrefs()->startKind;
        const SInt16 saved = kind;
        kind = kCardSittingKind;
        startSittingAndPoll([] { return StartNewDirectConnectWithCard(); });
        kind = saved;
        break;
    }
    case kInputTypeKodakTethered:
        DisplayFailureMessage("Please enable USE CARD in Kodak camera settings\xC9");
        break;
    default:
        post(cNewCardSitting);
        break;
    }
}

// Holding Option passes true, which makes this the same call as reviewChosenFolder.
void reviewChosenImages(TMainWindow&) { (void)DoNewPreviewImages(optionKeyHeld()); }
void reviewChosenFolder(TMainWindow&) { (void)DoNewPreviewImages(true); }
void reviewWithoutImages(TMainWindow&) { (void)EnterPreviewWindowWithoutImages(); }
void reviewWithoutImagesAtFolder(TMainWindow&) { (void)EnterPreviewWindowWithoutImagesWithSettingDirectory(); }
void printAllOrders(TMainWindow&) { PrintAllOrders(); }

// 'drdr' acts as the preview-images setting says; any value it does not know posts the command
// that chooses images, which reads the Option key when it runs.
tMainAction openImagesAction() {
    switch (getMyPreviewImagePrefs()->previewImagesAction) {
    case 1:
        return reviews([](TMainWindow& window) {
            reviewChosenImages(window);
            flushStickyFingers();
        });
    case 2:
        return reviews(reviewChosenFolder);
    case 3:
        return reviews([](TMainWindow&) { openCustomerStartScreen(); });
    case 4:
        return reviews(reviewWithoutImages);
    case 5:
        return reviews(reviewWithoutImagesAtFolder);
    case 6:
        return reviews(printAllOrders);
    default:
        return posts(cChooseFolder);
    }
}

// Both the enabling and the press go through here, so a new button needs its case here and its
// identifier in the list in UpdateControls; without the latter its enabled state is never set.
tMainAction buttonAction(OSType identifier) {
    switch (identifier) {
    case kAbout:
        return runs([](TMainWindow&) { showAboutBox(); });
    case kQuit:
        return posts(cQuit);
    case kReviewImages:
        return reviews([](TMainWindow& window) {
            SysBeep(1);
            reviewChosenImages(window);
        });
    case kOpenImages:
        return openImagesAction();
    case kStartSitting:
        return runs([](TMainWindow& window) { window.doStartSittingSwitch(); });
    case kUtilities:
    case kSetup:
        return runs([](TMainWindow&) { GoToUtilitiesWindow(); });
    default:
        return {};
    }
}

// The popups' items; their numbers begin at 3 (1 is the popup's title, 2 a separator).
struct tPopupItem {
    OSType popup;
    short item;
    tMainAction action;
};

const std::vector<tPopupItem>& popupItems() {
    // Built on the first call and not changed afterwards, so the pointers popupItem returns stay
    // valid. Item 10 of the review popup and items 7, 10 and 11 of the tools popup have no row:
    // UpdateControls leaves their state alone, and choosing one does nothing.
    static const std::vector<tPopupItem> items = {
        {kReviewPopup, 3, reviews([](TMainWindow&) { (void)DoNewPreviewImages(false); })},
        {kReviewPopup, 4, reviews(reviewChosenFolder)},
        {kReviewPopup, 5, reviews([](TMainWindow&) { DoPreviewImagesWithBaseName(); })},
        {kReviewPopup, 6, reviews(reviewWithoutImages)},
        {kReviewPopup, 7, reviews(reviewWithoutImagesAtFolder)},
        {kReviewPopup, 8, reviews(printAllOrders)},
        {kReviewPopup, 9, reviews([](TMainWindow&) { CreateCustomerInfoFiles(); })},
        {kReviewPopup, 11, reviews([](TMainWindow&) { PrintCanvasForAllFilesInFolder(); })},
        {kSittingPopup, 3, runs([](TMainWindow& window) { window.doStartSittingSwitch(); })},
        {kSittingPopup, 4, runs(startCardSitting)},
        {kToolsPopup, 3, runs([](TMainWindow&) { GoToNodeWindow(); })},
        {kToolsPopup, 4, runs([](TMainWindow&) { GoToTemplateWindow(); })},
        {kToolsPopup, 5, runs([](TMainWindow&) { GoToSetupPackageWindow(); })},
        {kToolsPopup, 6, runs([](TMainWindow&) { GoToImportWindow(); })},
        {kToolsPopup, 8, runs([](TMainWindow&) { GoToFormatCardWindow(); })},
        {kToolsPopup, 9, runs([](TMainWindow&) { GoToDeleteSittingFolderWindow(); })},
        {kToolsPopup, 12, runs([](TMainWindow&) { GoToInternetUploadWindow(); })},
        {kToolsPopup, 13, runs([](TMainWindow&) { GoToCompileLogFile(); })},
    };
    return items;
}

const tPopupItem* popupItem(OSType popup, short item) {
    for (const tPopupItem& entry : popupItems())
        if (entry.popup == popup && entry.item == item)
            return &entry;
    return nullptr;
}

} // namespace

// Works from its arguments alone, apart from the string list. Types without a case of their own
// use the type number as the index into that list, so type 3 shows entry 3; the configuration's
// name is used for type 15 only.
std::string mainWindowTitle(short inputType, const std::string& configurationName) {
    const std::string product = "Vorn-Fenlark";
    switch (inputType) {
    case 14:
        return product;
    case 15:
        return product + " [Input: " + configurationName + "]";
    case 17:
        return product + " [Input: Nikon Camera]";
    case 18:
        return product + " [Input: Canon Camera]";
    default:
        return product + " [Input: " + listEntry(kInputNamesList, inputType) + "]";
    }
}

void TMainWindow::DoPostCreate() {
    TWindow::DoPostCreate();
    // The handler is kept in a member, so it lives as long as the window does. Its function
    // captures nothing and ignores a package that is not made of files.
    fFileDrop = NewSimpleDragHandler(
        this,
        [](TView&, QPoint, TDataPackage& package) {
            if (auto* files = dynamic_cast<TFilePackage*>(&package))
                (void)OpenOld(files->GetFiles());
        },
        kFilePackageType);
    UpdateTitle();
    if (auto* text = findSubViewAs<TStaticText>(*this, kVersionText))
        text->SetText("Version:  " + aboutBoxVersionText());
    UpdateControls();
}

void TMainWindow::UpdateControls() {
    // This has to come before the loops: isAvailable asks IsCommandEnabled for the posted
    // commands, and without a fresh set-up the buttons would show the state of the last one.
    if (gApplication)
        gApplication->SetupTheMenus();
    for (OSType identifier : {kAbout, kQuit, kReviewImages, kOpenImages, kStartSitting, kUtilities, kSetup})
        if (auto* control = findSubViewAs<TControl>(*this, identifier))
            // Quit is always there, whatever the menu set-up says of its menu item.
            control->SetEnabled(identifier == kQuit || isAvailable(buttonAction(identifier)));
    for (OSType identifier : {kReviewPopup, kSittingPopup, kToolsPopup}) {
        auto* popup = findSubViewAs<TPopup>(*this, identifier);
        if (!popup)
            continue;
        // A popup is enabled as soon as one of its items is. With no input handler every review
        // item is off and so is the whole review popup, while the sitting popup stays on because
        // its items need no handler.
        bool any = false;
        for (const tPopupItem& entry : popupItems())
            if (entry.popup == identifier) {
                const bool available = isAvailable(entry.action);
                popup->SetItemEnabled(entry.item, available);
                any = any || available;
            }
        popup->SetEnabled(any);
    }
}

void TMainWindow::UpdateTitle() {
    const tInputPrefs& input = *getMyInputPrefs();
    SetTitle(mainWindowTitle(input.inputType, pascalToUtf8(input.configurationName)));
    // For the four types excluded here the status text is left as it stands, neither set nor
    // cleared.
    const bool named = input.inputType != kInputTypeGenericFiles && input.inputType != kInputTypeCameraHotFolder &&
                       input.inputType != kInputTypeNikon && input.inputType != kInputTypeCanon;
    if (named)
        if (auto* text = findSubViewAs<TStaticText>(*this, kStatusText))
            text->SetText(listEntry(kMainTextsList, kInputStatusEntry));
}

void TMainWindow::doStartSittingSwitch() {
    // The command is posted from inside a function action, so the button and the popup item that
    // lead here count as available whichever of the two commands is picked.
    post(inputType() == kInputTypePhotoshopFiles ? long(cNewCardSitting) : long(cStartDirectConnectSitting));
}

void TMainWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    auto* view = dynamic_cast<TView*>(source);
    // A source that is not a view gives 0, which matches no button, and the event goes on to
    // TWindow.
    const OSType from = view ? view->GetIdentifier() : 0;
    if (from == kAboutLogo && eventNumber == kAboutLogoEvent) {
        showAboutBox();
        return;
    }
    // Availability is checked again at the press, since the input handler or the preferences may
    // have changed after the last UpdateControls. Quit skips the check, as it does there. A button
    // that is unavailable still ends the event here, so TWindow does not see it.
    if (const tMainAction action = buttonAction(from); action.run || action.command) {
        if (isAvailable(action) || from == kQuit)
            perform(*this, action);
        return;
    }
    // Popups get the base class's handling first; after that only a popup hit is looked up, by the
    // popup's identifier and its chosen item. A title, separator or other item without a row finds
    // nothing and is ignored.
    TWindow::DoEvent(eventNumber, source);
    if (eventNumber != mPopupHit || !view)
        return;
    auto* popup = dynamic_cast<TPopup*>(view);
    if (const tPopupItem* entry = popup ? popupItem(from, popup->GetChosenItem()) : nullptr)
        if (isAvailable(entry->action))
            perform(*this, entry->action);
}

void TMainWindow::DoKeyEvent(const tKeyEvent& event) {
    // 27 is the Escape character. It is used up here and not passed to TWindow.
    if (event.character == 27) {
        post(cQuit);
        return;
    }
    TWindow::DoKeyEvent(event);
}

// The base class's Close is not called, so the close box by itself does not take the window down;
// that is left to the posted command.
void TMainWindow::Close() { post(cQuit); }
