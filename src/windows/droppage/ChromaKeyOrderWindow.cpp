/*
 * Builds the order window's cells, turns their typed quantities into print requests and lends the
 * window's templates to other prints. Quantities and templates live in the cells alone; totals,
 * checks and orders are read afresh through Cells(), which finds the cells by picture identifier.
 * Previews, sub-jobs and print-size pictures share one hidden page, so each drawing begins by
 * cleaning it up. One static slot owns the window: closing gives back the print sources and
 * empties the page at once, while a posted command frees the object later. Opening builds the
 * window first and then its cells.
 */
#include "windows/droppage/ChromaKeyOrderWindow.h"

#include "windows/droppage/ChromaKeyTemplatePreviewWindow.h"
#include "windows/droppage/DropView.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/framework/Alerts.h"
#include "platform/framework/Application.h"
#include "platform/framework/Command.h"
#include "platform/framework/MenuBar.h"
#include "platform/framework/PostedCommands.h"
#include "windows/framework/Controls.h"
#include "windows/framework/OffscreenPicture.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "preferences/printers/SpoolerLock.h"
#include "preferences/printers/SpoolerStart.h"
#include "printing/counts/PrintCounts.h"
#include "printing/request/GeneralPrintHandler.h"
#include "printing/view/SittingImages.h"
#include "settings/Packages.h"
#include "sittings/ChangeCodes.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/naming/FileNameComponents.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <QGridLayout>
#include <QWidget>

#include <climits>
#include <string>

namespace {

constexpr OSType kTotal = fourCC("totl");
constexpr OSType kDrop = fourCC("drop");
constexpr OSType kCells = fourCC("cels");
constexpr OSType kPrintAll = fourCC("pral");
constexpr OSType kClearAll = fourCC("clal");
constexpr OSType kCDOfOrdered = fourCC("mkcd");
constexpr OSType kCDOfAll = fourCC("hrcd");
constexpr OSType kCDOfAllToo = fourCC("cntl");
constexpr OSType kSpooler = fourCC("proc");
constexpr OSType kCloseButton = fourCC("clse");
constexpr OSType kEdit = fourCC("edit");
constexpr OSType kUpdate = fourCC("updt");
// The first identifier of a run: slot n's control is this value plus n, so the quantity fields are
// 'qty0' to 'qty4'. The steps and package names below follow the same pattern.
constexpr OSType kQuantity0 = fourCC("qty0");
constexpr OSType kUp0 = fourCC("qup0");
constexpr OSType kDown0 = fourCC("qdn0");
constexpr OSType kPackageName0 = fourCC("pnm0");
constexpr OSType kPicture0 = fourCC("pc00");

// The event the step buttons send when pressed.
constexpr EventNumber kStepPressed = 10;
// The cells in a row of the window.
constexpr int kCellsPerRow = 4;
// Serves twice: as the window command the close button posts, and as the number of the command
// that frees the closed window.
constexpr CommandNumber cCloseOrderWindow = 2205;
// The print count kind of a confirmed order of the window.
constexpr short kOrderWindowCountKind = 10;
constexpr const char* kPrintAllParameter = "print all orders";
constexpr const char* kClearAllParameter = "clear all orders";
// The longest template name a file name of ours takes.
constexpr size_t kTemplateNameBytes = 63;
constexpr const char* kLoadingPreviewTitle = "Loading New Preview\u2026";

// A source that is no view gives 0, which matches none of the identifiers above, so its event
// falls through to the inherited handling.
OSType identifierOf(const TEventHandler* source) {
    const auto* view = dynamic_cast<const TView*>(source);
    return view ? view->GetIdentifier() : 0;
}

// The slot (0 to 4) of a step button or quantity field of that first identifier, or -1.
int slotOf(OSType identifier, OSType first) {
    // The lower bound is tested before subtracting, since an identifier below the first has no
    // slot. With first 'qup0', 'qup3' gives 3 and 'qup5' gives -1.
    return identifier >= first && identifier < first + vorn::kCKOrderPackageSlots ? int(identifier - first) : -1;
}

// Climbs from a control to the cell around it, the view itself included; null when no cell
// encloses it.
TCKView* cellOf(TView* view) {
    for (; view; view = view->GetSuperView())
        if (auto* cell = dynamic_cast<TCKView*>(view))
            return cell;
    return nullptr;
}

// Asks alert 2200 about all orders; true on its first item.
bool confirmAllOrders(const char* what) {
    const Str255 parameter(what);
    ParamText(parameter, nullptr, nullptr, nullptr);
    return Alert(kConfirmOrdersAlert) == 1;
}

// One package print request through the spooler.
short printPackage(short packageNumber, const vorn::tCKPackageRequest* order) {
    // Without an order the request keeps the handler's own quantity, template and image, as the CD
    // packages do.
    TGeneralPrintHandler request;
    request.PrintWhat(cPrint_Package, true, true);
    request.SetPackageNumberToPrint(packageNumber);
    if (order) {
        // The narrowing to short relies on PrintAllOrders having skipped quantities above
        // kMaxJobQuantity.
        request.SetPackageQuantity(short(order->quantity));
        request.SetCKTemplateToPrint(order->ckTemplate);
        request.SetImageNumberToPrint(order->imageNumber);
    }
    return request.Print();
}

// The window; a closed one waits here until it is freed.
std::unique_ptr<T_NUPCKViewWindow>& orderWindowSlot() {
    // Owns the window from opening until it is freed. A filled slot does not mean an open window,
    // so users of the slot test IsClosed() as well.
    static std::unique_ptr<T_NUPCKViewWindow> window;
    return window;
}

// Frees a closed order window once the event that closed it is over.
class TFreeOrderWindow : public TCommand {
public:
    // Keeps a reference instead of a bare pointer, because the window may be gone by the time the
    // command runs.
    explicit TFreeOrderWindow(T_NUPCKViewWindow* window) : TCommand(cCloseOrderWindow), fWindow(window->Reference()) {}
    void DoIt() override {
        std::unique_ptr<T_NUPCKViewWindow>& slot = orderWindowSlot();
        // A reopening may already have freed the closed window and put a new one in the slot. The
        // slot is emptied only while it still holds the very window this command was made for, and
        // that one is closed.
        if (fWindow.get() != nullptr && slot.get() == fWindow.get() && slot->IsClosed())
            slot.reset();
    }

private:
    CHandlerRef fWindow;
};

} // namespace

// Plain addition on the code's last byte, not decimal digits: image 9 gives 'pc09', but image 10
// gives 'pc0:' because ':' follows '9'. Use this function and never build the identifier from
// text.
OSType ckCellPictureId(long imageNumber) { return OSType(kPicture0 + imageNumber); }

// --- A cell ---

void TCKView::SetCell(short imageNumber, const FSSpec& ckTemplate, const Str255& stampText) {
    // Must run before the cell is drawn or looked up, as the picture's identifier depends on the
    // image number set here.
    fImageNumber = imageNumber;
    fTemplate = ckTemplate;
    fStampText = stampText;
    // A new cell's picture still carries 'pc00'. Renaming it by image number lets the window find
    // it among all cells; image numbers start at 1, so a picture not yet renamed is never taken
    // for an image's.
    if (TView* picture = FindSubView(kPicture0); picture && picture != this)
        picture->SetIdentifier(ckCellPictureId(imageNumber));
    for (int slot = 0; slot < vorn::kCKOrderPackageSlots; ++slot) {
        auto* name = findSubViewAs<TStaticText>(*this, OSType(kPackageName0 + slot));
        if (!name)
            continue;
        // Package numbers count from 1 and slots from 0. Slot 2 asks for package 3 and reads "3 "
        // and its name, or "Package 3" when there is no such package or its name is empty.
        tPrintPackage package;
        const std::string number = std::to_string(slot + 1);
        name->SetText(GetPackage(short(slot + 1), &package) && !package.name.text().empty()
                          ? number + " " + std::string(package.name.text())
                          : "Package " + number);
    }
}

// Looks for the identifier SetCell gave, so it finds nothing before SetCell has run for this
// image.
TOffscreenPicture* TCKView::Picture() {
    return findSubViewAs<TOffscreenPicture>(*this, ckCellPictureId(fImageNumber));
}

void TCKView::Rebuild() {
    auto* window = dynamic_cast<T_NUPCKViewWindow*>(GetWindow());
    if (window && window->GetDropView()) {
        TMyProgressIndicator* progress = getTMyProgressIndicator();
        progress->SetTitle(Str255::fromUtf8(kLoadingPreviewTitle));
        // Shown only when the drawing takes a while.
        progress->Start(-1, 30);
        DrawPreview();
        progress->Stop();
    }
    fEdited = false;
}

// Draws through the window's shared page, which holds one template at a time; whatever an earlier
// drawing left there is cleaned up first.
void TCKView::DrawPreview() {
    auto* window = dynamic_cast<T_NUPCKViewWindow*>(GetWindow());
    TDropView* drop = window ? window->GetDropView() : nullptr;
    if (!drop)
        return;
    drop->CleanUp();
    // Takes ownership of the drawn offscreen, so it is freed here unless the picture takes it
    // over.
    vorn::tOwnedOffscreen preview(
        drop->GetPage().DrawPreviewForCKWithImage(fTemplate, fImageNumber, fStampText, true, false));
    if (TOffscreenPicture* picture = Picture()) {
        // A failed drawing empties the picture, so that the cell does not go on showing an
        // outdated preview.
        if (preview)
            picture->SetOffscreen(std::move(preview));
        else
            picture->DisposeOffscreen();
        picture->Invalidate();
    }
}

// Poses the large preview modally and blocks until it is dismissed. Nothing is saved unless it
// ends on 'ok  '.
void TCKView::EditCurrentTemplate() {
    std::unique_ptr<TWindow> made = NewTemplateWindowOrNull(kCKTemplatePreviewViewID);
    auto* preview = dynamic_cast<TModalPreviewImageWindow*>(made.get());
    if (!preview)
        return;
    // The preview fills from the sitting the cells show.
    if (auto* window = dynamic_cast<T_NUPCKViewWindow*>(GetWindow()))
        if (TDropView* drop = window->GetDropView())
            preview->SetSources(drop->GetSitting(), drop->GetPictureSource());
    // The sources must be set by now, since this checks the image number against the page's
    // sitting and previews from it.
    preview->SetNewCKTemplate(fTemplate, fImageNumber);
    const bool accepted = PoseModally(*preview) == fourCC("ok  ");
    if (accepted) {
        // Saves while the preview's nodes still exist and before Rebuild, so that the cell is
        // drawn from the saved settings.
        preview->SaveChanges();
        Rebuild();
    }
    preview->Close();
    made.reset();
    // Set after Rebuild, which clears the flag; the other way round an accepted edit would leave
    // no trace.
    fEdited = true;
    // The image's record changed under the review window's page, whose node would otherwise
    // write its older framing back the next time it saves.
    TVORNFileHandler* sitting = getCurrentInputHandler();
    TImageFileList* list = sitting ? sitting->GetFileList() : nullptr;
    if (accepted && list)
        if (TImageFileObject* image = list->At(fImageNumber))
            list->Changed(cImageSettingsChanged, image);
}

bool TCKView::HasPackagesSelected() { return vorn::ckCellHasPackages(Order()); }

// Gathers the text as it stands in the fields, unchecked; turning it into numbers is left to the
// order functions. A slot without a field keeps its default entry.
vorn::tCKOrderCell TCKView::Order() {
    vorn::tCKOrderCell order;
    order.imageNumber = fImageNumber;
    order.ckTemplate = fTemplate;
    for (int slot = 0; slot < vorn::kCKOrderPackageSlots; ++slot)
        if (auto* field = findSubViewAs<TEditText>(*this, OSType(kQuantity0 + slot)))
            order.quantities[size_t(slot)] = field->GetText();
    return order;
}

// Leaves the window's total alone; a caller that changes quantities has to bring the total up to
// date itself, as StepQuantity and ClearAllOrders do.
void TCKView::SetQuantityText(int slot, const std::string& text) {
    if (auto* field = findSubViewAs<TEditText>(*this, OSType(kQuantity0 + slot)))
        field->SetText(text);
}

// Takes only the edit and update controls and the picture's edit event. Step buttons and quantity
// fields concern the window's total as well and are handled in the window's DoEvent.
void TCKView::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const OSType identifier = identifierOf(source);
    if (identifier == kEdit || eventNumber == mEditCellTemplate)
        EditCurrentTemplate();
    else if (identifier == kUpdate)
        Rebuild();
    else
        TView::DoEvent(eventNumber, source);
}

// --- The window ---

T_NUPCKViewWindow::T_NUPCKViewWindow() = default;

// Covers a window destroyed without Close, whose address would otherwise stay installed as a print
// source. After Close it does nothing.
T_NUPCKViewWindow::~T_NUPCKViewWindow() { Forget(); }

void T_NUPCKViewWindow::DoPostCreate() {
    TAlignWindow::DoPostCreate();
    // Prints made while the window is open take its templates.
    fSubJobBefore = gKeyTemplateSubJobSource.install(static_cast<MComposedSubJobSource*>(this));
    // Each install hands back the source it replaces, kept so that Forget can restore it.
    fPicturesBefore = gKeyTemplatePictures.install(static_cast<MKeyTemplatePictures*>(this));
    // Marks that there is something to give back; Forget clears it, so that a second call cannot
    // reinstall old sources.
    fKnown = true;
}

void T_NUPCKViewWindow::Forget() {
    if (!fKnown)
        return;
    // Restores the earlier source only while this window is still the installed one. If something
    // else was installed in the meantime, that one stays. The pictures below are treated the same
    // way.
    if (gKeyTemplateSubJobSource.get() == this)
        gKeyTemplateSubJobSource.install(fSubJobBefore);
    if (gKeyTemplatePictures.get() == this)
        gKeyTemplatePictures.install(fPicturesBefore);
    fKnown = false;
}

TDropView* T_NUPCKViewWindow::GetDropView() { return findSubViewAs<TDropView>(*this, kDrop); }

void T_NUPCKViewWindow::MakeCells(const FSSpec& ckTemplate) {
    TView* holder = FindSubView(kCells);
    TDropView* drop = GetDropView();
    if (!holder || !drop)
        return;
    // Removes the frames of earlier cells, so a repeated call does not double them. Cells()
    // returns a finished list, so removing views does not disturb the walk.
    for (TCKView* cell : Cells())
        if (TView* frame = cell->GetSuperView(); frame && frame != holder)
            (void)holder->RemoveSubView(frame);
    auto* grid = qobject_cast<QGridLayout*>(widgetOf(*holder) ? widgetOf(*holder)->layout() : nullptr);
    // The cells pack from the top left however few there are; a layout's alignment is no
    // property a view resource can set.
    if (grid)
        grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Taken from the page's sitting, the same one that supplies the file names below.
    const short count = drop->GetSitting().ImageCount();
    // A preview per image: the operator may stop them, the cells are made all the same.
    TMyProgressIndicator* progress = getTMyProgressIndicator();
    progress->SetTitle(Str255::fromUtf8(kLoadingPreviewTitle));
    progress->Start(count, 30);
    bool stopped = false;
    for (short n = 1; n <= count; ++n) {
        TView* frame = NewTemplateView(kChromaKeyOrderCellViewID, *holder);
        // A frame without a cell ends the loop. The cells made so far remain numbered from 1
        // without a gap, which Cells() depends on.
        auto* cell = findSubViewAs<TCKView>(*frame, kChromaKeyCellView);
        if (!cell)
            break;
        if (QWidget* widget = widgetOf(*frame); grid && widget) {
            // Taken out of its present place in the layout before being put in its own. Image 6
            // goes to row (6 - 1) / 4 = 1, column (6 - 1) % 4 = 1: the second cell of the second
            // row.
            grid->removeWidget(widget);
            grid->addWidget(widget, (n - 1) / kCellsPerRow, (n - 1) % kCellsPerRow);
        }
        // The image's file name serves as the stamp text. Set before drawing, because DrawPreview
        // uses the image, template and text stored here.
        cell->SetCell(n, ckTemplate, drop->GetSitting().FileName(n));
        if (!stopped) {
            cell->DrawPreview();
            // Once the operator stops, the remaining rounds skip the drawing but still make and
            // fill their cells, so those images can be ordered too.
            stopped = progress->Continue(1);
        }
    }
    progress->Stop();
    CalculateTotal();
}

// Asks for picture identifiers from image 1 upwards and stops at the first that is missing, so the
// list is in image order. The picture has to be a direct subview of its cell, or the walk ends
// there.
std::vector<TCKView*> T_NUPCKViewWindow::Cells() {
    std::vector<TCKView*> cells;
    for (long n = 1;; ++n) {
        TView* picture = FindSubView(ckCellPictureId(n));
        TCKView* cell = picture ? dynamic_cast<TCKView*>(picture->GetSuperView()) : nullptr;
        if (!cell)
            return cells;
        cells.push_back(cell);
    }
}

// Adds up every cell afresh instead of keeping a running sum, so typed, stepped and cleared
// quantities are all counted alike.
void T_NUPCKViewWindow::CalculateTotal() {
    std::vector<vorn::tCKOrderCell> orders;
    for (TCKView* cell : Cells())
        orders.push_back(cell->Order());
    if (auto* total = findSubViewAs<TStaticText>(*this, kTotal))
        total->SetText(std::to_string(vorn::ckOrderTotal(orders)));
}

void T_NUPCKViewWindow::ClearAllOrders() {
    for (TCKView* cell : Cells()) {
        const vorn::tCKOrderCell order = cell->Order();
        // Writes "0" only where the text counts as a positive quantity; an empty field stays
        // empty.
        for (int slot = 0; slot < vorn::kCKOrderPackageSlots; ++slot)
            if (vorn::ckOrderQuantity(order.quantities[size_t(slot)]) > 0)
                cell->SetQuantityText(slot, "0");
    }
    if (auto* total = findSubViewAs<TStaticText>(*this, kTotal))
        total->SetText("0");
}

bool T_NUPCKViewWindow::WereAnyPackagesSelected() {
    for (TCKView* cell : Cells())
        if (cell->HasPackagesSelected())
            return true;
    return false;
}

// Reads all cells before the first request goes out, so the whole order reflects one state of the
// window.
void T_NUPCKViewWindow::PrintAllOrders() {
    std::vector<vorn::tCKOrderCell> orders;
    for (TCKView* cell : Cells())
        orders.push_back(cell->Order());
    // A request the print handler refuses reports itself; the others still go.
    for (const vorn::tCKPackageRequest& order : vorn::ckOrderRequests(orders)) {
        // Tested before printPackage narrows the quantity to short. The request is left out whole,
        // not cut down, and the operator is told; the remaining requests still print.
        if (order.quantity > kMaxJobQuantity) {
            const std::string text = "The print quantity " + std::to_string(order.quantity) +
                                     " is more than one print can carry (" + std::to_string(kMaxJobQuantity) +
                                     "). Please print it in several parts.";
            DisplayFailureMessage(text);
            continue;
        }
        (void)printPackage(order.packageNumber, &order);
    }
}

// For all images a single request suffices. For the ordered ones the cells' choice is passed on as
// marks in the sitting, which the package for marked images works from.
void T_NUPCKViewWindow::MakeCD(bool all) {
    if (all) {
        (void)printPackage(kCDOfAllImagesPackage, nullptr);
        return;
    }
    TVORNFileHandler* sitting = getCurrentInputHandler();
    TImageFileList* list = sitting ? sitting->GetFileList() : nullptr;
    if (!list)
        return;
    // Adds marks and removes none: images marked beforehand stay marked, and the marks remain
    // after the request.
    for (TCKView* cell : Cells())
        if (cell->HasPackagesSelected())
            if (TImageFileObject* image = list->At(cell->GetImageNumber()))
                image->MarkImage(true);
    // Counts the marks in the sitting, not those just set, and sends no request when there are
    // none.
    if (vorn::sittingMarkedImageCount() > 0)
        (void)printPackage(kCDOfMarkedImagesPackage, nullptr);
}

FSSpec T_NUPCKViewWindow::GetTemplateForImageNumber(long imageNumber) {
    TView* picture = FindSubView(ckCellPictureId(imageNumber));
    if (auto* cell = picture ? dynamic_cast<TCKView*>(picture->GetSuperView()) : nullptr)
        return cell->GetTemplate();
    // An empty name stands for "no such cell"; SubJob and RenderKeyTemplate both test the name's
    // length for it.
    return FSSpec{};
}

std::unique_ptr<tComposedSubJob> T_NUPCKViewWindow::SubJob(long imageNumber, const std::function<long()>&) {
    // A request that names no image (a number below 1) falls back to the sitting's current one.
    if (imageNumber < 1)
        if (const TVORNFileHandler* sitting = getCurrentInputHandler())
            imageNumber = sitting->GetCurrentFile();
    const FSSpec ckTemplate = GetTemplateForImageNumber(imageNumber);
    TDropView* drop = GetDropView();
    if (!drop || ckTemplate.name.length() == 0)
        return nullptr;
    // The order matters: empty the shared page, lay the template out on it, then make the sub-job
    // from that page. A template that cannot be drawn gives null instead of a sub-job from an
    // empty page.
    drop->CleanUp();
    if (drop->DrawViews(ckTemplate, true) != noErr)
        return nullptr;
    return vorn::ckTemplateSubJob(drop->GetPage(), imageNumber);
}

// Unlike SubJob it has no fallback to the current image. The caller owns the returned offscreen,
// as DrawPreview does with the one it gets from the same call.
GWorldPtr T_NUPCKViewWindow::RenderKeyTemplate(long imageNumber) {
    const FSSpec ckTemplate = GetTemplateForImageNumber(imageNumber);
    TDropView* drop = GetDropView();
    // The upper bound guards the cast to short below: 40000 would wrap to -25536 and name no
    // image.
    if (!drop || ckTemplate.name.length() == 0 || imageNumber < 1 || imageNumber > SHRT_MAX)
        return nullptr;
    drop->CleanUp();
    return drop->GetPage().DrawPreviewForCKWithImage(ckTemplate, short(imageNumber), Str255(), true, true);
}

void T_NUPCKViewWindow::StepQuantity(TView& button, bool up, EventNumber eventNumber) {
    TCKView* cell = cellOf(&button);
    const int slot = slotOf(button.GetIdentifier(), up ? kUp0 : kDown0);
    // Only the press changes the quantity, so other events from the same button do not step it
    // again. The total is recomputed either way.
    if (cell && slot >= 0 && eventNumber == kStepPressed)
        cell->SetQuantityText(slot, vorn::ckOrderQuantityStepped(cell->Order().quantities[size_t(slot)], up));
    CalculateTotal();
}

void T_NUPCKViewWindow::BringSpoolerForward() {
    // Another program's window is not ours to raise; a spooler that does not serve the spool
    // folder is offered to be started.
    const std::optional<std::filesystem::path> spool = spoolFolderPath();
    // With no spool folder known the start is offered too, as there is nothing to ask about a
    // serving spooler.
    if (spool && isSpoolerServing(*spool))
        return;
    if (Alert(kStartSpoolerAlert) == 1)
        LaunchSpoolerApp(false);
}

void T_NUPCKViewWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const OSType identifier = identifierOf(source);
    auto* view = dynamic_cast<TView*>(source);
    // Step buttons and quantity fields are runs of five identifiers, so they are tested by range
    // before the switch on single ones.
    if (view && (slotOf(identifier, kUp0) >= 0 || slotOf(identifier, kDown0) >= 0)) {
        StepQuantity(*view, slotOf(identifier, kUp0) >= 0, eventNumber);
        return;
    }
    if (slotOf(identifier, kQuantity0) >= 0) {
        CalculateTotal();
        return;
    }
    switch (identifier) {
    case kPrintAll:
        // Checked before the alert, so the operator is not asked to confirm an empty order.
        if (!WereAnyPackagesSelected()) {
            DisplayFailureMessage(kNoPackagesSelectedMessage);
        } else if (confirmAllOrders(kPrintAllParameter)) {
            // The count goes up by one per confirmed order, however many requests it sends.
            PrintAllOrders();
            (void)addToPrintCount(1, kOrderWindowCountKind, 0, 0);
        }
        return;
    case kClearAll:
        if (confirmAllOrders(kClearAllParameter))
            ClearAllOrders();
        return;
    case kCDOfOrdered:
        if (!WereAnyPackagesSelected())
            DisplayFailureMessage(kNoPackagesSelectedMessage);
        else
            MakeCD(false);
        return;
    case kCDOfAll:
    case kCDOfAllToo:
        MakeCD(true);
        return;
    case kSpooler:
        BringSpoolerForward();
        return;
    case kCloseButton:
        // Posted so that the window does not close while its own button's event is still being
        // handled; the command comes back through DoMenuCommand. Without an application there is
        // nothing to post to, so it closes directly.
        if (gApplication)
            postWindowMenuCommand(this, cCloseOrderWindow);
        else
            Close();
        ShowMenuBar();
        return;
    default:
        TAlignWindow::DoEvent(eventNumber, source);
    }
}

void T_NUPCKViewWindow::DoMenuCommand(CommandNumber command) {
    if (command == cCloseOrderWindow)
        Close();
    else
        TAlignWindow::DoMenuCommand(command);
}

void T_NUPCKViewWindow::Close() {
    // The teardown runs once even if Close is called again; the inherited Close below runs each
    // time.
    if (!fClosed) {
        fClosed = true;
        // Clears 'nupc' so that a search by identifier no longer finds the closed window while it
        // waits to be freed.
        SetIdentifier(0);
        // Comes before the page is cleaned up, so prints stop drawing through it first.
        Forget();
        // The hidden page's nodes watch the sitting's image list: they go now, while the list is
        // there, not when the window is freed, which may come after the sitting has gone.
        if (TDropView* drop = GetDropView())
            drop->CleanUp();
        // This object is still in use further up the call, so it is not freed here. Without an
        // application it stays in the slot until the next opening or the program's end.
        if (gApplication && orderWindowSlot().get() == this)
            gApplication->PostCommand(std::make_unique<TFreeOrderWindow>(this));
    }
    TAlignWindow::Close();
}

T_NUPCKViewWindow* openChromaKeyOrderWindow(const FSSpec& ckTemplate) {
    // The name comes from the page or the settings and goes into paths: one plain file name only.
    if (!isSafeFileNameComponent(ckTemplate.name.text(), kTemplateNameBytes)) {
        DisplayFailureMessage("Could not find template\u2026");
        return nullptr;
    }
    std::unique_ptr<T_NUPCKViewWindow>& slot = orderWindowSlot();
    // An open window is merely brought forward with its cells and their templates as they are; the
    // template passed in counts only when a window is made.
    if (!slot || slot->IsClosed()) {
        // Frees a closed window still waiting in the slot. Its pending command then finds it gone
        // and leaves the new window alone.
        slot.reset();
        std::unique_ptr<TWindow> made = NewTemplateWindowOrNull(kChromaKeyOrderViewID);
        auto* window = dynamic_cast<T_NUPCKViewWindow*>(made.get());
        if (!window)
            return nullptr;
        // Released only after the cast has succeeded: on failure the made window still frees
        // itself, and on success the slot becomes its sole owner.
        made.release();
        slot.reset(window);
        slot->MakeCells(ckTemplate);
    }
    slot->Show(true);
    slot->Select();
    return slot.get();
}

T_NUPCKViewWindow* openedChromaKeyOrderWindow() {
    // A closed window may still sit in the slot, so it is reported as none.
    std::unique_ptr<T_NUPCKViewWindow>& slot = orderWindowSlot();
    return slot && !slot->IsClosed() ? slot.get() : nullptr;
}

// Has to run before the window is first opened, so that the view resources can create these
// classes by name.
void registerChromaKeyOrderClasses() {
    registerViewClass<T_NUPCKViewWindow>("T_NUPCKViewWindow");
    registerViewClass<TCKView>("TCKView");
}
