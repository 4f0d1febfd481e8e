#pragma once
// Where a floating window (a tool window: palette, information window, tool strip) may stand: wholly
// on the display that holds most of it, and over none of the controls the operator works with.
// Those controls say so themselves: a window or a control whose widget has the dynamic property
// `keepClear` set (the thumbnail strip, the print toolbar, a window's bar of buttons, a page's
// working buttons, the designer, a floating window's own working buttons), and every shown menu bar. A floating window whose own widget
// has `coversControls` set is placed over them by design and left where its class puts it; so is
// a window aligned over its whole display. A window placed as a top bar (`topBar` set: the bars
// along the top of the display, the strip among them) shares that band with the other top bars: a
// keep-clear top bar does not keep it out, while every other control does. A floating window
// that edits something shown on screen (the node a tool window keys) sets `keepOff` to that area
// (a QRect in global coordinates) and is kept off it as off a control. What the operator works on
// in the window behind (the review window's picture, the page's nodes) every floating window keeps
// off where the display leaves room (`keepFloatingWindowsOff`); where it leaves none, a floating
// window covers it before it covers another one. A floating window set over
// the modal window the operator works in (`overModal` set, the modal window holding it) keeps clear
// of that whole window, and only of it: the windows behind a modal one are out of reach meanwhile.
// Every other floating window leaves a posed window out of account, as it stands in front of them.
// A window posed modally that no code placed (still where its view resource laid it out), an
// alert, and a window marked `overItsWindow` (the progress window) open centred over the window
// they were asked from (the floating window whose click or key is being handled, else the window
// in front), within its frame and clear of the controls in use. Any other window no code placed
// whose view resource lays it out at the display's corner (the main window, Utilities, the
// spooler's window) opens the same way but centred across that window along its top (across the
// display where none is in front), leaving room below it for the windows it opens in turn.
// A question asked while the operator works (`placeClear` set: the school's student question)
// opens in the middle of its display, or the nearest place to it over no control, so that what
// the operator returns to after the answer lies in sight.
//
// The rule runs as a floating window is shown, after it has its size and its class's place (its
// alignment, or the place it was last seen at): a window that stands clear stays; one that does
// not goes back to its alignment, and when that too is off the display or over a control, it is
// moved the least distance that clears it (made smaller first when it is larger than the display
// and its least size allows), preferring places that cover no other floating window. A window
// with no clear place at its size takes the largest clear place its least size allows. When such
// a control, or the window holding it, shows, moves or resizes, the shown floating windows it now
// lies under are placed again; a repaint never places anything. After a mode change of the window
// behind, the shown ones are placed again as Reset Floating Windows places them
// (`placeShownFloatingWindowsAsShownLater`); after a posed window only those it left over a control
// or the work are (`keepShownFloatingWindowsClearLater`). A window standing at a place the operator
// gave it (OperatorPlaces.h) is only kept wholly on its display. Event thread only.

#include "platform/framework/Displays.h"

#include <functional>
#include <vector>

class QRect;
class QWidget;
class TWindow;

inline constexpr char kKeepClearProperty[] = "keepClear";
inline constexpr char kCoversControlsProperty[] = "coversControls";
inline constexpr char kTopBarProperty[] = "topBar";
inline constexpr char kKeepOffProperty[] = "keepOff";
inline constexpr char kOverModalProperty[] = "overModal";
inline constexpr char kPlaceClearProperty[] = "placeClear";
// A window that belongs to the work of the window it opens from, shown rather than posed (the
// progress window): it opens over that window as a posed window does, each time it shows.
inline constexpr char kOverItsWindowProperty[] = "overItsWindow";
// Where the view resource laid the window out (a QPoint): a window posed modally while it still
// stands there opens over the window it belongs to, as alerts do.
inline constexpr char kResourcePlaceProperty[] = "resourcePlace";

struct tPlacementRoom {
    tGlobalRect display;
    std::vector<tGlobalRect> keepClear; // controls in use: never covered while there is room
    std::vector<tGlobalRect> others;    // other floating windows: not covered when a place as near allows
    // What the window edits (`keepOff`): never covered while there is room, and where there is
    // none, covered before a control is.
    std::vector<tGlobalRect> keepOff = {};
    // What the operator works on in the window behind (the review window's picture, the page's
    // nodes; `keepFloatingWindowsOff`): never covered while there is room, and where there is none,
    // covered before another floating window is.
    std::vector<tGlobalRect> workArea = {};
};

// The least size a window may be cut to; none (0) keeps its own size.
struct tLeastSize {
    SInt32 width = 0;
    SInt32 height = 0;
};

// Whether the frame lies wholly on the display and over no keep-clear, keep-off or work area.
bool standsClear(const tGlobalRect& frame, const tPlacementRoom& room);
// The frame moved the least that puts it wholly on the display and over no keep-clear area (its
// size cut to the display's first); where no such place holds it whole but one holds it at its
// least size, it is cut to the largest size a clear place takes (first a place off the other
// windows and the work areas too, then one off the controls only); otherwise the place on the
// display that covers the least of the controls, then the least of the keep-off areas. Of places
// equally clear, those covering less of the other windows' top rows win, then less of the other
// windows, then less of the work areas, then the nearest.
tGlobalRect clearPlace(const tGlobalRect& frame, const tPlacementRoom& room, tLeastSize least = {});

// The keep-clear areas and other floating windows on screen, as the window `placing` (left out,
// with the windows it holds) sees them, on the display given.
tPlacementRoom placementRoomFor(const QWidget& placing, const tGlobalRect& display);

// Whether the widget is a floating window the rule places (shown or about to be).
bool isPlacedFloatingWindow(const QWidget& top);
// Applies the rule to the window's widget (see the header's comment). With `keepOffOthers` (as it
// is shown) a window over another floating window is placed again as one over a control is: back
// to its alignment when that clears it, else the least move off both (where the display has no
// such room, the place covering the least of them).
void placeFloatingWindowClear(TWindow& window, bool keepOffOthers = false);
// Places every shown floating window as if shown again, back to front (after they were all put
// back at their alignments), but those at the operator's places; where some are left over others,
// packed from the top, cut to their least sizes or the largest first, keeping the arrangement that
// covers least of them; while no arrangement leaves them all clear of one another and the work,
// those left over either are placed earlier, in orders not tried yet. The arrangements are tried
// without moving the windows (a size tried is given them); only the one kept is; where one of them
// holds working buttons, the windows over a control are placed again once the event is over.
void placeShownFloatingWindowsAsShown();
// The same, once the current event is over: after a mode change of the window behind them, whose
// new page has other controls and other work, where what stood clear may now lie over them.
void placeShownFloatingWindowsAsShownLater();
// Once the current event is over, only the shown floating windows now over a control, what they
// edit or the work are placed again, each by the rule for one window; one the rule moved aside
// goes back to its own place, or else to where it stood, once that is clear; every other one stays
// where it stands. After a posed window over the same page: re-arranging them all from where they
// stand would move windows that stood clear, since an arrangement found from one start is not
// found again from another.
void keepShownFloatingWindowsClearLater();
// What the operator works on in `widget` (its own coordinates: the review window's picture, the
// page's nodes), which the floating windows keep off where the display leaves room; an empty area
// takes it back. It goes with the widget, and counts while the widget is shown.
void keepFloatingWindowsOff(QWidget& widget, const QRect& area);
// The same for an area that moves within the widget (the picture fitted into its view), asked
// for each time the windows are placed; an empty answer keeps nothing off.
void keepFloatingWindowsOff(QWidget& widget, std::function<QRect()> area);
// Where the window stands of its own: where it stood before the rule last moved it aside, while it
// still stands where the rule put it (the operator has not moved it since); else where it is. A
// window moved aside goes back there once that place is clear again, and remembers it when hidden.
QRect ownPlaceOf(const QWidget& top);
// The window's inside where it stands, or while the shown floating windows are placed again all
// together, where the arrangement being tried has it: they are moved only to the one kept.
QRect placeOf(const QWidget& top);
// Follows the keep-clear controls (`keepClear`, menu bars) in the widget and below it, as a window
// or a view is made from its resource or a menu bar is attached: when one shows, moves or resizes
// in a shown window, the floating windows are placed again once the current event is over.
void watchKeepClearControls(QWidget& root);
// Notes that a window's widget was shown, moved or resized (QEvent::Show, Move, Resize): a
// floating window being shown is placed; any other window being shown is brought wholly onto its
// display; a window that is or holds keep-clear controls has the floating windows placed again
// once the current event is over.
void noteWindowPlacementEvent(TWindow& window, int qtEventType);
// Runs `show`, which shows again floating windows a window hid while it was up: each comes back
// where it stood, placed again only when it now lies over a control or the work. Shown back first,
// each would otherwise be judged against only those back before it, and move off them.
void showAgainWhereTheyStood(const std::function<void()>& show);
// Places a window that is no view of the framework (an alert's box) as it shows, as a posed window
// is: over the window it was asked from, within its frame and clear of the controls in use.
void placeOverTheWindowAsking(QWidget& top);
// What another program's window on this display (the spooler the station starts) keeps clear of:
// the controls in use and every question posed (a modal window, an alert), each whole.
std::vector<tGlobalRect> areasInUseOnScreen();
// What the operator works on in the shown windows (`keepFloatingWindowsOff`), on the display.
std::vector<tGlobalRect> workAreasOnScreen();
// Moves the window (another program's, shown) the least that puts it wholly on its display and
// over none of the areas given, cut towards its least size where only that clears them; where
// nothing clears them, where it covers the least of them. Whether it stands clear of them.
bool placeClearOfAreas(QWidget& top, const std::vector<tGlobalRect>& areas);
// How many times the floating windows were placed again in this run, for tests that show what
// sets it off.
unsigned long placementPassesSoFar();
