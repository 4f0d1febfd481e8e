#pragma once
// The multi-image chroma-key order window ('nupc', view resource 2205): a floating window with one
// cell ('ckvw', view resource 2206) per image of the sitting. A cell shows its image keyed into
// its chroma-key template and five package quantities with steps up and down; the window sums
// them ('totl'), prints every order ('pral', one package request per image and package), clears
// them ('clal'), makes a CD of the ordered images ('mkcd') or of all ('hrcd', 'cntl'), starts the
// spooler ('proc') and closes ('clse'). A double click on a cell's picture (or its 'edit') opens
// the large preview (view 2207) on the cell's template and image.
//
// While the window is open, prints take the template of the image they print from it: the
// window's hidden page 'drop' is the composed sub-job of every canvas spooled meanwhile, and
// draws the picture of every image slot the station draws itself.
// Nothing is kept when it closes.

#include "droppage/ChromaKeyOrders.h"
#include "windows/framework/AlignWindow.h"
#include "platform/toolbox/MacTypes.h"
#include "layout/drawing/SlotPictureSource.h"
#include "printing/jobs/ComposedSubJob.h"

#include <memory>
#include <vector>

class TDropView;
class TOffscreenPicture;

inline constexpr short kChromaKeyOrderViewID = 2205;
inline constexpr short kChromaKeyOrderCellViewID = 2206;
inline constexpr OSType kChromaKeyOrderWindowId = 0x6E757063; // 'nupc'
// Asks before all orders print or clear; the parameter says which.
inline constexpr short kConfirmOrdersAlert = 2200;
// The spooler does not run: item 1 starts it.
inline constexpr short kStartSpoolerAlert = 1062;
// The packages that make a CD: of the marked images, and of every image.
inline constexpr short kCDOfMarkedImagesPackage = 6;
inline constexpr short kCDOfAllImagesPackage = 7;
inline constexpr const char* kNoPackagesSelectedMessage = "You have not selected any packages!";

// The picture view of cell n: 'pc00' + n.
OSType ckCellPictureId(long imageNumber);

class TCKView : public TView {
public:
    TCKView() = default;

    // What the cell shows: its image, its template and the text its stamps take.
    void SetCell(short imageNumber, const FSSpec& ckTemplate, const Str255& stampText);
    short GetImageNumber() const { return fImageNumber; }
    const FSSpec& GetTemplate() const { return fTemplate; }
    bool WasEdited() const { return fEdited; }

    // Draws the template with the cell's image at screen resolution through the window's page
    // into the cell's picture; without the page only the edited flag is cleared.
    void Rebuild();
    // The same without a progress run of its own, for a caller that runs one.
    void DrawPreview();
    // The large preview on the cell's template and image; on OK the nodes' settings are saved
    // into the image file and the cell redrawn.
    void EditCurrentTemplate();
    bool HasPackagesSelected();

    // The quantities as typed, slot 0 first.
    vorn::tCKOrderCell Order();
    void SetQuantityText(int slot, const std::string& text);

    // 'edit' and a double click on the picture edit, 'updt' rebuilds.
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

private:
    TOffscreenPicture* Picture();

    bool fEdited = false;
    FSSpec fTemplate;
    short fImageNumber = 0;
    Str255 fStampText;
};

class T_NUPCKViewWindow : public TAlignWindow, public MComposedSubJobSource, public MKeyTemplatePictures {
public:
    T_NUPCKViewWindow();
    ~T_NUPCKViewWindow() override;

    void DoPostCreate() override;

    // One cell per image of the sitting, image n in cell n, each with `ckTemplate`, drawn under
    // the progress window; cells after a stop show no preview until rebuilt.
    void MakeCells(const FSSpec& ckTemplate);
    // The cells for images 1, 2, … up to the first image without one.
    std::vector<TCKView*> Cells();
    TDropView* GetDropView();

    void ClearAllOrders();
    void CalculateTotal();
    bool WereAnyPackagesSelected();
    void MakeCD(bool all);
    void PrintAllOrders();
    // The template of cell n; none (an empty name) without such a cell.
    FSSpec GetTemplateForImageNumber(long imageNumber);

    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void DoMenuCommand(CommandNumber command) override;
    // Hidden, no longer found as 'nupc' and freed once the event that closed it is over.
    void Close() override;
    bool IsClosed() const { return fClosed; }

    // MComposedSubJobSource: the template of the image printed (the request's, else the
    // sitting's current one) with that image in every slot.
    std::unique_ptr<tComposedSubJob> SubJob(long imageNumber, const std::function<long()>& nextChromaKeyImage) override;
    // MKeyTemplatePictures: the template of cell n with image n at print resolution, drawn
    // through the window's page; null without such a cell.
    GWorldPtr RenderKeyTemplate(long imageNumber) override;

private:
    void StepQuantity(TView& button, bool up, EventNumber eventNumber);
    // No longer the source of the prints' templates.
    void Forget();
    void BringSpoolerForward();

    bool fClosed = false;
    MComposedSubJobSource* fSubJobBefore = nullptr;
    MKeyTemplatePictures* fPicturesBefore = nullptr;
    bool fKnown = false;
};

// The open order window, made once and brought forward, its cells made for the sitting's images
// with `ckTemplate` (a chroma-key template); null when it cannot be made or the template's name
// is no plain file name.
T_NUPCKViewWindow* openChromaKeyOrderWindow(const FSSpec& ckTemplate);
// The open order window, or null.
T_NUPCKViewWindow* openedChromaKeyOrderWindow();

void registerChromaKeyOrderClasses();
