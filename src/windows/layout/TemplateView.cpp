/*
 * Fills a template page with copies of a node and opens a node's own file for editing. The page
 * command and the node tool both ask for a node file, then for the grid, and end in
 * CreateN_UP_Page, which plans the page and adds the objects. The automatic node takes two
 * separate steps: CreateAutoNode stores the grid and transparency in the view and opens a
 * designer, and PlaceAutoNode later builds the page from the saved file with those stored values.
 * Until it is added, the node is held by a unique_ptr, so leaving early on the way frees it.
 */
#include "windows/layout/TemplateView.h"

#include "layout/files/TemplateFile.h"
#include "layout/objects/NodeViewObject.h"
#include "windows/layout/DesignWindow.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/CommandEnabling.h"
#include "platform/framework/FileDialogs.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/operator/UserMessages.h"

#include <QGuiApplication>

void TTemplateView::DoSetupMenus() {
    TLayoutView::DoSetupMenus();
    Enable(cNodePage, true);
    // Uses the same test as the command itself, so the item is enabled just when there is a node
    // with a file to open.
    Enable(cEditNodeTemplate, SelectedNode() != nullptr);
}

TNodeViewObject* TTemplateView::SelectedNode() const {
    // Nodes without a file name are passed over, not taken as a failure: with an unnamed node
    // selected ahead of a named one, the named one is returned.
    for (TLayoutObject* object : GetSelection())
        if (auto* node = dynamic_cast<TNodeViewObject*>(object); node && !node->fNodeFile.name.empty())
            return node;
    return nullptr;
}

void TTemplateView::DoMouseCommand(const tMouseDown& mouse) {
    if (GetCurrentTool() != kArrowTool || !(mouse.modifiers & optionKey)) {
        TLayoutView::DoMouseCommand(mouse);
        return;
    }
    // The first click of a double click arrives here with a count of 1 and is dropped, so it
    // neither selects nor drags anything.
    if (mouse.clickCount != 2)
        return;
    // The point takes the vertical coordinate first, and View2RealPt converts it in place from
    // view to page coordinates before the hit test.
    CLongPoint_AC real{mouse.where.y(), mouse.where.x()};
    Zoom().View2RealPt(real);
    auto* node = dynamic_cast<TNodeViewObject*>(ObjectAt(real, fourCC("node")));
    if (!node || node->fNodeFile.name.empty())
        return;
    // The opened node becomes the whole selection, so SelectedNode() then finds the same node.
    SelectAll(false);
    SelectObject(node, true);
    EditNodeTemplate(*node);
}

// For a node the drawn bounds are not used and the answer is null even on success, because
// CreateN_UP_Page adds the objects to the layout itself.
std::unique_ptr<TLayoutObject> TTemplateView::MakeDrawnObject(OSType kind, CLongRect_AC& bounds) {
    if (kind != fourCC("node"))
        return TLayoutView::MakeDrawnObject(kind, bounds);
    ChooseArrowTool();
    if (auto node = GetObjectFromNodeFile())
        CreateNodeLayoutPage(std::move(node));
    return nullptr;
}

TWindow* TTemplateView::EditNodeTemplate(const TNodeViewObject& node) {
    return openLayoutFileInDesigner(kNodeFileType, node.fNodeFile, GetWindow());
}

void TTemplateView::DoMenuCommand(CommandNumber command) {
    if (command == cEditNodeTemplate) {
        // The selection is looked up again here; without a suitable node the command ends quietly
        // and is not passed on to the layout view.
        if (const TNodeViewObject* node = SelectedNode())
            EditNodeTemplate(*node);
        return;
    }
    if (command != cNodePage) {
        TLayoutView::DoMenuCommand(command);
        return;
    }
    // Asks for the keys held at this moment, rather than those recorded with the last event Qt
    // delivered.
    if (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier) {
        CreateAutoNode();
        return;
    }
    if (auto node = GetObjectFromNodeFile())
        CreateNodeLayoutPage(std::move(node));
}

// Returns as soon as the designer is open and places nothing itself; that is left to PlaceAutoNode
// once there is a file.
TWindow* TTemplateView::CreateAutoNode() {
    std::unique_ptr<TWindow> window = NewTemplateWindow(kAutoNodeViewID);
    if (!window)
        return nullptr;
    const bool ok = PoseModally(*window) == fourCC("ok  ");
    // What was typed is kept for the next time, also after Cancel.
    const auto number = [&](OSType id) {
        auto* field = findSubViewAs<TCheckNumberText>(*window, id);
        return field ? SInt32(field->GetValue()) : 0;
    };
    const auto on = [&](OSType id) {
        auto* box = findSubViewAs<TCheckBox>(*window, id);
        return box && box->IsOn();
    };
    auto* columnFirst = findSubViewAs<TRadio>(*window, fourCC("rad2"));
    // Grid and transparency go into members because PlaceAutoNode needs them after this call has
    // ended. The spacings and the stamp choice are used up here and stay local.
    fAutoNodeGrid = {number(fourCC("rows")), number(fourCC("cols")), columnFirst && columnFirst->IsOn()};
    fAutoNodeTransparent = on(fourCC("tran"));
    const SInt32 rowSpacing = number(fourCC("prow"));
    const SInt32 columnSpacing = number(fourCC("pcol"));
    const bool addStamp = on(fourCC("addf"));
    // The controls belong to the window, so every value has to be read before this.
    window.reset();
    if (!ok)
        return nullptr;
    // Page sizes are given height first. An empty answer means no node size is left, and no
    // designer opens.
    const auto size =
        autoNodeSize({GetLayout().pageHeight, GetLayout().pageWidth}, fAutoNodeGrid, rowSpacing, columnSpacing);
    if (!size) {
        DisplayFailureMessage("The page leaves no room for a node in that grid with that spacing.");
        return nullptr;
    }
    return openAutoNodeDesigner(*size, addStamp, GetWindow());
}

tNodePageOutcome TTemplateView::PlaceAutoNode(const FSSpec& nodeFile) {
    auto node = placeNode({}, nodeFile);
    // A file that cannot be read shares the outcome invalidGrid with a bad grid; the message shown
    // tells the two apart.
    if (!node) {
        DisplayFailureMessage("The automatic node could not be read back from its file.");
        return tNodePageOutcome::invalidGrid;
    }
    // Set before the page is built, since the copies are cloned from this node.
    node->SetTransparent(fAutoNodeTransparent);
    return CreateN_UP_Page(std::move(node), fAutoNodeGrid, 0);
}

std::unique_ptr<TNodeViewObject> TTemplateView::GetObjectFromNodeFile() {
    tOpenFileRequest request;
    request.prompt = fileDialogPrompt(kNodeFilePrompt);
    request.fileTypes = {kNodeFileType};
    request.ownButton = "&Automatic Node…";
    // The nodes folder's reference is in folder form: the folder's own id, whatever its name.
    std::filesystem::path nodesFolder;
    // When the folder cannot be resolved, startFolder stays unset and the dialog is still shown.
    if (pathForFolder(gNodeFSSpec.vRefNum, gNodeFSSpec.parID, &nodesFolder) == noErr)
        request.startFolder = nodesFolder;
    const tOpenFileOutcome chosen = chooseFileOrButton(request);
    // Tested before the file: the button ends the dialog without one, and null keeps the callers
    // from asking for a grid as well.
    if (chosen.ownButtonPressed) {
        CreateAutoNode();
        return nullptr;
    }
    FSSpec file;
    if (!chosen.file || myMakeFSSpecFromPath(*chosen.file, &file) != noErr)
        return nullptr;
    // Only reached once a file is chosen, so cancelling the dialog leaves the selection as it was.
    SelectAll(false);
    return placeNode({}, file);
}

void TTemplateView::CreateNodeLayoutPage(std::unique_ptr<TNodeViewObject> node) {
    std::unique_ptr<TWindow> window = NewTemplateWindow(kNodePageViewID);
    if (!window)
        return;
    if (PoseModally(*window) != fourCC("ok  "))
        return;
    const auto number = [&](OSType id) {
        auto* field = findSubViewAs<TCheckNumberText>(*window, id);
        return field ? SInt32(field->GetValue()) : 0;
    };
    auto* columnFirst = findSubViewAs<TRadio>(*window, fourCC("rad2"));
    // This grid stays local and does not disturb the one kept for the automatic node.
    const tNodeGrid grid{number(fourCC("rows")), number(fourCC("cols")), columnFirst && columnFirst->IsOn()};
    const short imageNumber = short(number(fourCC("prmi")));
    window.reset();
    CreateN_UP_Page(std::move(node), grid, imageNumber);
}

tNodePageOutcome TTemplateView::CreateN_UP_Page(std::unique_ptr<TNodeViewObject> node, const tNodeGrid& grid,
                                                short imageNumber) {
    // A missing node is answered without a message.
    if (!node)
        return tNodePageOutcome::invalidGrid;
    const CLongRect_AC bounds = node->Bounds();
    // Sizes go in as height, then width: bounds with top 10, bottom 210, left 20 and right 320
    // give 200 by 300.
    const tNodePagePlan plan =
        planNodePage(GetRealSize(), {bounds.bottom - bounds.top, bounds.right - bounds.left}, grid);
    switch (plan.outcome) {
    case tNodePageOutcome::invalidGrid:
        DisplayFailureMessage("A page of nodes needs at least one row and one column, and a node of some size.");
        return plan.outcome;
    case tNodePageOutcome::doesNotFit:
        DisplayFailureMessage("Node object doesn't fit within layout bounds...");
        return plan.outcome;
    case tNodePageOutcome::placedOnce:
        AddObject(std::move(node));
        return plan.outcome;
    case tNodePageOutcome::grid:
        break;
    }
    // Every copy carries the first node's settings; each is made from it before it moves.
    node->fImagePosition = imageNumber;
    std::vector<std::unique_ptr<TLayoutObject>> copies;
    // Offset 0 is kept for the node itself, so the loop starts at 1: a plan of six offsets makes
    // five clones. The offsets count from the node's original place, so the node must not move
    // until the clones are made.
    for (size_t copy = 1; copy < plan.offsets.size(); ++copy) {
        copies.push_back(node->Clone());
        copies.back()->Offset(plan.offsets[copy]);
    }
    // Relies on a plan with the outcome `grid` having at least one offset.
    node->Offset(plan.offsets.front());
    // Ownership passes to the layout here, which is another reason the clones are made beforehand.
    // The node is added first and the copies follow in the plan's order.
    AddObject(std::move(node));
    for (auto& copy : copies)
        AddObject(std::move(copy));
    // Overlap is only reported; the objects are already on the page.
    if (plan.overlap)
        DisplayNormalMessage("Objects do overlap!");
    return plan.outcome;
}
