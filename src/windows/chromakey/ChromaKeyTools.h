#pragma once
// The key view of the drop page's tool windows ('ddtw', 'ckto', 'natw'): the editor's key view
// bound to the manager and offscreens of the selected image node, so that the operator keys a
// node in place. It owns none of them: closing a tool window leaves the node's key whole. Every
// change keys the node's image again and redraws the node on its page.

#include "windows/chromakey/ChromaKeyView.h"

#include <optional>

inline constexpr OSType kDropToolWindowID = 0x64647477;      // 'ddtw'
inline constexpr OSType kChromaKeyToolWindowID = 0x636B746F; // 'ckto'
inline constexpr OSType kAllToolsWindowID = 0x6E617477;      // 'natw'
inline constexpr short kDefocusDialogID = 2148;

// The manager and offscreens a node keys with: its placed picture, what lies beneath it and the
// keyed composite. All null for a node that is not keyed.
struct tKeyedNodeWorlds {
    TKeyerMgr2* manager = nullptr;
    GWorldPtr foreground = nullptr;
    GWorldPtr background = nullptr;
    GWorldPtr output = nullptr;
};

// What the tool view needs of the image node it keys, besides its manager and offscreens.
class MKeyedNode {
public:
    virtual ~MKeyedNode() = default;
    // The node makes its offscreens again as it is redrawn, so the tool view asks for them each
    // time before it uses them; none: the ones it was bound with stay.
    virtual std::optional<tKeyedNodeWorlds> KeyingWorlds() const { return std::nullopt; }
    virtual void GetDefocusValues(SInt16* defocus, SInt16* inward, float* shrink) const = 0;
    virtual void SetDefocusValues(SInt16 defocus, SInt16 inward, float shrink) = 0;
    virtual void SaveCKPropertiesToFile() = 0;
    // The node's keyed output changed: the page draws the node again.
    virtual void RedrawKeyed() = 0;
};

class TChromaKeyTools : public TChromaKeyView {
public:
    ~TChromaKeyTools() override;

    // Binds the view to a node; nothing is drawn. A node that is an MKeyedNode also takes the
    // defocus values and is asked to draw again.
    void SetWorkingEnvironMent(TKeyerMgr2* mgr, GWorldPtr foreground, GWorldPtr background, GWorldPtr output,
                               TView* node);
    TView* GetOwnerImage() const { return fOwnerImage; }
    // Takes the node's manager and offscreens as they are now (they change as the node redraws);
    // a node that went leaves the view unbound.
    void FollowNode();

    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    // Keys the node's image and redraws the node (only when a manager and a node are set).
    void Refresh(bool) override;
    void DefaultsLoaded(SInt16 defocus, SInt16 inward, float shrink) override;
    TEventHandler* ManagerOwner() override;

    // The defocus dialog (2148) on the node's values; its OK hands them to the manager and node.
    void RunDefocusDialog();
    // What OK of the defocus dialog does: the view's own fields, the manager, the node and its
    // saved properties, then the node keyed again.
    void ApplyDefocusValues(SInt16 defocus, SInt16 inward, float shrink);

protected:
    bool OwnsImages() const override { return false; }

private:
    MKeyedNode* Node() const;
};

// Shows the three defocus values in the fields 'shri', 'inwa' and 'defo' of a view that has them.
void showDefocusFields(TView& view, SInt16 defocus, SInt16 inward, float shrink);
