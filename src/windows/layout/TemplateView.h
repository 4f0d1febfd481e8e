#pragma once
// The layout view of the template designer: everything of TLayoutView, and command 1107, which
// fills the page with copies of a node file in rows and columns (an N-up page). The node is
// chosen from the nodes folder, the grid asked in window 1115 ('rows', 'cols', the image number
// 'prmi' and the copy order 'rad2'); the plan is planNodePage's (layout/design/NodePage.h).

#include "layout/design/NodePage.h"
#include "windows/layout/LayoutView.h"

class TNodeViewObject;

inline constexpr CommandNumber cNodePage = 1107;
// Opens the selected node's own layout in a node designer; this designer comes back when it
// closes, the node drawn again from its file when it was saved.
inline constexpr CommandNumber cEditNodeTemplate = 1317;
inline constexpr short kNodePageViewID = 1115;
inline constexpr short kNodeFilePrompt = 6;
inline constexpr short kAutoNodeViewID = 1132;

class TTemplateView : public TLayoutView {
public:
    void DoSetupMenus() override;
    void DoMenuCommand(CommandNumber command) override;
    // With Option (Alt) held the arrow only opens nodes: a double click on one edits its
    // definition as command 1317 does; any other Option click does nothing.
    void DoMouseCommand(const tMouseDown& mouse) override;
    // The node tool places nodes as command 1107 does: from a node file the operator chooses, in
    // the grid asked; nothing without a file.
    std::unique_ptr<TLayoutObject> MakeDrawnObject(OSType kind, CLongRect_AC& bounds) override;

    // The node command 1317 edits: the first selected node that names its file; null when none.
    TNodeViewObject* SelectedNode() const;
    // Opens the node's file in a node designer; null (the reader's message shown) when it cannot.
    TWindow* EditNodeTemplate(const TNodeViewObject& node);

    // A node of the file the operator chooses in the nodes folder, at the page's top left in its
    // own size; null when nothing was chosen or the file is no node definition. The dialog's
    // Automatic Node button makes an automatic node instead (CreateAutoNode) and answers null.
    std::unique_ptr<TNodeViewObject> GetObjectFromNodeFile();
    // Asks the grid (window 1115) and builds the page; the node is dropped on Cancel.
    void CreateNodeLayoutPage(std::unique_ptr<TNodeViewObject> node);
    // Adds the node and its copies as the plan has them, or tells why not; answers the outcome.
    tNodePageOutcome CreateN_UP_Page(std::unique_ptr<TNodeViewObject> node, const tNodeGrid& grid, short imageNumber);

    // The automatic node (command 1107 with Option): asks the grid and spacing in window 1132
    // ('rows', 'cols', 'prow', 'pcol', the stamp 'addf', transparency 'tran', the order 'rad2'),
    // and opens a node designer on a new node of the size that grid leaves, with one image slot,
    // this window hidden until it closes. Answers the node designer, null when none opened.
    TWindow* CreateAutoNode();
    // Places the saved automatic node in the grid last asked (image number 0).
    tNodePageOutcome PlaceAutoNode(const FSSpec& nodeFile);
    const tNodeGrid& AutoNodeGrid() const { return fAutoNodeGrid; }

private:
    tNodeGrid fAutoNodeGrid;
    bool fAutoNodeTransparent = false;
};
