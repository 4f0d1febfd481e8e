#include "windows/chromakey/CKFolderWindow.h"

#include "layout/chromakey/CKTemplateFolders.h"
#include "windows/chromakey/CKTemplateLists.h"
#include "platform/framework/PostedCommands.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/PreferencePanels.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "windows/framework/Widgets.h"

#include <QWidget>

namespace {

constexpr OSType kStripID = fourCC("smpc");
constexpr OSType kCategoryID = fourCC("fold");
constexpr OSType kApplyID = fourCC("appl");
constexpr OSType kDoneID = fourCC("done");
constexpr OSType kSettingsID = fourCC("setp");
constexpr CommandNumber kCloseWindowCommand = 30;
constexpr CommandNumber kPreferencesCommand = 1014;
// The chroma-key panel among the preferences window's built-in panels.
constexpr short kChromaKeyPanel = 31;
// The review window's thumbnail strip, the other bar along the top of the display.
constexpr OSType kThumbnailStripID = fourCC("tnwd");

// Both bars lie along the top of the display: this one goes under the thumbnail strip when that
// is up, so that its thumbnails stay in reach to be dragged onto the page.
void keepClearOfThumbnailStrip(QWidget& bar) {
    const TWindow* strip = findWindowByIdentifier(kThumbnailStripID);
    const QWidget* stripWidget = strip && strip->IsShown() ? widgetOf(*strip) : nullptr;
    if (!stripWidget)
        return;
    const QRect taken = stripWidget->frameGeometry();
    if (bar.frameGeometry().intersects(taken))
        bar.move(bar.x(), taken.bottom() + 1);
}

} // namespace

void TCKFolderWindow::DoPostCreate() {
    // The strip is a top bar along the top of the review window; the vertical list (a resource
    // that chooses an alignment) keeps the place its resource aligns it to, as no bar across the
    // display would show it.
    const QWidget* widget = widgetOf(*this);
    if (widget && widget->property("alignment").toInt() != 0)
        TAlignWindow::DoPostCreate();
    else {
        TTopBarWindow::DoPostCreate();
        if (QWidget* bar = widgetOf(*this))
            keepClearOfThumbnailStrip(*bar);
    }
    fillCKCategoryMenu();
    if (auto* popup = findSubViewAs<TPopup>(*this, kCategoryID))
        fillCKCategoryPopup(*popup);
    fCategoryItem = 1;
}

TCKFolderList* TCKFolderWindow::GetStrip() { return findSubViewAs<TCKFolderList>(*this, kStripID); }

void TCKFolderWindow::LoadCategory(const std::string& category) {
    if (TCKFolderList* strip = GetStrip())
        strip->SetCategory(category);
    if (auto* popup = findSubViewAs<TPopup>(*this, kCategoryID))
        fCategoryItem = popup->GetChosenItem();
}

void TCKFolderWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    TTopBarWindow::DoEvent(eventNumber, source);
    auto* view = dynamic_cast<TView*>(source);
    const OSType id = view ? view->GetIdentifier() : 0;
    TCKFolderList* strip = GetStrip();
    if (id == kDoneID) {
        postWindowMenuCommand(this, kCloseWindowCommand);
    } else if (id == kApplyID) {
        if (strip)
            strip->HandOverSelected();
        if (auto* control = dynamic_cast<TControl*>(view))
            control->SetEnabled(false);
    } else if (id == kCategoryID) {
        auto* popup = dynamic_cast<TPopup*>(view);
        if (popup && popup->GetChosenItem() != fCategoryItem) {
            fCategoryItem = popup->GetChosenItem();
            if (strip)
                strip->SetCategory(chosenCKCategory(*popup));
        }
    } else if (id == kStripID) {
        // The selection moved, by the mouse or the arrow keys: Apply has a template to hand over.
        if (strip)
            if (auto* apply = findSubViewAs<TControl>(*this, kApplyID))
                apply->SetEnabled(bool(strip->FirstSelectedCell()));
    } else if (id == kSettingsID) {
        gLastSelectedPreference = getItemNumberFromConstant(kChromaKeyPanel);
        postMenuCommand(kPreferencesCommand);
    }
}

void TCKFolderWindow::DoMenuCommand(CommandNumber command) {
    if (command == kCloseWindowCommand)
        Close();
    else
        TTopBarWindow::DoMenuCommand(command);
}

std::unique_ptr<TCKFolderWindow> openCKTemplateStripWindow(short viewResourceID) {
    std::unique_ptr<TWindow> made = NewTemplateWindowOrNull(viewResourceID);
    auto* window = dynamic_cast<TCKFolderWindow*>(made.get());
    if (!window)
        return nullptr;
    made.release();
    std::unique_ptr<TCKFolderWindow> strip(window);
    strip->LoadCategory(std::string(getMyNewOneUpPrefs()->ckFolderName.text()));
    strip->Show(true);
    return strip;
}

void registerCKFolderWindowClasses() {
    registerCKTemplateListClasses();
    registerViewClass<TCKFolderWindow>("TCKFolderWindow");
}
