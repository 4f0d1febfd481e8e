/*
 * Shows a node's number, turn and display options and writes the operator's choices back to it.
 * FillControls loads the controls, keeps a clone for Revert and notes the turn item that matches
 * the node's bounds; Check4Boundaries relies on that item to judge a newly chosen turn. Choosing a
 * turn only tests it, and the node itself changes in Apply or Revert. Both hand ChangeObject a
 * pair of functions, one setting the new values and one setting the old.
 */
#include "windows/layout/NodeSettingsWindow.h"

#include "layout/objects/NodeViewObject.h"
#include "windows/layout/DesignWindow.h"
#include "windows/layout/TemplateView.h"
#include "platform/framework/PostedCommands.h"
#include "windows/framework/Controls.h"
#include "windows/framework/FieldValidation.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewResources.h"
#include "utilities/operator/UserMessages.h"

#include <array>
#include <string>

namespace {

constexpr short kLayoutMessages = 4600;
// A turn that would leave the page, refused when chosen and on Apply: the node's own text (the
// entry after it is the image slot's).
constexpr short kNodeTurnRefused = 5;
constexpr OSType kTurnPopup = fourCC("nrot");
constexpr OSType kNumberField = fourCC("prmi");
// Rotation codes in the order of the popup's items: item 1 is code 3, item 2 code 2, item 3 code 4
// and item 4 code 1. Both lookups below read this table, so they stay each other's inverse.
constexpr std::array<SInt16, 4> kItemCodes{3, 2, 4, 1};

// Codes 1 and 2 swap width and height; going between 3 and 4, or between 1 and 2, leaves the
// rectangle as it is.
bool isSideways(SInt16 code) { return code == 1 || code == 2; }

// Swaps width and height and keeps the top left corner: {0, 0, 200, 700}, given as top, left,
// bottom, right, becomes {0, 0, 700, 200}. A second turn restores the first rectangle.
CLongRect_AC turnedAboutTopLeft(const CLongRect_AC& r) {
    return {r.top, r.left, r.top + (r.right - r.left), r.left + (r.bottom - r.top)};
}

// What one change sets on the node. The bounds belong to it because a turn can swap the sides, and
// both must go forward or back together.
struct tNodeSettings {
    SInt16 number;
    SInt16 rotationCode;
    bool mirror;
    bool inColor;
    bool sepia;
    SInt16 oldTime;
    SInt16 transparent;
    CLongRect_AC bounds;
};

// The values are matched to the struct by position, so a reordered field there must be reordered
// here too; neighbours of the same type would swap without a compile error.
tNodeSettings settingsOf(const TNodeViewObject& node) {
    return {node.fImagePosition, node.fRotationCode, node.fMirror,      node.fInColor,
            node.fSepia,         node.fOldTime,      node.fTransparent, node.Bounds()};
}

void setFields(TNodeViewObject& node, const tNodeSettings& s) {
    node.fImagePosition = s.number;
    node.fRotationCode = s.rotationCode;
    node.fMirror = s.mirror;
    node.fInColor = s.inColor;
    node.fSepia = s.sepia;
    node.fOldTime = s.oldTime;
    node.fTransparent = s.transparent;
    node.SetBounds(s.bounds);
}

} // namespace

// An item outside 1 to 4 counts as code 3, the upright code of item 1.
SInt16 nodeRotationOfItem(short item) { return item >= 1 && item <= 4 ? kItemCodes[size_t(item - 1)] : 3; }

// Gives 0 for a code not in the table, which FillControls takes as a sign to leave the popup
// alone.
short nodeItemOfRotation(SInt16 code) {
    for (size_t i = 0; i < kItemCodes.size(); ++i)
        if (kItemCodes[i] == code)
            return short(i + 1);
    return 0;
}

// Null when there is no object or it is of another class, so callers test it before use.
TNodeViewObject* TNodeViewSettingsWindow::Node() const { return dynamic_cast<TNodeViewObject*>(GetObject()); }

void TNodeViewSettingsWindow::FillControls() {
    const TNodeViewObject* node = Node();
    if (!node)
        return;
    // The clone is taken once per node, so filling the controls again for the same node keeps the
    // state Revert goes back to.
    if (fSavedFor != node) {
        fSavedFor = node;
        fSaved = node->Clone();
    }
    if (auto* file = findSubViewAs<TStaticText>(*this, fourCC("file")))
        file->SetText(node->fNodeFile.name.toUtf8());
    if (auto* number = findSubViewAs<TEditText>(*this, kNumberField))
        number->SetText(std::to_string(node->fImagePosition));
    if (const short item = nodeItemOfRotation(node->fRotationCode))
        ShowItem(kTurnPopup, item);
    ShowOn(fourCC("mirr"), node->fMirror);
    ShowOn(fourCC("colr"), node->fInColor);
    ShowOn(fourCC("cpia"), node->fSepia);
    // This field and the next are numbers, but a box is only on or off: nonzero shows as on, and
    // Apply writes 1 or 0.
    ShowOn(fourCC("otph"), node->fOldTime != 0);
    ShowOn(fourCC("trsp"), node->fTransparent != 0);
    if (const auto* popup = findSubViewAs<TPopup>(*this, kTurnPopup))
        fRotationItem = popup->GetChosenItem();
}

// Tells whether the node would lie on the page with the chosen turn; touching the edge is allowed.
// On a page 500 high and 800 wide, a sideways node {0, 0, 200, 700} chosen upright becomes {0, 0,
// 700, 200} and is refused, as 700 exceeds 500. A missing node, view or popup also gives false.
bool TNodeViewSettingsWindow::Check4Boundaries() {
    const TNodeViewObject* node = Node();
    TLayoutView* owner = GetOwnerView();
    const auto* popup = findSubViewAs<TPopup>(*this, kTurnPopup);
    if (!node || !owner || !popup)
        return false;
    // The node's bounds hold it turned as last accepted; upright first, then turned as chosen.
    CLongRect_AC bounds = node->Bounds();
    if (isSideways(nodeRotationOfItem(fRotationItem)))
        bounds = turnedAboutTopLeft(bounds);
    if (isSideways(nodeRotationOfItem(popup->GetChosenItem())))
        bounds = turnedAboutTopLeft(bounds);
    const CLongPoint_AC page = owner->GetRealSize();
    return bounds.top >= 0 && bounds.left >= 0 && bounds.bottom <= page.v && bounds.right <= page.h;
}

void TNodeViewSettingsWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    // The arrows beside the number raise (100) and lower (101) it.
    if ((eventNumber == 100 || eventNumber == 101) && Node())
        if (auto* number = findSubViewAs<TEditText>(*this, kNumberField)) {
            // Text that does not start with a number reads as 0, so raising it gives 1. Only the
            // field changes here; the node gets the number in Apply, after validation.
            const long value = std::strtol(number->GetText().c_str(), nullptr, 10);
            number->SetText(std::to_string(eventNumber == 100 ? value + 1 : value - 1));
        }
    const auto* view = dynamic_cast<TView*>(source);
    if (view && view->GetIdentifier() == fourCC("edit")) {
        EditNodeTemplate();
        return;
    }
    // An accepted turn leaves fRotationItem alone, because the node's bounds still have the old
    // turn until it is applied. A refused one puts the popup back to that item.
    if (view && eventNumber == mPopupHit && view->GetIdentifier() == kTurnPopup && Node()) {
        if (!Check4Boundaries()) {
            DisplayFailureMessage(kLayoutMessages, kNodeTurnRefused);
            ShowItem(kTurnPopup, fRotationItem);
        }
        return;
    }
    TSettingsWindow::DoEvent(eventNumber, source);
}

void TNodeViewSettingsWindow::EditNodeTemplate() {
    TNodeViewObject* node = Node();
    TLayoutView* owner = GetOwnerView();
    // A missing view leaves the designer null too, so the test below covers both.
    TWindow* designer = owner ? owner->GetWindow() : nullptr;
    // Only a template designer places nodes; a node designer has none to edit.
    if (!node || !designer || designer->GetIdentifier() != kTemplateDesignerWindowID ||
        !dynamic_cast<TTemplateView*>(owner) || !owner->HoldsObject(node))
        return;
    // The command edits the selected node: this one, whatever else was selected.
    if (owner->GetSelection() != std::vector<TLayoutObject*>{node}) {
        owner->SelectAll(false);
        owner->SelectObject(node, true);
    }
    postViewMenuCommand(owner, cEditNodeTemplate, 30);
}

void TNodeViewSettingsWindow::Apply() {
    const TNodeViewObject* node = Node();
    if (!node || !validateWindowFields(*this))
        return;
    // Tested again because the node's bounds or the page may have changed since the turn was
    // chosen.
    if (!Check4Boundaries()) {
        DisplayFailureMessage(kLayoutMessages, kNodeTurnRefused);
        ShowItem(kTurnPopup, fRotationItem);
        return;
    }
    // A box the window lacks keeps the node's present value.
    const auto on = [this](OSType id, bool otherwise) {
        const auto* box = findSubViewAs<TCheckBox>(*this, id);
        return box ? box->IsOn() : otherwise;
    };
    const tNodeSettings before = settingsOf(*node);
    tNodeSettings after = before;
    if (const auto* number = findSubViewAs<TCheckNumberText>(*this, kNumberField))
        after.number = SInt16(number->GetValue());
    if (const auto* popup = findSubViewAs<TPopup>(*this, kTurnPopup))
        after.rotationCode = nodeRotationOfItem(popup->GetChosenItem());
    // The sides swap only when the node goes between upright and sideways: code 3 to 2 turns the
    // bounds, 3 to 4 does not.
    if (isSideways(after.rotationCode) != isSideways(before.rotationCode))
        after.bounds = turnedAboutTopLeft(before.bounds);
    after.mirror = on(fourCC("mirr"), before.mirror);
    after.inColor = on(fourCC("colr"), before.inColor);
    after.sepia = on(fourCC("cpia"), before.sepia);
    after.oldTime = on(fourCC("otph"), before.oldTime != 0) ? 1 : 0;
    after.transparent = on(fourCC("trsp"), before.transparent != 0) ? 1 : 0;
    // Both functions hold copies of the settings, so they stay valid after this method returns.
    ChangeObject([after](TLayoutObject& object) { setFields(static_cast<TNodeViewObject&>(object), after); },
                 [before](TLayoutObject& object) { setFields(static_cast<TNodeViewObject&>(object), before); });
}

void TNodeViewSettingsWindow::Revert() {
    const TNodeViewObject* node = Node();
    const auto* saved = dynamic_cast<const TNodeViewObject*>(fSaved.get());
    if (!node || !saved)
        return;
    // The node's present values, not the clone's, are what the second function puts back, so a
    // revert can itself be taken back.
    const tNodeSettings before = settingsOf(*node);
    tNodeSettings after = settingsOf(*saved);
    // The bounds stay where the node is now, turned back with it.
    after.bounds = isSideways(after.rotationCode) != isSideways(before.rotationCode) ? turnedAboutTopLeft(before.bounds)
                                                                                     : before.bounds;
    ChangeObject([after](TLayoutObject& object) { setFields(static_cast<TNodeViewObject&>(object), after); },
                 [before](TLayoutObject& object) { setFields(static_cast<TNodeViewObject&>(object), before); });
}
