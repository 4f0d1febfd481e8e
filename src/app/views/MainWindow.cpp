/*
 * Drives the home window: it sets the title and texts from the input preferences and the software
 * version, enables the controls that have something to open, and turns clicks, popup choices and
 * keys into actions. Quitting and starting a sitting are posted to the application as commands,
 * while the utilities window and the tools are opened by direct calls. The input type is read from
 * the preferences when it is needed, and it decides both the title and the kind of sitting.
 */
#include "app/views/MainWindow.h"

#include "app/CommandDispatch.h"
#include "app/UtilityLaunchers.h"
#include "app/views/UtilitiesWindow.h"
#include "platform/framework/Application.h"
#include "platform/framework/PostedCommands.h"
#include "platform/framework/windows/Controls.h"
#include "platform/framework/windows/ViewResources.h"
#include "platform/resources/AppResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/InputSettings.h"
#include "utilities/operator/UserMessages.h"
#include "utilities/program/SoftwareVersion.h"

#include <initializer_list>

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

constexpr short kInputNamesList = 4003;
constexpr short kMainTextsList = 4005;
constexpr short kInputStatusEntry = 21;
constexpr short kKodakInput = 7;
constexpr short kCardInput = 1;

std::string listEntry(short listID, short index) {
    Str255 text;
    GetIndString(text, listID, index);
    return pascalToUtf8(text);
}

// Without an application object the command is dropped.
void post(long command) {
    if (gApplication)
        gApplication->PostCommand(new TPostMenuCommand(command, 0));
}

short inputType() { return getMyInputPrefs()->inputType; }

// The items of the tools popup and their launchers; other items do nothing.
void doToolsItem(short item) {
    static constexpr struct {
        short item;
        void (*launch)();
    } kToolsItems[] = {
        {3, GoToNodeWindow},
        {4, GoToTemplateWindow},
        {5, GoToSetupPackageWindow},
        {6, GoToImportWindow},
        {8, GoToFormatCardWindow},
        {9, GoToDeleteSittingFolderWindow},
        {12, GoToInternetUploadWindow},
        {13, GoToCompileLogFile},
    };
    // An item missing from the table, such as 7, matches no row and launches nothing.
    for (const auto& tool : kToolsItems)
        if (tool.item == item)
            tool.launch();
}

} // namespace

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
        // The input type itself is the index into the list, so type 7 shows entry 7.
        return product + " [Input: " + listEntry(kInputNamesList, inputType) + "]";
    }
}

// The order of the two loops matters: the first disables eight controls, the second enables three
// of them again, and five stay disabled.
void TMainWindow::DoPostCreate() {
    TWindow::DoPostCreate();
    UpdateTitle();
    Str255 version;
    std::string versionText = "Unknown Version";
    if (GetSoftwareVersion(version) == noErr)
        versionText = pascalToUtf8(version);
    if (auto* text = findSubViewAs<TStaticText>(*this, kVersionText))
        text->SetText("Version:  " + versionText);

    // The windows these open are not built yet: their controls stay visible but disabled.
    for (OSType identifier :
         {kAboutLogo, kAbout, kReviewImages, kOpenImages, kUtilities, kSetup, kReviewPopup, kToolsPopup})
        if (auto* control = findSubViewAs<TControl>(*this, identifier))
            control->SetEnabled(false);
    // The utilities window and the tools' launchers are there.
    for (OSType identifier : {kUtilities, kSetup, kToolsPopup})
        if (auto* control = findSubViewAs<TControl>(*this, identifier))
            control->SetEnabled(true);
}

void TMainWindow::UpdateTitle() {
    const tInputPrefs& input = *getMyInputPrefs();
    SetTitle(mainWindowTitle(input.inputType, pascalToUtf8(input.configurationName)));
    // These are the four types that mainWindowTitle names without list 4003. A type given its own
    // case there must be added here too, or it would still get the status text.
    const bool named = input.inputType != 14 && input.inputType != 15 && input.inputType != 17 && input.inputType != 18;
    if (named)
        if (auto* text = findSubViewAs<TStaticText>(*this, kStatusText))
            text->SetText(listEntry(kMainTextsList, kInputStatusEntry));
}

void TMainWindow::doStartSittingSwitch() {
    post(inputType() == kCardInput ? long(cNewCardSitting) : long(cStartDirectConnectSitting));
}

void TMainWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    auto* view = dynamic_cast<TView*>(source);
    // A source that is no view gives 0, which matches none of the identifiers below, so a match
    // also proves that view is not null.
    const OSType from = view ? view->GetIdentifier() : 0;
    if (from == kQuit) {
        post(cQuit);
        return;
    }
    if (from == kStartSitting) {
        doStartSittingSwitch();
        return;
    }
    if (from == kUtilities || from == kSetup) {
        GoToUtilitiesWindow();
        return;
    }
    // The buttons above return before this call; popup hits pass through the base class first and
    // are acted on afterwards.
    TWindow::DoEvent(eventNumber, source);
    if (eventNumber == mPopupHit && from == kToolsPopup) {
        doToolsItem(static_cast<TPopup*>(view)->GetChosenItem());
        return;
    }
    if (eventNumber != mPopupHit || from != kSittingPopup)
        return;
    switch (static_cast<TPopup*>(view)->GetChosenItem()) {
    case 3:
        doStartSittingSwitch();
        break;
    case 4:
        // Item 4 asks for a card sitting whatever the input type, except for type 7, which gets a
        // message instead. Item 3 goes by the type, so for type 1 both items post the same
        // command.
        if (inputType() == kKodakInput)
            DisplayNormalMessage("Please enable USE CARD in Kodak camera settings\xC9");
        else
            post(cNewCardSitting);
        break;
    default:
        break;
    }
}

void TMainWindow::DoKeyEvent(const tKeyEvent& event) {
    // 27 is the Escape character; it is consumed here and does not reach the base class.
    if (event.character == 27) {
        post(cQuit);
        return;
    }
    TWindow::DoKeyEvent(event);
}

// The base Close is not called: the window is left as it is, and only the quit command is posted.
void TMainWindow::Close() { post(cQuit); }
