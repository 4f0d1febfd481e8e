/*
 * Runs a window with one button per package, which prints that package when pressed. After
 * creation the buttons are named from the package settings, and those beyond the number of
 * packages are dimmed. A press is checked, confirmed if the preferences ask for it, and then
 * handed to the fPrint function. The return button posts a menu command instead.
 */
#include "windows/school/PackageButtonsWindow.h"

#include "platform/framework/PostedCommands.h"
#include "windows/framework/Controls.h"
#include "windows/framework/EnableControls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/resources/AppResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "settings/Packages.h"

namespace {

constexpr OSType kButtonBase = fourCC("pck0");
constexpr OSType kReturn = fourCC("rtrn");
constexpr OSType kPackageName = fourCC("pack");
constexpr long cReturnToMain = 1000;
constexpr short kSchoolTextsList = 4010;
// Beyond this the identifiers are no longer package buttons.
constexpr short kMostButtons = 50;

// The package number is added to the last character of the identifier: package 1 is 'pck1', and
// package 10 is 'pck:', the character after '9'.
TButton* packageButton(TWindow& window, short package) {
    return findSubViewAs<TButton>(window, kButtonBase + OSType(package));
}

} // namespace

void TPackageButtonsWindow::DoPostCreate() {
    TAlignWindow::DoPostCreate();
    NameButtons();
    titleReturnButton(*this);
}

void TPackageButtonsWindow::NameButtons() {
    const short packages = GetNumberOfPackages();
    // Stops at the first missing button, so the layout must number them without gaps from 1. With
    // 8 packages and 12 buttons, 9 to 12 read "Unavailable".
    for (short n = 1; n <= kMostButtons; ++n) {
        TButton* button = packageButton(*this, n);
        if (!button)
            break;
        const bool used = n <= packages;
        button->SetTitle(used ? GetMyPackageName(n).toUtf8() : "Unavailable");
        EnableControl(button, used);
    }
}

void TPackageButtonsWindow::PressPackage(short package) {
    TButton* button = packageButton(*this, package);
    // The number of packages is checked again here, since it may have dropped after the buttons
    // were named.
    if (!button || !button->IsEnabled() || package > GetNumberOfPackages())
        return;
    // One print at a time from the same button.
    button->SetEnabled(false);
    // A refused confirmation skips both the saving and the print, but the button is still enabled
    // again below. Settings are saved before printing starts.
    if ((getMyPreviewPrefs()->warnPackageButtons == 0 || confirmPackagePrint(package)) && fPrint) {
        if (fSaveSettings)
            fSaveSettings();
        fPrint(package);
    }
    // The button is looked up afresh, so nothing here depends on the earlier pointer still being
    // good after the print.
    if (TButton* again = packageButton(*this, package))
        again->SetEnabled(true);
}

void TPackageButtonsWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<const TView*>(source);
    const OSType identifier = view ? view->GetIdentifier() : 0;
    if (identifier == kReturn) {
        postMenuCommand(cReturnToMain);
        return;
    }
    // The base itself, 'pck0', is no package; the numbers 1 to 50 are.
    if (identifier > kButtonBase && identifier <= kButtonBase + kMostButtons) {
        PressPackage(short(identifier - kButtonBase));
        return;
    }
    TAlignWindow::DoEvent(eventNumber, source);
}

bool confirmPackagePrint(short package) {
    std::unique_ptr<TWindow> dialog = NewTemplateWindowOrNull(kConfirmPackageViewID);
    // Without the dialog the answer is no, so nothing prints unconfirmed.
    if (!dialog)
        return false;
    if (auto* name = findSubViewAs<TStaticText>(*dialog, kPackageName))
        name->SetText(GetMyPackageName(package).toUtf8());
    return PoseModally(*dialog) == kOKIdentifier;
}

void titleReturnButton(TWindow& window) {
    auto* button = findSubViewAs<TButton>(window, kReturn);
    if (!button)
        return;
    Str255 title;
    GetIndString(title, kSchoolTextsList, 1);
    // A list that lost its entry keeps the layout's title rather than a blank button.
    if (title.length() > 0)
        button->SetTitle(title.toUtf8());
}
