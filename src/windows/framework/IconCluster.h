#pragma once
// Icons that act: a folder icon that opens and closes, and a frameless cluster of icon choices
// with exactly one chosen. Each icon view draws the icon of its number (Icons.h), from its
// resource's property `iconID`; they are plain widgets of the resource whose `vornClass` names
// the class.

#include "windows/framework/DrawnView.h"

enum : EventNumber {
    mIconChoiceHit = 7, // an icon choice was clicked; its cluster passes the choice on
    mTurnOn = 31,
    mTurnOff = 32,
};

inline constexpr short kClosedFolderIcon = 130;
inline constexpr short kOpenFolderIcon = 131;

class TIconView : public TDrawnView {
public:
    void Draw(QPainter& painter, const QRect& area) override;
    void DoPostCreate() override;

    // -1 for none.
    short GetIconID() const { return fIconID; }
    void SetIconID(short iconID, bool redraw = true);

private:
    short fIconID = -1;
};

// A click (or Space) toggles it between the closed and the open folder; it reports nothing.
class TFolderIcon : public TIconView {
public:
    void DoPostCreate() override;
    void DoMouseCommand(const tMouseDown& mouse) override;
    void DoKeyEvent(const tKeyEvent& event) override;

private:
    void Toggle();
};

// An icon choice inside a TNoBoxCluster: icon N normally, N + 1 while pressed or chosen. Its
// resource's property `selected` chooses it at the start. A click chooses it; mTurnOn and
// mTurnOff choose it and let it go without reporting.
class TIconSelect : public TIconView {
public:
    void DoPostCreate() override;
    void DoMouseCommand(const tMouseDown& mouse) override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void Draw(QPainter& painter, const QRect& area) override;

    bool IsSelected() const { return fSelected; }
    void SetState(bool selected, bool redraw = true);
    // The pressed look: N + 1 while on (a chosen icon looks pressed when it is not).
    void HiliteState(bool on, bool redraw = true);

private:
    bool fSelected = false;
    bool fHilited = false;
};

// Draws no box or title of its own; keeps exactly one of its icon choices on. A choice clicked
// turns the others off and sends the window an event numbered with the chosen icon's
// identifier. Tab reaches the cluster; the arrow keys move the choice (reported the same way).
class TNoBoxCluster : public TDrawnView {
public:
    void DoPostCreate() override;
    void Draw(QPainter& painter, const QRect& area) override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void DoKeyEvent(const tKeyEvent& event) override;

    // The identifier of the chosen icon; 0 before any is.
    OSType GetCurrentChoice() const { return fCurrentChoice; }
    // Chooses the icon without reporting to the window; an identifier not in the cluster
    // changes nothing.
    void SetCurrentChoice(OSType identifier);
    std::vector<TIconSelect*> GetChoices() const;

private:
    friend class TIconSelect;
    // Turns every choice but `chosen` off and makes it the current choice.
    void Choose(TIconSelect& chosen);

    OSType fCurrentChoice = 0;
};
