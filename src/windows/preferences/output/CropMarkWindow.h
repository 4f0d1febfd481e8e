#pragma once
// The crop-mark window (view resource 1215, TCroppingMarkWindow): crop-mark mode (cluster 'prim':
// 'off ' 1, '8x10' 2, '5x7 ' 4, 'othr' 6 with the ratio 'rat1' : 'rat2' in the group 'clu2',
// shown only then), crop position 'crwh' and the colour of the marks ('clor' picks it, 'swat'
// shows it). The drag-and-drop page window (1248): the three switches of its automatic filling.
// Both are posed from the operations-window panel; their answers go into the preview-window
// record at once, not at the preferences window's OK.

#include "platform/framework/Views.h"
#include "platform/toolbox/Geometry.h"
#include "preferences/general/PreviewWindowSettings.h"

#include <memory>

inline constexpr short kCropMarkViewID = 1215;
inline constexpr short kDropPageSettingsViewID = 1248;

class TCroppingMarkWindow : public TWindow {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

    void SetCropMarkColor(const RGBColor& color);
    const RGBColor& GetCropMarkColor() const { return fCropMarkColor; }

private:
    void ShowRatioGroup();

    RGBColor fCropMarkColor{};
};

// The window, hidden, showing the record's crop fields.
std::unique_ptr<TWindow> NewCropMarkWindow(const tPreviewPrefStruct& record);
// On OK the window's values go into the record (a mode with no choice keeps the record's); true then.
bool takeCropMarkAnswer(TWindow& window, OSType dismisser, tPreviewPrefStruct& record);

std::unique_ptr<TWindow> NewDropPageSettingsWindow(const tPreviewPrefStruct& record);
bool takeDropPageSettingsAnswer(TWindow& window, OSType dismisser, tPreviewPrefStruct& record);
