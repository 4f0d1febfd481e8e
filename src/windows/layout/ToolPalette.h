#pragma once
// The designer's tool palette (view resource 1121, 'tpal'): a floating window whose cluster
// 'prim' holds one choice per tool (layout/design/DesignTools.h), named by the tool's code. The
// tool chosen is the tool of the front designer window's layout view, and of each designer
// opened while it stays chosen. One palette serves every designer window: the first designer
// opened makes it, the last one closed frees it.

#include "windows/framework/AlignWindow.h"
#include "platform/toolbox/FourCharCode.h"

#include <optional>

inline constexpr short kToolPaletteViewID = 1121;
inline constexpr OSType kToolClusterID = fourCC("prim");

class TToolPaletteWindow : public TAlignWindow {
public:
    // A double click on the arrow opens the mouse tool's information window.
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    // Its place at the upper right is below the menu bar, as the designer's top is.
    std::optional<tGlobalRect> AlignedFrame() const override;
    // The tool chosen; the arrow when the palette has no cluster.
    OSType GetCurrentTool();
    void SetCurrentTool(OSType tool);
};

// The palette, made on first use; null when its view resource cannot be made.
TToolPaletteWindow* toolPalette();
// The shown palette's frame with the window system's border, and its display; nothing while
// the palette is hidden or not made.
struct tShownPalette {
    tGlobalRect frame;
    tGlobalRect display;
};
std::optional<tShownPalette> shownToolPalette();
// Hides the palette, which records its place for the next one, and frees it.
void freeToolPalette();
