#pragma once
// Choosing the current graphics category: the category popups ('fold', filled from the graphics
// folder), the category window 'slow' (1123, showing the category's first graphics in view 1352),
// the question before printing templates with graphic overlays (1124), and the window that
// copies categories into the spool folder for the print spooler or builds their cache files
// (1126).

#include "windows/framework/AlignWindow.h"
#include "platform/framework/Views.h"
#include "platform/toolbox/Installed.h"

#include <functional>
#include <string>
#include <vector>

class TBehavior;
class TPopup;

inline constexpr short kSelectCategoryWindowID = 1123;
inline constexpr short kCategoryPromptWindowID = 1124;
inline constexpr short kCopyGraphicsWindowID = 1126;
inline constexpr short kCategoryPreviewViewID = 1352;
inline constexpr OSType kSelectCategoryWindow = 0x736C6F77; // 'slow'

// Fills the popup with the category menu (2034): "Don't Use Any Graphic" and every category.
void fillCategoryPopup(TPopup& popup);
// Makes the first item showing `category` current; false (the popup unchanged) when none does.
bool showCategoryInPopup(TPopup& popup, const std::string& category);
// The category the popup shows (Mac Roman, as the folders are looked up); empty for none.
std::string categoryInPopup(const TPopup& popup);

// Told when the operator makes another category current in a category popup, so that the drop
// page shows the graphics of overlays that follow it. The review window installs it for as long
// as it exists; without one nothing is told, and the category is current all the same.
using tCategoryChanged = std::function<void()>;
extern vorn::Installed<tCategoryChanged> gCategoryChanged;

// The category popup of a strip window: the current category from the settings when it opens,
// and every choice loads the window's strip ('smpc') and becomes the current category.
class TGraphicsFolderPopupView : public TView {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
};

// The popup and the preview slots ('pi01' and 'st01' up to the last the resource holds) of view
// resource 1352: the first graphics of the chosen category with their names.
class TSelectOverlayFolderView : public TView {
public:
    ~TSelectOverlayFolderView() override;
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void CreatePreviewForFolder(const std::string& category);
    // The slots the resource holds.
    short CountSlots();

private:
    void dropBalloons();
    std::vector<std::pair<TView*, TBehavior*>> fBalloons; // owned by their views
};

// The category window: each choice becomes the current category at once.
class TSelectOverlayFolderWindow : public TAlignWindow {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
};

// Opens the category window, or brings it to the front when it is open; null when it cannot be
// made. The window is the caller's to keep (one per program).
TWindow* showSelectCategoryWindow();
// The category window, or null when none is made.
TWindow* selectCategoryWindow();
void closeSelectCategoryWindow();

// Asks the category before printing templates with graphic overlays: true when the operator
// confirmed one (it is then current), false when cancelled or the window cannot be made.
bool promptForOverlayCategoryBeforePrinting();

// The window that copies categories into the spool folder or builds their cache files.
class TCopyToSpoolerWindow : public TWindow {
public:
    ~TCopyToSpoolerWindow() override;
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    // The categories a run of `button` ('coca', 'coal', 'crca', 'cral') handles, in order.
    std::vector<std::string> CategoriesFor(OSType button);

private:
    // One category copied or its caches built; false when the operator stopped the run.
    bool runOne(OSType button, const std::string& category, bool warn);
    bool fRunning = false;
    bool fStop = false;
};

// Opens the copy window modally.
void runCopyGraphicsToSpoolerWindow();
