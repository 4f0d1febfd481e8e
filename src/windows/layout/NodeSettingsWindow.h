#pragma once
// The node's settings window (view resource 1114, 'node'): the node file's name ('file'), the
// number ('prmi'), the turn ('nrot': upright, 90, 180, 270 degrees), mirror ('mirr'), colour
// ('colr', off for black and white), sepia ('cpia'), old-time photo ('otph') and transparency
// ('trsp'). A turn that would take the node past the page is refused when chosen and again on
// Apply. 'edit' opens the node's own layout in a node designer (command 1317 of the template
// designer). Apply writes the fields as one undoable command, turning the node's bounds about their
// top left when it goes between upright and sideways. Revert puts back what the node had when
// the window was first attached to it.

#include "windows/layout/SettingsWindow.h"

class TNodeViewObject;

inline constexpr short kNodeSettingsViewID = 1114;

class TNodeViewSettingsWindow : public TSettingsWindow {
public:
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    // 'edit': the node's own layout in a node designer, from a template designer only.
    void EditNodeTemplate();

protected:
    void FillControls() override;
    void Apply() override;
    void Revert() override;

private:
    TNodeViewObject* Node() const;
    // Whether the node, turned as 'nrot' shows, lies inside the page.
    bool Check4Boundaries();

    // The last turn item accepted.
    short fRotationItem = 1;
    const TNodeViewObject* fSavedFor = nullptr;
    std::unique_ptr<TLayoutObject> fSaved;
};

// The rotation code of a 'nrot' item: 1 upright (3), 2 a quarter (2), 3 a half (4), 4 three
// quarters (1); any other item upright.
SInt16 nodeRotationOfItem(short item);
// The 'nrot' item of a rotation code; 0 for a code that is none of the four.
short nodeItemOfRotation(SInt16 code);
