#pragma once
// Small shared window parts: the scroller that clears its list's selection when the operator
// clicks below the rows, the window that shows and changes one destination folder, and the
// modal window base whose buttons 'aaaa' and 'bbbb' act as Escape and Return, with its variant
// that fills the screen it is on.

#include "windows/framework/Controls.h"

#include <filesystem>
#include <string>

enum : EventNumber {
    mSelectionCleared = 102, // a deselecting scroller cleared its list's selection
    mModalKeyButton = 20,    // the event of a modal window's 'aaaa' and 'bbbb' buttons
};

// Around a list (its first subview: a list or picture list, any item view): a click where no
// row is, with rows selected, clears the selection and sends mSelectionCleared to the window;
// with nothing selected it sends nothing. The widget may be a scroll area or a plain frame.
class TDeselectCellScroller : public TScroller {
public:
    void DoPostCreate() override;
};

// The destination folder ('dstw', view resource 1099): 'volu' shows the folder's volume, 'fldr'
// its name, after every event; 'chng' lets the operator choose another folder (prompt 13). The
// caller sets the folder, poses the window and reads the folder back.
class TDestinationFolderWindow : public TWindow {
public:
    void SetDirectory(const std::filesystem::path& folder);
    const std::filesystem::path& GetDirectory() const { return fDirectory; }

    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

private:
    void ShowFolder();

    std::filesystem::path fDirectory;
};
inline constexpr short kDestinationFolderViewID = 1099;
inline constexpr const char* kUnknownVolumeName = "Unknown Volume Name!";
// The name of the volume that holds the folder, as the station names its volumes (the system disk
// "Root"); kUnknownVolumeName when it cannot be read.
std::string volumeNameOf(const std::filesystem::path& folder);

// A modal window whose buttons 'aaaa' and 'bbbb' (event mModalKeyButton) end it as Escape and
// Return would: through a key event, so a window's own key handling (and the OK's validation)
// applies.
class TMyModalWindow : public TWindow {
public:
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
};

// A modal window that, once made, covers the display that holds the largest part of it
// (Displays.h; headless, with no displays, it keeps its size).
// Sizes the window to the whole display that holds most of it (no display: left as it is).
void fillItsDisplay(TWindow& window);

class TResizeToScreenWindow : public TMyModalWindow {
public:
    void DoPostCreate() override;
};

void registerSmallWindowViewClasses();
