#include "windows/layout/DesignWindow.h"

#include "layout/drawing/TextBox.h"
#include "layout/graphics/GraphicsFolder.h"
#include "layout/objects/ImageObject.h"
#include "layout/objects/StampObject.h"
#include "windows/layout/AttributeSettingsWindow.h"
#include "windows/layout/BackColorSettingsWindow.h"
#include "windows/layout/DatabaseSettingsWindow.h"
#include "windows/layout/EditTextSettingsWindow.h"
#include "windows/layout/ImageSettingsWindow.h"
#include "windows/layout/LayoutSizeWindow.h"
#include "windows/layout/MouseInfoWindow.h"
#include "windows/layout/NodeSettingsWindow.h"
#include "windows/layout/OverlayFileSettingsWindows.h"
#include "windows/layout/ObjectListWindow.h"
#include "windows/layout/ObjectSizeWindow.h"
#include "windows/layout/OverlayViewClasses.h"
#include "windows/layout/StampSettingsWindow.h"
#include "windows/layout/TemplateView.h"
#include "windows/layout/TextSettingsWindow.h"
#include "windows/layout/ToolPalette.h"
#include "windows/layout/WhiteBalanceWindow.h"
#include "platform/framework/Application.h"
#include "platform/framework/Command.h"
#include "platform/framework/CommandEnabling.h"
#include "platform/framework/MenuBar.h"
#include "platform/framework/WindowTargets.h"
#include "platform/framework/Displays.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ScreenDisplays.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/Failure.h"
#include "windows/preferences/PredefinedTextsWindows.h"
#include "windows/preferences/canvas/FontStyleView.h"
#include "utilities/operator/UserMessages.h"

#include <QEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

TLayoutView* TDesignWindow::GetLayoutView() { return findSubViewAs<TLayoutView>(*this, kLayoutViewID); }

namespace {

// A press in the scroller beside the page (the page takes its own presses) deselects every
// object of the layout view and closes the object settings window, then goes on as usual.
class CDeselectBesideThePage : public QObject {
public:
    CDeselectBesideThePage(TLayoutView& view, QWidget& viewport) : QObject(&viewport), fView(view.Reference()) {
        viewport.installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        // Nothing is hit: as on an empty part of the page, the object's settings window goes too.
        if (auto* view = static_cast<TLayoutView*>(fView.get()))
            runAsEvent([view] {
                if (view->IsAnyObjectSelected())
                    view->SelectAll(false);
                view->CloseObjectSettingsWindow();
            });
        return false;
    }

private:
    CHandlerRef fView;
};

} // namespace

void TDesignWindow::FillDisplay() {
    QWidget* widget = widgetOf(*this);
    if (!widget)
        return;
    const std::optional<tDisplayDevice> display =
        TQDDevice().GetMaxIntersectedDevice(globalRectOf(widget->frameGeometry()));
    if (!display)
        return;
    tGlobalRect frame = display->globalRect;
    frame.top += kDesignerTopMargin;
    frame.left += kDesignerLeftMargin;
    frame.right -= kDesignerPaletteColumn;
    // A display too small for the window's least size still shows its top left corner.
    widget->setGeometry(frame.left, frame.top, std::max(frame.width(), widget->minimumWidth()),
                        std::max(frame.height(), widget->minimumHeight()));
}

void TDesignWindow::SetUpInfoStrip() {
    TView* scrollerView = FindSubView(kDesignScrollerID);
    auto* scroller = scrollerView ? widgetOf<QScrollArea>(*scrollerView) : nullptr;
    if (!scroller)
        return;
    // Both bars always shown, as the strip lives at the left end of the horizontal one.
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    if (TView* strip = FindSubView(kDesignInfoStripID))
        if (QWidget* widget = widgetOf(*strip))
            scroller->addScrollBarWidget(widget, Qt::AlignLeft);
    if (TLayoutView* view = GetLayoutView())
        new CDeselectBesideThePage(*view, *scroller->viewport());
}

void TDesignWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    auto* popup = dynamic_cast<TPopup*>(source);
    TLayoutView* view = GetLayoutView();
    if (eventNumber != mPopupHit || !popup || !view) {
        TWindow::DoEvent(eventNumber, source);
        return;
    }
    const short item = popup->GetChosenItem();
    if (popup->GetIdentifier() == kUnitsPopupID && item >= kUnitsPixels && item <= kUnitsCentimetres) {
        view->DoMenuCommand(CommandNumber(cUnitsPixels + item - kUnitsPixels));
    } else if (popup->GetIdentifier() == kDesignWindowsPopupID) {
        if (item == kWindowsPopupInfo)
            view->DoMenuCommand(cShowInfo);
        else if (item == kWindowsPopupLayoutSize)
            view->ShowLayoutInfo();
        else if (item == kWindowsPopupObjectList)
            view->ShowObjectList();
    } else {
        TWindow::DoEvent(eventNumber, source);
    }
}

void TDesignWindow::DoPostCreate() {
    TWindow::DoPostCreate();
    if (TWindow* utilities = findWindowByIdentifier(kStationUtilitiesWindowID))
        utilities->Show(false);
    FillDisplay();
    SetUpInfoStrip();
    if (auto* units = findSubViewAs<TPopup>(*this, kUnitsPopupID))
        if (TLayoutView* view = GetLayoutView())
            units->SetChosenItem(view->GetUnits());
    if (auto* windows = findSubViewAs<TPopup>(*this, kDesignWindowsPopupID))
        windows->SetItemEnabled(1, false);
    // The layout view is the window's target from the start: the menus act on the layout before
    // the operator has clicked into it.
    if (TLayoutView* view = GetLayoutView()) {
        view->SetWindowTitle();
        setTargetView(*this, view);
    }
}

void TDesignWindow::DoSetupMenus() {
    TWindow::DoSetupMenus();
    Enable(cWhiteBalanceTest, true);
    Enable(cCloseDesignerWindow, true);
    Enable(cReturnFromDesigner, true);
}

void TDesignWindow::DoMenuCommand(CommandNumber command) {
    switch (command) {
    case cWhiteBalanceTest:
        runWhiteBalanceTestWindow();
        break;
    case cCloseDesignerWindow:
    case cReturnFromDesigner:
        Close();
        break;
    default:
        TWindow::DoMenuCommand(command);
    }
}

namespace {

// The designer windows, open or closed and waiting to be freed.
std::vector<std::unique_ptr<TWindow>>& designers() {
    static std::vector<std::unique_ptr<TWindow>> windows;
    return keptWindows(windows);
}

// Frees a closed designer window after the event that closed it.
class TFreeDesignerCommand : public TCommand {
public:
    explicit TFreeDesignerCommand(TWindow* window) : TCommand(0), fWindow(window) {}
    void DoIt() override {
        auto& windows = designers();
        std::erase_if(windows, [this](const auto& held) { return held.get() == fWindow; });
    }

private:
    TWindow* fWindow;
};

} // namespace

void TDesignWindow::Close() {
    TLayoutView* view = GetLayoutView();
    const bool autoNode = view && view->IsAutoNode();
    const short answer = view ? view->SaveChangesOnClosing() : short(kLayoutUnchanged);
    if (answer == kLayoutSaveCancelled)
        return;
    // Saved from the menu before closing counts as saved on closing: the file is new either way.
    const bool saved = view && view->WasSaved();
    // Taken before the window goes: an automatic node never saved has no file to hand back.
    std::optional<FSSpec> autoNodeFile;
    if (autoNode && !view->GetLayout().untitled)
        autoNodeFile = view->GetLayout().file;
    TWindow::Close();
    if (view)
        view->ShowCompanionWindows(false);
    auto* returnTo = dynamic_cast<TWindow*>(fReturnTo.get());
    auto* returnDesigner = dynamic_cast<TDesignWindow*>(returnTo);
    // A template designer shown again keeps the designer's menus.
    if (!returnDesigner) {
        RemoveMenuFromBar(kLayoutViewMenuID);
        RemoveMenuFromBar(kLayoutMenuID);
    }
    if (returnTo)
        returnTo->Show(true);
    // Before the page behind is built again: it shows graphics of the current category again.
    setDesignerWindowOpen(openLayoutDesignerCount() > 0);
    // Taken first: the action may close or free windows, this one included.
    if (std::function<void(bool)> action = std::move(fReturnAction); action && returnTo)
        action(saved || autoNode);
    if (TLayoutView* returnView = returnDesigner ? returnDesigner->GetLayoutView() : nullptr)
        returnView->ShowCompanionWindows(true);
    if (returnDesigner)
        returnDesigner->NodeDesignerClosed(autoNode, saved, autoNodeFile);
    if (openLayoutDesignerCount() == 0)
        freeToolPalette();
    // Nothing to go back to: the utilities window, hidden while the designer was up, comes back.
    // The window shown again takes the keys: without a window manager that hands them on, the
    // operator's next shortcut would reach no window. Looked up afresh: the action may have
    // freed the window it went back to.
    TWindow* shownAgain = returnTo ? dynamic_cast<TWindow*>(fReturnTo.get())
                                   : findWindowByIdentifier(kStationUtilitiesWindowID);
    if (shownAgain && !returnTo)
        shownAgain->Show(true);
    if (shownAgain && shownAgain->IsShown())
        shownAgain->Select();
    if (gApplication)
        gApplication->PostCommand(std::make_unique<TFreeDesignerCommand>(this));
}

void TDesignWindow::NodeDesignerClosed(bool autoNode, bool saved, const std::optional<FSSpec>& autoNodeFile) {
    TLayoutView* view = GetLayoutView();
    if (!view)
        return;
    // The template is never read again from its file here: that would throw away its unsaved
    // edits, and empty a template that was never saved.
    if (auto* templateView = dynamic_cast<TTemplateView*>(view); templateView && autoNode && autoNodeFile)
        templateView->PlaceAutoNode(*autoNodeFile);
    else if (saved)
        view->PageChanged();
    view->ValidateLayoutObjectCoordinates();
}

TDesignWindow* openLayoutDesigner(tTemplateLayout layout, TWindow* returnTo) {
    std::unique_ptr<TWindow> made =
        NewTemplateWindow(layout.layoutType == kNodeFileType ? kNodeDesignerViewID : kTemplateDesignerViewID);
    auto* window = dynamic_cast<TDesignWindow*>(made.get());
    TLayoutView* view = window ? window->GetLayoutView() : nullptr;
    if (!view)
        return nullptr;
    designers().push_back(std::move(made));
    // From its first drawing on, the designer shows each graphic of its own category.
    setDesignerWindowOpen(true);
    window->SetWindowToShowOnReturn(returnTo);
    view->SetLayout(std::move(layout));
    if (TToolPaletteWindow* palette = toolPalette()) {
        view->SetCurrentTool(palette->GetCurrentTool());
        palette->Show(true);
    }
    InstallNewMenu(kLayoutMenuID);
    InstallNewMenu(kLayoutViewMenuID);
    if (returnTo)
        returnTo->Show(false);
    if (auto* returnDesigner = dynamic_cast<TDesignWindow*>(returnTo);
        returnDesigner && returnDesigner->GetLayoutView())
        returnDesigner->GetLayoutView()->ShowCompanionWindows(false);
    // Its floating windows open before it, as the palette does, so the designer comes in front.
    view->ShowLayoutInfo(true);
    window->Show(true);
    window->Select();
    if (QWidget* widget = widgetOf(*view))
        widget->setFocus(Qt::OtherFocusReason);
    view->DoMenuCommand(cZoomToFit);
    // Objects an older designer or a changed page size left beyond the page come back onto it
    // (or go, with a word) before the operator works on them.
    view->ValidateLayoutObjectCoordinates();
    return window;
}

TDesignWindow* openLayoutFileInDesigner(OSType fileType, const FSSpec& file, TWindow* returnTo) {
    tTemplateLayout layout;
    try {
        if (readTemplateFile(file, fileType, layout) != kTemplateRead)
            return nullptr;
    } catch (const TFailure&) {
        // A file that ends before its records does not open half read.
        DisplayFailureMessage("Invalid Layout File; probably from a unknown version!");
        return nullptr;
    }
    // What older designers let into a file and nothing can print goes at once; the operator is
    // told, and the layout stays changed so that closing it offers the save that repairs the file.
    const tKindRuleRepairs repairs = removeObjectsAgainstKindRules(layout.objects);
    TDesignWindow* window = openLayoutDesigner(std::move(layout), returnTo);
    if (window && repairs.any()) {
        window->GetLayoutView()->SetChanged(true);
        DisplayNormalMessage(kindRuleRepairMessage(pascalToUtf8(file.name), repairs).c_str());
    }
    return window;
}

namespace {

// A new layout of the type and size in points (v height, h width), at 72 pixels to the inch.
tTemplateLayout untitledLayout(OSType type, const CLongPoint_AC& size) {
    tTemplateLayout layout;
    layout.layoutType = type;
    layout.pageHeight = size.v;
    layout.pageWidth = size.h;
    layout.inchHeight = float(size.v / 72.0);
    layout.inchWidth = float(size.h / 72.0);
    layout.resolution = 72;
    return layout;
}

} // namespace

TDesignWindow* openAutoNodeDesigner(const CLongPoint_AC& size, bool addStamp, TWindow* returnTo) {
    TDesignWindow* window = openLayoutDesigner(untitledLayout(kNodeFileType, size), returnTo);
    if (!window)
        return nullptr;
    TLayoutView& view = *window->GetLayoutView();
    const CLongRect_AC whole{0, 0, IntToFixed(size.v), IntToFixed(size.h)};
    TLayoutObject* image = view.AddObject(TImageObject::New(whole));
    view.SelectObject(image, true);
    view.SetIsAutoNode(true);
    view.ResizeObjectRelativeToNodeSize(addStamp);
    if (addStamp) {
        auto stamp = TStampObject::New({whole.bottom - IntToFixed(20), whole.left, whole.bottom, whole.right});
        stamp->fKind = kFileNameStampKind;
        stamp->fStyle.justification = teCenter;
        view.AddObject(std::move(stamp));
    }
    return window;
}

TDesignWindow* newLayoutInDesigner(OSType fileType, TWindow* returnTo) {
    // A node is proposed 5 × 7 in, any other layout 10 × 8 in (points: v height, h width).
    const auto size = askLayoutSize(fileType == kNodeFileType ? CLongPoint_AC{504, 360} : CLongPoint_AC{576, 720});
    if (!size)
        return nullptr;
    return openLayoutDesigner(untitledLayout(fileType, *size), returnTo);
}

size_t openLayoutDesignerCount() {
    return size_t(
        std::count_if(designers().begin(), designers().end(), [](const auto& window) { return window->IsShown(); }));
}

TDesignWindow* frontShownDesigner() {
    for (TWindow* window : windowsFrontToBack())
        if (auto* designer = dynamic_cast<TDesignWindow*>(window); designer && designer->IsShown())
            return designer;
    return nullptr;
}

std::optional<tGlobalRect> frontDesignerCoverableArea() {
    TDesignWindow* designer = frontShownDesigner();
    TView* scrollerView = designer ? designer->FindSubView(kDesignScrollerID) : nullptr;
    const auto* scroller = scrollerView ? widgetOf<QScrollArea>(*scrollerView) : nullptr;
    const QWidget* window = designer ? widgetOf(*designer) : nullptr;
    if (!scroller || !scroller->isVisible() || !window)
        return std::nullopt;
    const QWidget* page = scroller->viewport();
    tGlobalRect area = globalRectOf(QRect(page->mapToGlobal(QPoint(0, 0)), page->size()));
    area.top = window->geometry().top();
    return area;
}

void registerLayoutViewClasses() {
    registerViewClass<TDesignWindow>("TDesignWindow");
    registerViewClass<TLayoutView>("TLayoutView");
    registerViewClass<TTemplateView>("TTemplateView");
    registerViewClass<TLayoutSizeWindow>("TLayoutSizeWindow");
    registerViewClass<TWhiteBalanceWindow>("TWhiteBalanceWindow");
    registerViewClass<TWhiteBalanceView>("TWhiteBalanceView");
    registerViewClass<TChooseImageView>("TChooseImageView");
    registerViewClass<TToolPaletteWindow>("TToolPaletteWindow");
    registerViewClass<TObjectSizeWindow>("TObjectSizeWindow");
    registerViewClass<TObjectListWindow>("TObjectListWindow");
    registerViewClass<TLayoutObjectListView>("TLayoutObjectListView");
    registerViewClass<TMouseInfoWindow>("TMouseInfoWindow");
    registerViewClass<TLayoutSizeStackWindow>("TLayoutSizeStackWindow");
    registerViewClass<TImageSettingsWindow>("TImageSettingsWindow");
    registerObjectSettingsWindow(fourCC("imag"), kImageSettingsViewID);
    registerViewClass<TAttributeSettingsWindow>("TAttributeSettingsWindow");
    registerObjectSettingsWindow(fourCC("attr"), kAttributeSettingsViewID);
    registerViewClass<TStampSettingsWindow>("TStampSettingsWindow");
    registerObjectSettingsWindow(fourCC("stmp"), kStampSettingsViewID);
    registerViewClass<TTextSettingsWindow>("TTextSettingsWindow");
    registerObjectSettingsWindow(fourCC("text"), kTextSettingsViewID);
    registerViewClass<TEditTextSettingsWindow>("TEditTextSettingsWindow");
    registerObjectSettingsWindow(fourCC("edtx"), kEditTextSettingsViewID);
    registerViewClass<TDatabaseSettingsWindow>("TDatabaseSettingsWindow");
    registerObjectSettingsWindow(fourCC("dtbs"), kDatabaseSettingsViewID);
    registerViewClass<TBackColorSettingsWindow>("TBackColorSettingsWindow");
    registerObjectSettingsWindow(fourCC("bkco"), kBackColorSettingsViewID);
    registerViewClass<TNodeViewSettingsWindow>("TNodeViewSettingsWindow");
    registerObjectSettingsWindow(fourCC("node"), kNodeSettingsViewID);
    registerViewClass<TFileOverlaySettingsWindow>("TFileOverlaySettingsWindow");
    registerObjectSettingsWindow(fourCC("fovl"), kFileOverlaySettingsViewID);
    registerViewClass<TGroupPhotoSettingsWindow>("TGroupPhotoSettingsWindow");
    registerObjectSettingsWindow(fourCC("grou"), kGroupPhotoSettingsViewID);
    registerTextStyleViewClasses();
    // The editable text's window opens the one that edits every predefined string.
    registerViewClass<TEditPredefinedTextsWindow>("TEditPredefinedTextsWindow");
    registerOverlayViewClasses();
}
