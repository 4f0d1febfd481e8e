#pragma once
// The canvas edit window (view resource 1093): edits the print values of one canvas, never its
// name or in-use flag. The review window's print toolbar opens it on the current canvas
// (EditCanvas), as does the command cEditCurrentCanvas.

#include "platform/files/FileTypes.h"
#include "platform/framework/Views.h"
#include "settings/CanvasModel.h"

#include <memory>

inline constexpr short kCanvasEditViewID = 1093;

class TCanvasEditWindow : public TWindow {
public:
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

    // Shows the canvas (its name in the title line 'cnam').
    void ShowCanvas(const tNewCanvasSizesVersion14& canvas);
    // Takes what the views show into the canvas, the template reference included.
    void TakeCanvas(tNewCanvasSizesVersion14& canvas);
    // Whether confirming saves every setting ('svpr', when the window has it).
    bool SavesSettings();

private:
    FSSpec fTemplate;
};

// The window made from its view resource and showing the canvas, hidden; throws like
// NewTemplateWindow.
std::unique_ptr<TCanvasEditWindow> NewCanvasEditWindow(const tNewCanvasSizesVersion14& canvas);

// Runs the window modally on the canvas. OK writes the values back (and saves every setting,
// the current printer's canvases marked changed, when 'svpr' is on) and answers true; Cancel
// changes nothing. False for a null canvas or a window that cannot be made.
bool EditCanvas(tNewCanvasSizesVersion14* canvas);
