#pragma once
// The chroma-key template strip windows, along the top (view 2134) or the left (view 2170, the
// narrow list) of the display: the category popup 'fold' (menu 2040), the list 'smpc', Apply ('appl', hands the picked template to the review window), the chroma-key
// settings ('setp', the preferences window on its chroma-key panel) and Done. It docks along the
// top of its display beside the review window, which opens it in its new one-up and chroma-key
// template modes.

#include "windows/shared/SharedWindows.h"

#include <memory>
#include <string>

class TCKFolderList;

inline constexpr short kCKFolderWindowID = 2134;
inline constexpr short kVerticalCKFolderWindowID = 2170;

class TCKFolderWindow : public TTopBarWindow {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void DoMenuCommand(CommandNumber command) override;

    TCKFolderList* GetStrip();
    // Loads the category (Mac OS Roman) into the strip; the popup follows it.
    void LoadCategory(const std::string& category);
    short GetCategoryItem() const { return fCategoryItem; }

private:
    short fCategoryItem = 1; // the item of 'fold' last acted upon
};

// The strip window of that view resource, shown on the category of the chroma-key mode settings;
// null when it cannot be made. The caller owns it.
std::unique_ptr<TCKFolderWindow> openCKTemplateStripWindow(short viewResourceID = kCKFolderWindowID);

void registerCKFolderWindowClasses();
