#pragma once
// The save-file window (view resource 1294): how one page of the CD-write or removable-disk
// output becomes a file. 'frmt' the file type (item 1 writes no file, and hides 'vw02', the part
// that only matters for a file), 'exte' the extension (a chosen type proposes its own), 'nmtp'
// where the name comes from ('view' with the base name 'bsnm' shows only for item 1), 'foor'
// turns the page to 'land' or 'port' by 'rota'.

#include "platform/framework/Views.h"

struct tSaveFilePref;

inline constexpr short kSaveFileWindowViewID = 1294;

class TCDWritePrefWindow : public TWindow {
public:
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

    void ShowEntry(const tSaveFilePref& entry);
    // What the controls say, into the entry (its reserved bytes stay).
    void StoreEntry(tSaveFilePref& entry);

private:
    void FollowFileType();
    void FollowNameSource();
};

// Edits the entry in the window, posed modally; OK writes the controls into it, Cancel leaves it.
// True when confirmed.
bool goToSaveFilePrefSettingsWindow(tSaveFilePref* entry);
