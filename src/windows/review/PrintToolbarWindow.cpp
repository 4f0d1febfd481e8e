/*
 * Builds the print toolbar, fills its popups from the packages and the preview settings, and turns
 * presses on its controls into calls on the linked review window or into posted commands.
 * openPrintToolbar makes the window from its view resource, links the review window, runs Setup
 * and then shows it; Setup needs that link, as it reads and writes state there. DoEvent takes the
 * control's identifier and chosen item through a row of lookups, where the first match wins, and
 * leaves the rest to a switch. The mode and the package mode live in the review window, and
 * ShowMode and ShowPackageMode copy them back into the controls.
 */
#include "windows/review/PrintToolbarWindow.h"

#include "windows/droppage/DropView.h"
#include "platform/framework/Alerts.h"
#include "platform/framework/AreasAsText.h"
#include "platform/framework/KeyEvents.h"
#include "platform/framework/PostedCommands.h"
#include "windows/framework/ClearPlacement.h"
#include "windows/framework/Controls.h"
#include "windows/framework/Grids.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "preferences/printers/SpoolFolderSettings.h"
#include "preferences/printers/SpoolerStart.h"
#include "windows/preferences/PredefinedTextsWindows.h"
#include "review/ImagePopupCommands.h"
#include "review/PrintToolbar.h"
#include "review/ReviewModes.h"
#include "review/ReviewPlacement.h"
#include "windows/review/PreviewImageWindow.h"
#include "windows/school/PackageButtonsWindow.h"
#include "settings/Packages.h"
#include "windows/preferences/canvas/CanvasChooser.h"
#include "windows/preferences/canvas/CanvasViewClasses.h"
#include "sittings/CompanionMessages.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/operator/UserMessages.h"

#include <QComboBox>
#include <QWidget>

#include <algorithm>

namespace {

constexpr OSType kTabs = fourCC("tab1");
constexpr OSType kPackageChoice = fourCC("chse");
constexpr OSType kModePopup = fourCC("mode");
constexpr OSType kPackagePopup = fourCC("pack");
constexpr OSType kQueueButton = fourCC("addq");
constexpr OSType kSpoolerButton = fourCC("splr");
constexpr short kSpoolerNotRunningAlert = 1062;
constexpr short kStartSpoolerItem = 1;
constexpr short kCanvasTab = 1;
constexpr short kPackageTab = 2;
// The items of 'chse': canvases, packages.
constexpr short kPrintCanvasItem = 1;
constexpr short kPrintPackagesItem = 2;
// A value of the settings' printMode, not a menu item or a tab, though it shares the number 2 with
// kPrintPackagesItem and kPackageTab.
constexpr short kPackagePrintMode = 2;
constexpr OSType kPrintMenu = fourCC("pop4");
constexpr OSType kPreviewMenu = fourCC("pop5");
constexpr OSType kEditMenu = fourCC("pop6");
constexpr OSType kTextsMenu = fourCC("pop7");
constexpr OSType kImageEditorButton = fourCC("test");
// The menus' titles.
constexpr OSType kMenusWithTitles[] = {kPrintMenu, kPreviewMenu, kEditMenu, kTextsMenu};
constexpr short kEditTextsItem = 3;
constexpr short kEditCustomerItem = 4;
constexpr long kEditCustomerCommand = 1234;
// The review window shows the page of the canvas chosen a second after the choice, so that a
// quick run through the canvases builds the page once.
constexpr unsigned long kCanvasPageDelay = 60;

// The folder of the images listed, as a folder specification; none without a list.
std::optional<FSSpec> imagesFolder() {
    TVORNFileHandler* handler = getCurrentInputHandler();
    if (!handler)
        return std::nullopt;
    FSSpec current;
    handler->GetCurrentFolderFSSpec(current);
    // Only the volume and the parent ID are copied. The name stays as constructed, so the
    // specification stands for the folder and not for a file in it.
    FSSpec folder;
    folder.vRefNum = current.vRefNum;
    folder.parID = current.parID;
    return folder;
}

} // namespace

TPrintToolbarWindow::TPrintToolbarWindow() { SetIdentifier(kPrintToolbarWindowID); }

void TPrintToolbarWindow::DoPostCreate() {
    TAlignWindow::DoPostCreate();
    titleReturnButton(*this);
    // A press on the toolbar leaves the keys with the review window: its arrows, marking and
    // menu shortcuts go on working without a click back on it.
    if (QWidget* widget = widgetOf(*this)) {
        const QRect area = widget->geometry(); // changing the window's kind forgets its place
        widget->setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
        widget->setGeometry(area);
    }
    if (auto* packages = findSubViewAs<TPopup>(*this, kPackagePopup))
        if (auto* combo = widgetOf<QComboBox>(*packages)) {
            // Items are added in package order from 1, so an item's number is its package's
            // number: item 3 is package 3. Setup and the package popup's case in DoEvent both rely
            // on this. With no packages the popup is left empty and disabled.
            combo->clear();
            const short count = GetNumberOfPackages();
            for (short number = 1; number <= count; ++number)
                combo->addItem(QString::fromStdString(GetMyPackageName(number).toUtf8()));
            packages->SetEnabled(count > 0);
        }
    // Item 1 holds the title, so it is disabled to keep it from being chosen as a command. A menu
    // the view does not have is passed over.
    for (OSType menu : kMenusWithTitles)
        if (auto* popup = findSubViewAs<TPopup>(*this, menu))
            popup->SetItemEnabled(1, false);
}

tFrameOffset TPrintToolbarWindow::GetOffset() const {
    // The height is worked out from the thumbnail size in the settings at each call, so a changed
    // size counts the next time the offset is asked for.
    return {0, thumbnailStripHeight(getMyPreviewPrefs()->thumbnailSize)};
}

// Call after SetPreviewImagesWindow: without a linked window SetPackageMode, ShowPackageMode and
// ShowMode return without doing anything, and the controls would not show its state.
void TPrintToolbarWindow::Setup() {
    const tPreviewPrefStruct& prefs = *getMyPreviewPrefs();
    // A stored package number below 1 selects the first package: 0 gives item 1, while 4 stays 4.
    if (auto* packages = findSubViewAs<TPopup>(*this, kPackagePopup))
        packages->SetChosenItem(std::max<short>(1, prefs.currentPackage));
    const bool packageMode = prefs.printMode == kPackagePrintMode;
    if (auto* tabs = findSubViewAs<TTabbedView>(*this, kTabs); tabs && packageMode)
        tabs->SetCurrentTab(kPackageTab);
    // The settings' choice goes into the review window first, because ShowPackageMode reads it
    // back from there. The other way round the controls would show the state from before.
    SetPackageMode(packageMode);
    ShowPackageMode();
    ShowMode();
    // The customer's record is edited in the student database of school photography.
    if (auto* texts = findSubViewAs<TPopup>(*this, kTextsMenu))
        texts->SetItemEnabled(kEditCustomerItem, IsSchoolPhotographyMode());
}

void TPrintToolbarWindow::RedrawCanvasThumbnail() {
    if (auto* chooser = findSubViewAs<TOldLayoutView>(*this, kCanvasChooserView))
        chooser->DrawTemplateThumbnail(false);
}

void TPrintToolbarWindow::EditTexts(TPreviewImageWindow& review) {
    const bool confirmed = editStoredPredefinedTexts(PredefinedSheetKind::texts);
    // Control goes back to the review window whether the texts were confirmed or cancelled. The
    // page is looked up only after a confirmation, and a null page means there is nothing to
    // refresh.
    review.RegainControl();
    if (TDropView* page = confirmed ? review.GetDropPage() : nullptr)
        page->ResetEditText();
}

void TPrintToolbarWindow::SetPackageMode(bool on) {
    if (fPreviewImagesWindow)
        fPreviewImagesWindow->SetPackageMode(on);
}

void TPrintToolbarWindow::ShowMode() {
    if (auto* mode = findSubViewAs<TPopup>(*this, kModePopup); mode && fPreviewImagesWindow)
        mode->SetChosenItem(fPreviewImagesWindow->GetMode());
}

void TPrintToolbarWindow::ShowPackageMode() {
    if (!fPreviewImagesWindow)
        return;
    // The state is read from the review window and not taken from the control pressed, so the
    // popup and the tabs agree with each other and with what the window holds.
    const bool on = fPreviewImagesWindow->GetPackageMode();
    if (auto* choice = findSubViewAs<TPopup>(*this, kPackageChoice))
        choice->SetChosenItem(on ? kPrintPackagesItem : kPrintCanvasItem);
    if (auto* tabs = findSubViewAs<TTabbedView>(*this, kTabs))
        tabs->SetCurrentTab(on ? kPackageTab : kCanvasTab);
}

void TPrintToolbarWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<const TView*>(source);
    TPreviewImageWindow* review = fPreviewImagesWindow;
    // A source that is not a view has no identifier to go by, and without a review window there is
    // nothing to act on, so the base class gets the event.
    if (!view || !review) {
        TAlignWindow::DoEvent(eventNumber, source);
        return;
    }
    const OSType identifier = view->GetIdentifier();
    const auto* popup = dynamic_cast<const TPopup*>(view);
    // Buttons and other controls that are not popups give item 0, and the lookups below are asked
    // with the identifier and that 0.
    const short item = popup ? popup->GetChosenItem() : 0;
    // The one case that looks at the event number; those below go by identifier and item alone. In
    // modes other than the drop page the event ends here with nothing posted.
    if (eventNumber == mCanvasChanged && identifier == kCanvasChooserView) {
        // The drop page is the canvas's template: it is built again for the canvas chosen.
        if (review->GetMode() == kDropPageReviewMode)
            postWindowMenuCommand(review, cShowDropPageMode, kCanvasPageDelay);
        return;
    }
    // From here on each lookup answers nothing for a control that is not its own. An answer ends
    // the event, so a control known to two lookups is handled by the earlier one.
    if (const std::optional<long> option =
            printToolbarOption(identifier, item, getMyPreviewPrefs()->useSetPrintResolution)) {
        review->ChoosePrintOption(*option);
        return;
    }
    if (const std::optional<tToolbarPackagePrint> package = printToolbarPackagePrint(identifier, item)) {
        // The asked package goes to PrintPackage with number 0. Otherwise the flag tells whether
        // only the marked images print: markedImages passes true, another value false.
        if (*package == tToolbarPackagePrint::askedPackage)
            (void)review->PrintPackage(0, getMyPrintServerPrefs()->backgroundPrinting != 0, false, false);
        else
            (void)review->PrintThisPackageForAllImages(*package == tToolbarPackagePrint::markedImages);
        return;
    }
    if (const std::optional<tToolbarTemplateEdit> edit = printToolbarTemplateEdit(identifier, item)) {
        (void)review->EditPageTemplate(*edit == tToolbarTemplateEdit::chromaKeyTemplate);
        return;
    }
    if (printToolbarPrintsAllOrders(identifier, item)) {
        review->PrintAllOrders();
        return;
    }
    if (const std::optional<long> command = printToolbarCommandFor(identifier, item)) {
        // The composed pages take their images from the page, not from the queue.
        if (identifier == kQueueButton && !printToolbarQueuesIn(review->GetMode())) {
            SysBeep(1);
            DisplayFailureMessage("Queue Printing not supported in this Mode!");
            return;
        }
        postMenuCommand(*command, 0);
        return;
    }
    switch (identifier) {
    case kTabs:
        // The tab clicked sets the review window's package mode, and ShowPackageMode then brings
        // the popup 'chse' into line with it.
        if (const auto* tabs = dynamic_cast<const TTabbedView*>(view))
            SetPackageMode(tabs->GetCurrentTab() == kPackageTab);
        ShowPackageMode();
        return;
    case kPackageChoice:
        review->SetPrintPackageModeManual(item == kPrintPackagesItem);
        return;
    case kModePopup:
        review->DoModeChange(item, false);
        // A mode the switch refused shows the mode kept.
        ShowMode();
        return;
    case kSpoolerButton:
        // The spooler on a display is asked to come to the front, off the station's controls, as
        // it asks the station; when none answers, the operator may start one.
        if (myBringSpoolerToFront(areasAsText(areasInUseOnScreen())) != noErr &&
            Alert(kSpoolerNotRunningAlert) == kStartSpoolerItem)
            LaunchSpoolerApp(false);
        return;
    case kPackagePopup:
        // Item 0 means nothing is chosen, and the package stored before is kept.
        if (item >= 1)
            getMyPreviewPrefs()->currentPackage = item;
        return;
    case kTextsMenu:
        // Item 3 runs the text dialog at once, while item 4 posts a command to the review window.
        // Other items do nothing.
        if (item == kEditTextsItem)
            EditTexts(*review);
        else if (item == kEditCustomerItem)
            postWindowMenuCommand(review, kEditCustomerCommand);
        return;
    case kImageEditorButton:
        // Needs both an image list to take the folder from and an installed start function;
        // without either the press does nothing. A start the operator cancelled gives
        // userCanceledErr and is not reported as a failure.
        if (const std::optional<FSSpec> folder = imagesFolder(); folder && gImageEditorStart.get())
            if (const OSErr started = gImageEditorStart.get()(*folder); started != noErr && started != userCanceledErr)
                DisplayFailureMessage("The image editor could not be started.");
        return;
    default:
        TAlignWindow::DoEvent(eventNumber, source);
    }
}

// The caller owns the window returned. The toolbar keeps a plain pointer to `review`, which must
// therefore outlive it or be unlinked with SetPreviewImagesWindow(nullptr).
std::unique_ptr<TWindow> openPrintToolbar(TPreviewImageWindow& review) {
    const std::optional<short> resource = printToolbarViewFor(getMyPreviewPrefs()->printToolbarKind);
    if (!resource)
        return nullptr;
    std::unique_ptr<TWindow> made;
    // A view resource that fails to build throws; here that becomes a null answer, so the review
    // window can go on without a toolbar.
    try {
        made = NewTemplateWindow(*resource);
    } catch (const TFailure&) {
        return nullptr;
    }
    // A resource that builds some other window class gives null too, and `made` frees that window
    // on the way out.
    auto* toolbar = dynamic_cast<TPrintToolbarWindow*>(made.get());
    if (!toolbar)
        return nullptr;
    toolbar->SetPreviewImagesWindow(&review);
    toolbar->Setup();
    toolbar->Show(true);
    return made;
}

void registerPrintToolbarViewClasses() {
    registerViewClass<TPrintToolbarWindow>("TPrintToolbarWindow");
    // The canvas chooser it carries.
    registerCanvasViewClasses();
}
