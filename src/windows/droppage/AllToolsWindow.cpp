#include "windows/droppage/AllToolsWindow.h"

#include "windows/droppage/DropNodeSettings.h"
#include "windows/droppage/DropPreviewImage.h"
#include "windows/droppage/DropView.h"
#include "platform/framework/Alerts.h"
#include "platform/framework/KeyEvents.h"
#include "windows/framework/Controls.h"
#include "windows/framework/Grids.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "utilities/operator/UserMessages.h"

#include <QAbstractButton>
#include <QWidget>

namespace {

constexpr OSType kSetup = fourCC("setu");
constexpr OSType kSaveToTemplate = fourCC("sato");
constexpr OSType kLoadFromTemplate = fourCC("lofr");
constexpr OSType kTemplateButton = fourCC("chtm");

void showView(TView* view, bool shown) {
    if (QWidget* widget = view ? widgetOf(*view) : nullptr)
        widget->setVisible(shown);
}

} // namespace

TNewAllToolsWindow::~TNewAllToolsWindow() {
    if (fSetupMode && fTemplateButton)
        fTemplateButton->setVisible(true);
}

void TNewAllToolsWindow::DoPostCreate() {
    // A floating window that keeps its own place (bottom right at first), not a top bar.
    TAlignWindow::DoPostCreate();
    SetUpTools();
    showView(FindSubView(kSaveToTemplate), false);
    showView(FindSubView(kLoadFromTemplate), false);
    fSetupMode = false;
}

void TNewAllToolsWindow::SetDropView(TDropView* page, bool composite) {
    fDropView = page ? page->Reference() : CHandlerRef();
    fDropIsComposite = composite;
    if (composite) {
        SetTabEnabled(kAllToolsKeyingTab, true);
    } else {
        SwitchTab(kAllToolsKeyingTab, kAllToolsShiftZoomTab);
        SetTabEnabled(kAllToolsKeyingTab, false);
    }
    if (TTabbedView* tabs = Tabs())
        if (QWidget* widget = widgetOf(*tabs))
            widget->update();
}

OSType TNewAllToolsWindow::GetCurrentTool() const {
    const TTabbedView* tabs = Tabs();
    switch (tabs ? tabs->GetCurrentTab() : 0) {
    case kAllToolsShiftZoomTab:
        return kShiftZoomTool;
    case kAllToolsKeyingTab:
        return kKeyingTool;
    default:
        return fourCC("????");
    }
}

void TNewAllToolsWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<const TView*>(source);
    switch (view ? view->GetIdentifier() : 0) {
    case kSetup:
        ToggleSetupMode();
        break;
    case kSaveToTemplate:
        SaveToTemplate();
        break;
    case kLoadFromTemplate:
        LoadFromTemplate();
        break;
    default:
        TNewCKToolWindow::DoEvent(eventNumber, source);
    }
}

void TNewAllToolsWindow::ToggleSetupMode() {
    TDropPreviewImage* owner = GetViewToAdjust();
    TWindow* ownerWindow = owner ? owner->GetWindow() : nullptr;
    // Setup mode edits a node's page, whose template button it hides meanwhile.
    if (!ownerWindow) {
        SysBeep(1);
        return;
    }
    // Setup mode edits the template's defaults alone: what the operator did to the image before
    // goes into the image's record first; what was set up goes into the template when leaving,
    // asked first when it changed, and never into the image, which shows its own settings again.
    const bool leaving = fSetupMode;
    if (leaving)
        (void)saveCKPropertiesWithCKFile(*owner, true);
    else
        (void)owner->SaveAllSettingsToImage();
    TView* templateButton = ownerWindow->FindSubView(kTemplateButton);
    fTemplateButton = templateButton ? widgetOf(*templateButton) : nullptr;
    ShowSetupMode(!fSetupMode);
    if (leaving) {
        (void)owner->LoadCKPropertiesFromFile();
        ShowOwnerAgain(*owner);
    }
}

void TNewAllToolsWindow::ShowOwnerAgain(TDropPreviewImage& owner) {
    SetOwnerView(&owner);
    (void)owner.GetPicture().Prepare4Drawing();
    if (TDropView* page = owner.GetDropView())
        page->InvalidatePage();
}

void TNewAllToolsWindow::OwnerGoing() {
    // The node goes without leaving setup mode: nothing is saved, the page's template button
    // comes back.
    if (fSetupMode)
        ShowSetupMode(false);
}

void TNewAllToolsWindow::ShowSetupMode(bool setup) {
    fSetupMode = setup;
    showView(FindSubView(kSaveToTemplate), fSetupMode);
    showView(FindSubView(kLoadFromTemplate), fSetupMode);
    if (fTemplateButton)
        fTemplateButton->setVisible(!fSetupMode);
    if (TView* setupButton = FindSubView(kSetup))
        if (auto* button = widgetOf<QAbstractButton>(*setupButton))
            button->setText(QString::fromUtf8(fSetupMode ? kExitSetupTitle : kEnterSetupTitle));
    if (QWidget* widget = widgetOf(*this))
        widget->update();
}

void TNewAllToolsWindow::SaveToTemplate() {
    TDropPreviewImage* owner = GetViewToAdjust();
    if (!owner || Alert(kSaveToTemplateAlert) != kSaveToTemplateItem)
        return;
    // Only what was written is reported as saved.
    if (saveCKPropertiesWithCKFile(*owner, false))
        DisplayNormalMessage(kSavedToTemplateMessage);
}

void TNewAllToolsWindow::LoadFromTemplate() {
    TDropPreviewImage* owner = GetViewToAdjust();
    if (!owner || !loadCKPropertiesFromTemplateFile(*owner))
        return;
    ShowOwnerAgain(*owner);
}
