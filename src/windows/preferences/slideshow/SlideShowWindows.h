#pragma once
// The slide show's expert configuration window and the caption stamp window, for the panels that
// open them (the slide-show panel's 'conf', the external-display panel's 'stp1' to 'stp4').

struct tMonitorStamp;
struct tSlideShowPrefStruct;
class TCheckBox;

// Edits the expert slide show of `prefs` in window 1287 (grid, fits, screen, stamps 1 to 5 and
// their stamp windows), posed modally. True when confirmed with OK; Cancel leaves the record as it
// was, stamps edited meanwhile included.
bool configureSlideShow(tSlideShowPrefStruct& prefs);

// Edits one caption stamp in window 1271, posed modally. True when confirmed with OK; Cancel leaves
// the stamp as it was.
bool editMonitorStamp(tMonitorStamp& stamp);

// The same for a stamp whose use is shown by a check box of the window that opens it: the box's
// state becomes the stamp's use first, and afterwards the box shows the stamp's use and is titled
// by its kind ("Stamp File Name").
bool editMonitorStampOfBox(tMonitorStamp& stamp, TCheckBox& useBox);

// Registers the classes of the two windows and the font style view; safe to call again.
void registerSlideShowViewClasses();
