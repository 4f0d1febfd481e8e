#pragma once
// The save-options window (view resource 1246): file type 'type' (item = save-as type), 'crop'
// and the cut-to size 'hsiz' (width) and 'vsiz' (height), asked before a save when the output
// settings say so. vorn-x's wiring installs TSaveOptionsWindows as the save path's question.

#include "platform/framework/Views.h"
#include "platform/toolbox/Geometry.h"
#include "preferences/general/OutputFileSettings.h"

#include <memory>

class TWindow;

inline constexpr short kSaveOptionsViewID = 1246;
inline constexpr OSType kSaveWidthField = 0x6873697A;  // 'hsiz'
inline constexpr OSType kSaveHeightField = 0x7673697A; // 'vsiz'

// Shows a size in the two fields of a view, and reads them back (a field missing or not a whole
// number leaves its coordinate).
void showSaveSize(TView& view, const Point& size);
void takeSaveSize(TView& view, Point& size);

// The window, hidden, preset with the question's values.
std::unique_ptr<TWindow> NewSaveOptionsWindow(short type, const Point& size, bool crop);
// Takes the window's answers into the arguments when it ended with OK; true then.
bool takeSaveOptionsAnswer(TWindow& window, OSType dismisser, short& type, Point& size, bool& crop);

class TSaveOptionsWindows final : public MSaveOptionsQuestion {
public:
    bool AskSaveOptions(short& type, Point& size, bool& crop) override;
};
