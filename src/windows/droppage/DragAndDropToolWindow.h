#pragma once
// The drop page's tool window ('ddtw', view resource 1204): a floating palette under the
// thumbnail strip and the print toolbar that edits the page's selected node through seven panels
// chosen with the popup 'opti': node information, shift and zoom, shift, zoom, colour, rotation
// and chroma keying. The page makes it on first use, binds itself (SetDropView) and frees it
// with itself.
//
// The shown panel sits in 'dflt'; the others are hidden. Arrows nudge the node's picture by 3
// pixels and the zoom buttons zoom it, a step at the press and more while held, the node in its
// fast dragging state until the release. Shift and zoom go to the alike nodes ('apsm') or to all
// ('apal'); the colour panel's values are saved to and loaded from colour settings files. Done,
// and hiding the window, go back to the node information panel.

#include "windows/droppage/ColorAdjustView.h"
#include "windows/droppage/DropToolWindows.h"
#include "windows/framework/AlignWindow.h"
#include "platform/toolbox/Installed.h"

#include <memory>
#include <string>

namespace vorn {
class TDropNode;
class TDropPage;
} // namespace vorn

inline constexpr short kDragAndDropToolViewID = 1204;
inline constexpr OSType kDragAndDropToolWindowID = 0x64647477; // 'ddtw'

enum : short {
    kNodeInfoPanel = 1,
    kShiftAndZoomPanel = 2,
    kShiftPanel = 3,
    kZoomPanel = 4,
    kColourPanel = 5,
    kRotationPanel = 6,
    kKeyingPanel = 7,
};

// What the window shows of an image of the sitting, by list position; the program reads the
// current input handler's list, tests install their own.
struct tDropImageFacts {
    std::string fileName; // UTF-8
    std::string folder;   // UTF-8, the folder's full path
    short scalingFactor = 0;
};
using DropImageFactsSource = tDropImageFacts (*)(short position);
extern vorn::Installed<DropImageFactsSource> gDropImageFactsSource;

// The colour panel of the tool window: its target is the window's selected node.
class TDragDropColorAdjustView : public TDropPictureColorAdjustView {
public:
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    // The colour to the other nodes that show the selected node's image, or (Option held) to
    // every node with an image.
    void ApplyColorSettingsToAll(bool all);

protected:
    vorn::TDropImagePicture* TargetPicture() override;

private:
    vorn::TDropNode* SelectedNode();
};

class TDragAndDropToolWindow : public TAlignWindow, public MDropToolWindow {
public:
    TDragAndDropToolWindow();
    ~TDragAndDropToolWindow() override;

    // Opens on the shift-and-zoom panel.
    void DoPostCreate() override;
    // Under the thumbnail strip and the print toolbar.
    tFrameOffset GetOffset() const override;

    // The page the window serves (not owned; the page frees the window first).
    void SetDropView(vorn::TDropPage* page);
    // MDropToolWindow: the page's view, whose node views the keying tools are bound to.
    void SetDropView(TDropView* page) override;
    OSType CurrentTool() const override;
    // The view of the page's selected node; null without one.
    TDropPreviewImage* GetSelectedNodeView() const;
    // The keying tools 'tool' follow the selected node: bound to it when it is keyed, else
    // unbound; the keying panel's item and the zoomed keying button are usable only for a
    // keyed node.
    void BindKeyingTools();
    vorn::TDropPage* GetDropView() const { return fDropView; }
    // The page's selected node; null without one or without a page.
    vorn::TDropNode* GetSelectedView() const;

    // The rules of a window coming forward: a node without an image shows the node
    // information; a node of the chroma-key mode (5) on a page of one image slot the keying
    // panel. Then UpdateInfo.
    void Activate(bool active);
    // The selected node's names, size and thumbnail.
    void UpdateInfo();
    // A node was just selected: an empty node shows the node information; a node with an image
    // moves on from the node information to shift and zoom (a panel the operator chose stays).
    void NodeSelected();
    // The selected node took another image: the colour panel, when shown, reads its colour anew.
    void NodeImageChanged();

    // The window keeps off the selected node, which it edits: over the Adjust editor's picture
    // too, and as a panel changes its height.
    void KeepOffSelectedNode();

    short GetCurrentPanel() const { return fCurrentPanel; }
    TDragDropColorAdjustView* GetColourPanel();

    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

    void ApplyShiftOptionsToAll(bool all);
    void ApplyZoomOptionsToAll(bool all);
    void ApplyShiftAndZoomOptionsToAll(bool all);
    void SaveColorAdjustSetting();
    void LoadColorAdjustSetting();
    // Back to the node information panel; the colour session ends.
    void Done();
    // The window was hidden: Done, keeping in mind whether it was keying the selected node.
    void Hidden();

private:
    void ChoosePanel(short item);
    void ShowPanel(short item);
    void SetPopupItem(OSType popup, short item);
    void EnableColourFiles();
    void ApplyToAll(int kind, bool all);
    bool NodeAction(OSType control, EventNumber eventNumber, vorn::TDropNode& node);

    vorn::TDropPage* fDropView = nullptr;
    CHandlerRef fPageView;
    // The node the keying panel was on when the window was hidden; only compared, never used.
    const vorn::TDropNode* fKeyingWhenHidden = nullptr;
    short fCurrentPanel = kNodeInfoPanel;
    std::unique_ptr<QObject> fWatcher;
};

void registerDragAndDropToolWindowClasses();
