#pragma once
// The expert slide show's configuration window (view resource 1287): the screen ('ssli': 'slom'
// the main screen, 'sloe' the external displays), 'slas' go to the image shown when the show
// closes (main screen only), the grid 'rows' by 'cols', the fits of large and small images
// ('resi', 'upsi') and stamps 1 to 5: 'use1' to 'use5' titled by their kind, 'stp1' to 'stp5'
// open the stamp window. It edits a copy of the record, so Cancel leaves the record whole.

#include "platform/framework/Views.h"
#include "preferences/general/SlideShowSettings.h"

inline constexpr short kConfigureSlideShowViewID = 1287;

class TConfigureSlideShowWindow : public TWindow {
public:
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

    // Shows the record; a stamp kind below 1 becomes the file name.
    void ShowSettings(const tSlideShowPrefStruct& prefs);
    // The record as shown and edited so far, the controls taken in.
    tSlideShowPrefStruct StoreSettings();

private:
    void FollowScreen();
    void EditStamp(int stamp);

    tSlideShowPrefStruct fEdited;
};
