/*
 * Lets a tool window key an image node in place, using a manager and offscreens borrowed from that
 * node. DoEvent, Refresh and the defocus dialog begin with FollowNode, which takes the node's
 * present worlds when it offers them and unbinds the view when the node has gone. New defocus
 * values pass through ApplyDefocusValues to the fields, the manager and the node, and Refresh then
 * renders and has the node drawn again. The borrowed pointers must be let go before the base
 * destructor runs.
 */
#include "windows/chromakey/ChromaKeyTools.h"

#include "platform/framework/KeyEvents.h"
#include "windows/framework/Controls.h"
#include "windows/framework/DrawnView.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"

#include <cstdlib>
#include <string>

namespace {

constexpr OSType kShrinkField = fourCC("shri");
constexpr OSType kInwardBox = fourCC("inwa");
constexpr OSType kDefocusField = fourCC("defo");

// The defocus control may be a number field, a popup of values from 0, or a plain text field.
SInt16 defocusShown(TView& view) {
    TView* control = view.FindSubView(kDefocusField);
    if (auto* number = dynamic_cast<TCheckNumberText*>(control))
        return SInt16(number->GetValue());
    // Popup items count from 1 and the values from 0, so item 4 reads as defocus 3;
    // showDefocusFields adds the 1 back.
    if (auto* popup = dynamic_cast<TPopup*>(control))
        return SInt16(popup->GetChosenItem() - 1);
    if (auto* text = dynamic_cast<TEditText*>(control))
        return SInt16(std::atoi(text->GetText().c_str()));
    return 0;
}

} // namespace

void showDefocusFields(TView& view, SInt16 defocus, SInt16 inward, float shrink) {
    if (auto* field = findSubViewAs<TFloatText>(view, kShrinkField))
        field->SetValue(shrink);
    if (auto* box = findSubViewAs<TCheckBox>(view, kInwardBox))
        box->SetOn(inward != 0);
    TView* control = view.FindSubView(kDefocusField);
    if (auto* popup = dynamic_cast<TPopup*>(control))
        popup->SetChosenItem(short(defocus + 1));
    else if (auto* text = dynamic_cast<TEditText*>(control))
        text->SetText(std::to_string(defocus));
}

// This body runs before the base destructor, which disposes whatever fForeground, fBackground and
// fOutput still hold; by then ReleaseBorrowed has set them to null.
TChromaKeyTools::~TChromaKeyTools() {
    // The node's offscreens and manager are the node's: the key view's end must not free them.
    ReleaseBorrowed();
}

void TChromaKeyTools::SetWorkingEnvironMent(TKeyerMgr2* mgr, GWorldPtr foreground, GWorldPtr background,
                                            GWorldPtr output, TView* node) {
    fMgr = mgr;
    fForeground = foreground;
    fBackground = background;
    fOutput = output;
    fOwnerImage = node;
    // The raw pointer cannot tell that the node has gone. The reference can, and ForgetGoneOwner
    // and Node() test it.
    fOwnerRef = node ? node->Reference() : CHandlerRef();
    fPreview.Forget();
}

void TChromaKeyTools::FollowNode() {
    ForgetGoneOwner();
    MKeyedNode* node = Node();
    // No value and a value full of nulls differ: the first keeps the pointers already bound, the
    // second sets them to null, after which Refresh stops at its manager test.
    const std::optional<tKeyedNodeWorlds> worlds = node ? node->KeyingWorlds() : std::nullopt;
    if (!worlds)
        return;
    fMgr = worlds->manager;
    fForeground = worlds->foreground;
    fBackground = worlds->background;
    fOutput = worlds->output;
}

TEventHandler* TChromaKeyTools::ManagerOwner() { return fOwnerImage ? fOwnerImage : this; }

// The reference is tested first because a dynamic_cast on a destroyed node would read freed
// memory. A bound view that is not an MKeyedNode gives null too.
MKeyedNode* TChromaKeyTools::Node() const { return fOwnerRef ? dynamic_cast<MKeyedNode*>(fOwnerImage) : nullptr; }

void TChromaKeyTools::Refresh(bool) {
    FollowNode();
    if (!fMgr || !fOwnerImage)
        return;
    // The first callback, which the base view uses to show a reduced image, does nothing here, so
    // the node is redrawn only from the second.
    fPreview.Render(
        *fMgr, [](GWorldPtr) {},
        [this] {
            if (MKeyedNode* node = Node()) {
                node->RedrawKeyed();
                return;
            }
            if (auto* drawn = dynamic_cast<TDrawnView*>(fOwnerImage))
                drawn->Invalidate();
            if (auto* page = dynamic_cast<TDrawnView*>(fOwnerImage->GetSuperView()))
                page->Invalidate();
        });
}

void TChromaKeyTools::DefaultsLoaded(SInt16 defocus, SInt16 inward, float shrink) {
    // The bound node takes them whatever window is open: the next keying resets the manager
    // from the node's values.
    if (MKeyedNode* node = Node())
        node->SetDefocusValues(defocus, inward, shrink);
    for (OSType id : {kChromaKeyToolWindowID, kAllToolsWindowID})
        if (TWindow* window = findWindowByIdentifier(id))
            showDefocusFields(*window, defocus, inward, shrink);
}

void TChromaKeyTools::ApplyDefocusValues(SInt16 defocus, SInt16 inward, float shrink) {
    FollowNode();
    // The window's own refinement fields show them too: they are what it hands the node next.
    TWindow* window = GetWindow();
    // The fields are filled before the manager test, so an unbound view still shows the values.
    showDefocusFields(window ? static_cast<TView&>(*window) : *this, defocus, inward, shrink);
    if (!fMgr)
        return;
    fMgr->SetDefocusValues(defocus, inward, shrink);
    if (MKeyedNode* node = Node()) {
        node->SetDefocusValues(defocus, inward, shrink);
        node->SaveCKPropertiesToFile();
    }
    // Marked before Refresh so that the render it starts finds the manager already marked.
    fMgr->SetReshaped(1);
    Refresh(false);
}

void TChromaKeyTools::RunDefocusDialog() {
    FollowNode();
    MKeyedNode* node = Node();
    if (!fMgr || !node)
        return;
    SInt16 defocus = 0, inward = 0;
    float shrink = 0;
    // The node's values are the starting point, so a control missing from the dialog leaves its
    // value as the node had it.
    node->GetDefocusValues(&defocus, &inward, &shrink);
    std::unique_ptr<TWindow> dialog = NewTemplateWindowOrNull(kDefocusDialogID);
    if (!dialog) {
        SysBeep(1);
        return;
    }
    if (auto* field = findSubViewAs<TFloatText>(*dialog, kShrinkField)) {
        field->SetFormat("0.00");
        field->SetMin(0.0);
        field->SetMax(1.0);
    }
    showDefocusFields(*dialog, defocus, inward, shrink);
    if (PoseModally(*dialog) != fourCC("ok  "))
        return;
    if (auto* field = findSubViewAs<TFloatText>(*dialog, kShrinkField))
        shrink = float(field->GetValue());
    if (auto* box = findSubViewAs<TCheckBox>(*dialog, kInwardBox))
        inward = box->IsOn() ? 1 : 0;
    // defocusShown returns 0 when there is no such control, which would overwrite the node's value
    // without this test.
    if (dialog->FindSubView(kDefocusField))
        defocus = defocusShown(*dialog);
    dialog.reset();
    ApplyDefocusValues(defocus, inward, shrink);
}

void TChromaKeyTools::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    FollowNode();
    auto* view = dynamic_cast<TView*>(source);
    const OSType identifier = view ? view->GetIdentifier() : 0;
    switch (identifier) {
    case fourCC("lddf"):
        if (!RefusedWhileTuning(identifier))
            PostLoadDefaults(fOwnerImage);
        return;
    case fourCC("test"):
        if (!RefusedWhileTuning(identifier))
            RunDefocusDialog();
        return;
    case fourCC("rdrw"):
    case fourCC("excl"): {
        if (RefusedWhileTuning(identifier))
            return;
        // The window the operator keys in comes back after the dialog (KeyViewDialogs.cpp).
        if (KeyViewEventHook hook = gKeyViewEventHook.get())
            (void)hook(*this, identifier);
        return;
    }
    // The base makes its own tuning check, so none is made here; a second one would beep and show
    // the message twice.
    default:
        TChromaKeyView::DoEvent(eventNumber, source);
    }
}
