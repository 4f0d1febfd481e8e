#pragma once
// The media dialog of one canvas: opened from the canvas panel's Media Settings button on the
// media entry of the slot shown. One window class serves every printer with a media table of the
// common form; which words it edits follows from the controls its view resource holds ('turn',
// 'type', the cut control 'cuth', 'cut ' or 'cutm', the option popups and the orientation
// cluster 'orie'). The generic Mitsubishi keeps a larger entry with one cut popup per media type
// and has a window of its own. OK writes the entry, any other answer leaves it as it was.

#include "platform/framework/Views.h"
#include "settings/MediaRecords.h"

class TMediaSettingsWindow : public TWindow {
public:
    void ShowEntry(const tMediaTypePref& entry);
    void TakeEntry(tMediaTypePref& entry);
    // The Mitsubishi 3800's cut popup follows the paper: menu 1083 for media type 2, 1084 else.
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

private:
    void FillCutMenu(SInt16 mediaType, SInt16 chosen);
};

class TMitsuMediaWindow : public TWindow {
public:
    void ShowEntry(const tMitsubishiMediaPref& entry);
    void TakeEntry(tMitsubishiMediaPref& entry);
    // Only the cut popup of the chosen media type shows; the cut popups are dimmed while 'cuth'
    // is off.
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

private:
    void PlaceCutPopups();
    void DimCutPopups();
};

// The view resource of a printer type's media dialog; 0 for a type without one.
short mediaDialogViewOf(SInt16 printerType);

// Poses the printer type's media dialog on slot `slot` (1 to 40) of its media table; true when
// it was confirmed. False, with nothing changed, for a type without dialog or a slot outside 1
// to 40.
bool goToMediaSettingsWindow(SInt16 printerType, SInt16 slot);

// Offers the media dialogs to the canvas panel, one per printer type that has one.
void installMediaSettingsDialogs();
