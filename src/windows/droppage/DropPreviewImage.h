#pragma once
// One image node of the drop page ('pict'): the view made for one `TDropNode`. It draws the
// node's prepared picture (`TDropImagePicture`: cropped to fill its frame or fitted whole,
// shifted, zoomed, turned and coloured) into the page's offscreen with its border and, when
// selected, its selection frame; an empty node shows a placeholder turned with the node.
//
// The operator fills it by dropping a thumbnail ('prim') or another node's image ('drim': a
// move, or a copy with Option) on it; selects it by a click (Shift deselects; other nodes are
// deselected unless the colour tool is current); zooms it with the zoom tool, shifts it by
// dragging under the move and shift-and-zoom tools, with the arrow keys, and zooms with "+"
// and "-"; turns it with the rotate commands; empties it with Delete (alert 1043) or sends its
// image to the trash with Control-Backspace; and drags its image to another node with a
// Control-press on the selected node.

#include "windows/chromakey/ChromaKeyTools.h"
#include "windows/chromakey/KeyViewDialogs.h"
#include "droppage/DropImageKeying.h"
#include "windows/droppage/DropView.h"
#include "windows/droppage/ToolWindowOwner.h"
#include "imaging/OwnedOffscreen.h"
#include "windows/framework/DataDrag.h"
#include "windows/framework/Draggers.h"
#include "windows/framework/TickPulse.h"

#include <memory>

class MDependable_AC;
class TDragHandler;
class TImageFileObject;
class TKeyerMgr2;

// The review window's page modes that key the page, and the chroma-key settings' preview kinds
// a double click shows.
inline constexpr OSType kModalPreviewWindowId = 0x6D647076; // 'mdpv'
inline constexpr OSType kPackageButtonsWindowId = 0x70616275; // 'pabu'
inline constexpr short kOneUpPageMode = 5;
inline constexpr short kChromaKeyTemplatePageMode = 6;
inline constexpr short kChromaKeyPreviewZoomed = 0;
inline constexpr short kChromaKeyPreviewPage = 1;
inline constexpr short kChromaKeyPreviewPrint = 2;
inline constexpr short kChromaKeyPreviewTemplate = 3;

// The package type of a node's image dragged to another node.
inline constexpr OSType kNodeImagePackageType = 0x6472696D; // 'drim'

class TDropPreviewImage;

// A node's image on its way to another node: the source node's view and its outline.
class TNodeImagePackage : public TDataPackage {
public:
    TNodeImagePackage(TDropPreviewImage* source, QPoint localPoint, const QRect& localFrame);
    TDropPreviewImage* GetSourceNode() const;
    QRect GetGlobalFrame() const { return fGlobalFrame; }
    // A copy leaves the source showing the image; Option held at the drop asks for it too.
    void SetCopy(bool copy) { fCopy = copy; }
    bool IsCopy() const { return fCopy; }

    void Offset(QPoint delta) override { fGlobalFrame.translate(delta); }
    QRect GetOutlineBounds() const override { return fGlobalFrame; }
    void Draw(QPainter& painter) const override;

private:
    QRect fGlobalFrame;
    bool fCopy = false;
};

class TDropPreviewImage : public TDropSubview,
                          public MFrameDraggable,
                          public MKeyedNode,
                          public MMaskedNode,
                          public MToolWindowOwner,
                          public vorn::MDropKeyingHost {
public:
    explicit TDropPreviewImage(vorn::TDropNode& node);
    ~TDropPreviewImage() override;

    vorn::TDropNode& GetNode() const { return fNode; }
    vorn::TDropImagePicture& GetPicture() const { return fNode.Image(); }
    bool IsSelected() const { return fNode.IsSelected(); }
    // The node shows its picture keyed over the page: there is a matte to save.
    bool IsKeyed() const;

    void DoPostCreate() override;
    void DrawIntoPage(GWorldPtr page) override;
    // The frame's size changed: the picture is placed and prepared again.
    void FrameChanged() override;
    // The node's picture changed (filled, emptied, shared): the page draws it again.
    void NodeChanged();

    void DoMouseCommand(const tMouseDown& mouse) override;
    void DoKeyEvent(const tKeyEvent& event) override;
    // An arrow, "+" or "-" let go: the picture held in its quick state is prepared in full.
    void DoKeyUp(const tKeyEvent& event) override;
    void DoCommandKeyEvent(const tKeyEvent& event) override;
    void DoMenuCommand(CommandNumber command) override;
    // Turns by the command (1151, 1152, 1153: 90, 180, 270 degrees), as the node's menu does: on the
    // review window's pages the image itself turns.
    void Turn(CommandNumber command);
    void DoSetupMenus() override;
    // The cursor over the node for the page's tool and the modifiers held.
    short GetCursorID(UInt16 modifiers) const;

    // Shows the sitting's image at `position` (a drop), then lets the page copy a first drop to
    // the alike nodes.
    void PreviewImage(short position);
    // Another node's image dropped here: moved, or copied when `copy`.
    void TakeNodeImage(TDropPreviewImage& source, bool copy);
    // Selects the node (alone unless the colour tool is current) and gives it the keys.
    void Select();
    void Deselect();
    // The node stops being the one worked on (another view of its window took the keys): it is
    // deselected and the tool windows are hidden; false in the modal preview window, which keeps
    // its node.
    bool ResignTarget();
    // Delete: asks alert 1043 and empties the node on its first item.
    void AskToEmpty();
    // The keyed page shown zoomed (a double click in the page modes 5 and 6, the image popup's
    // items 23 and 24), by the chroma-key settings' preview kind: 0 the node's picture at full
    // screen (DoZoomImage, at full size as the preview settings say); 1 the page as it is and 3
    // the settings' preview template (the page when there is none) holding the page's images,
    // each at the settings' preview resolution in the print preview window; 2 the settings'
    // preview template printed as a preview canvas, the page as its drop page. In mode 6 the
    // node is then selected again and edited. False when nothing was shown.
    bool ShowZoomed(short kind);
    // The node's picture at full screen in the print preview window: as the node makes it, from
    // the file at full size with `highRes`; a slot of thumbnail size shows its image file.
    void DoZoomImage(bool highRes);
    // Starts editing the node in a keying tool window bound to it: the all-tools window ('natw')
    // in mode 6, the chroma-key tool window ('ckto') in the other modes. Without a picture the
    // operator is told to choose one. Nothing in the modal preview window.
    void StartEdit();
    bool IsEditing() const { return fEditing; }
    // The node's shift, zoom and colour into the open tool windows' readouts and sliders: the
    // shift-and-zoom palette ('shzo'), the chroma-key tool window and the all-tools window.
    void UpdateToolWindowSettings() override;
    // The keying tool window let the node go.
    void StopEdit() override { fEditing = false; }

    // MToolWindowOwner (DropNodeSettings.cpp): the keying tool window's calls, on the node's
    // picture and its image's record.
    TView& EditedView() override { return *this; }
    void NudgePicture(QPoint delta) override { OffsetRect(delta); }
    void ZoomPicture(bool in) override;
    void ResetPicture() override;
    void MakeSettingsDefault() override;
    void ApplyShiftAndZoomToAll() override;
    void ApplyColourToMany(bool markedOnly) override;
    GWorldPtr ColourPicture(myImageColorAdjustInfo* colour) override;
    GWorldPtr NewUnadjustedPicture() override;
    void TakeColour(const myImageColorAdjustInfo& colour) override;

    // Follows the sitting's image list: a new file saved (1342) goes onto the extra displays, when
    // the input settings send new images there, as the node shows its image, or in the keyed page
    // modes as the keyed page (sent once for the page, by its first node); new tone settings
    // (1354) tone a sepia or old-time node's picture again; a record of the shown image written
    // by another window (1325) is taken up.
    void ListChanged(long change, void* object);
    // Where the node lies on the screen (global coordinates); empty when its page is not shown.
    QRect AreaOnScreen() const;
    // The keyed page last sent to the extra displays; null before.
    GWorldPtr GetCKPreview() const { return fCKPreviewWorld.get(); }

    // MFrameDraggable: the frame dragger shifts the picture, quickly while the mouse is held.
    void SetDragging(bool dragging) override;
    void OffsetRect(QPoint delta) override;

    // The pause (ticks) a Command-press holds before the node's image is dragged.
    static constexpr UInt32 kDragPauseTicks = 15;

    // --- Keying: masks, refinements and the records they travel in ---
    vorn::TDropImageKeying& GetKeying() const { return fNode.Image().Keying(); }
    TKeyerMgr2* GetChromaKeyMgr() const { return fNode.Image().GetChromaKeyMgr(); }
    void SetDoComposite(bool composite) { fNode.Image().SetDoComposite(composite); }
    // All four junk-mask entries in or out.
    void SetJunkMaskData(const tJunkMaskStructure* masks) { GetKeying().SetJunkMaskData(masks); }
    void GetJunkMaskData(tJunkMaskStructure* masks) const { GetKeying().GetJunkMaskData(masks); }
    void SetExclusionMask(const tJunkMaskStructure& mask) override {
        GetKeying().SetExclusionMask(mask);
        GetPicture().ExclusionMaskChanged();
    }
    tJunkMaskStructure GetExclusionMask() const override { return GetKeying().GetExclusionMask(); }
    // MMaskedNode (DropNodeMasks.cpp): the masks in the picture's pixels, edited on the picture.
    tMaskSet GetJunkMaskData() const override;
    void SetJunkMaskData(const tMaskSet& masks) override;
    void Prepare4Drawing(bool full) override;
    GWorldPtr MaskImage() const override;
    // Selected again when the hidden tool window let it go, and edited in its keying tool window.
    void EditAgain() override;
    std::optional<tKeyedNodeWorlds> KeyingWorlds() const override;
    void SetDefocusValues(SInt16 defocus, SInt16 inward, float shrink) override {
        GetKeying().SetDefocusValues(defocus, inward, shrink);
    }
    void GetDefocusValues(SInt16* defocus, SInt16* inward, float* shrink) const override {
        GetKeying().GetDefocusValues(defocus, inward, shrink);
    }
    // The keying tools keyed the node's picture into its composite: the page shows it.
    void RedrawKeyed() override;
    // Where the node is now, as its records load and save by it.
    vorn::tDropKeyingPlace KeyingPlace() const override;
    // In review mode 6 the all-tools window is bound to the node whose settings loaded.
    void KeyingLoaded(const vorn::tDropKeyingPlace& place) override;
    // The node's settings for the image it shows, by their order of precedence; in review mode 6
    // the all-tools window is then bound to the node. False when nothing loaded.
    bool LoadCKPropertiesFromFile();
    // `sayWhenNone`: asked for by the operator, who is told when the template has no defaults.
    bool LoadCKPropertiesFromTemplateFile(bool sayWhenNone = false);
    // The node's record into its image file where it may save; true when written.
    bool SaveAllSettingsToImage() override;
    void SaveCKPropertiesToFile() override { (void)SaveAllSettingsToImage(); }
    // The node's record into the chroma-key template's side file (review mode 6).
    bool SaveCKPropertiesWithCKFile(bool askIfChanged);
    // The image file's record applied to the sitting's images; the number changed.
    long ApplyCKPropertiesToAllFiles();
    // Alert 1018; its item 5 makes the node's shift, zoom and colour the chroma-key defaults.
    bool SetSettingsAsDefault();
    // Commands 1247 to 1249 on a keyed node: the matte, the picture with it, or the composite
    // with it, each where the save dialog says; nothing for other commands or a cancel.
    bool SaveMask(long command);
    // Full-size keying of the node's image in the chroma-key editor, with the page tool 'keyi'
    // and no progress window showing: from the drop page's tool window (Enter; the node is
    // deselected) or from the keying tool window's 'zmzm' button (the selection stays). False
    // when the editor did not open.
    bool GoToZoomChromaKeyMode();
    // The full-size keying's background: only the overlays ('ovly') before the node on the page,
    // each drawn as the page draws it, read where the node lies. The node's own background (all
    // the page beneath it) is left as it is. Null without a page.
    vorn::tOwnedOffscreen NewPrepareOverlayOffscreen2();
    bool GoToZoomChromaKeyMode2();

private:
    // A node of an order cell's Adjust editor (its modal preview window), which edits it with
    // its own tools.
    bool InAdjustEditor() const;
    void Configure();
    void DragImageAfterPause(QPoint where, bool copy);
    void PictureChanged();
    void ShowOnExternalDisplays();
    // The key views of the open tool windows bound to this node show the manager's modes.
    void KeyViewsShowModes();
    bool zoomChromaKey(bool fromKeyingToolWindow);
    // The image leaving the node: its settings go into its file first.
    void SaveLeavingImage();
    // What a node's new image brings about around the page's own steps: what the tool window's
    // boxes do not keep goes first; the tool window, the chroma-key template page's editing and
    // the page's texts follow.
    void BeforeNewImage(TDropView& page);
    void AfterNewImage(TDropView& page);
    TImageFileObject* ShownImage() const;
    // On the review window's pages a turn given on the node is the image's own: the thumbnail,
    // every view and every print of the image show it. The modal preview turns its node alone.
    bool TurnsTheImage() const;
    void TurnTheImage(CommandNumber command);

    vorn::TDropNode& fNode;
    std::unique_ptr<TDragHandler> fDragHandler;
    std::unique_ptr<TDragHandler> fNodeImageHandler;
    float fConfiguredFactor = 0;
    std::unique_ptr<CTickPulse> fDragPause;
    class CFocusWatch;
    std::unique_ptr<CFocusWatch> fFocusWatch;
    class CListWatch;
    std::unique_ptr<CListWatch> fListWatch;
    MDependable_AC* fWatchedList = nullptr;
    vorn::tOwnedOffscreen fCKPreviewWorld;
    bool fEditing = false;
};
