#pragma once
// The settings windows of the two objects that stand for a graphic file.
//
// The overlay file window (view resource 1122, 'fovl'): the graphic ('file') and its category
// ('fold'), chosen with 'slfi' from a category folder of the graphics folder; whether the graphic
// follows the current category ('usec'), is static ('stat'), and the category mode ('clus':
// 'mod1' its own category at print time, 'mod2' the current one, 'mod3' static). Apply writes
// them as one undoable command; a new graphic also refits the object to the graphic's
// proportions inside its old bounds, keeping the top left.
//
// The group photo window (view resource 1133, 'grou'): which numbered group photo the slot shows
// ('numb'); Apply names "Group Photo n" in "GROUP PHOTO FILES" as one undoable command.

#include "layout/objects/LayoutGeometry.h"
#include "windows/layout/SettingsWindow.h"
#include "platform/files/FileTypes.h"

class TFileOverlayObject;
class TGroupPhotoObject;

inline constexpr short kFileOverlaySettingsViewID = 1122;
inline constexpr short kGroupPhotoSettingsViewID = 1133;
// Entry of the prompts' string list (4112) that asks for a graphic.
inline constexpr short kChooseGraphicPrompt = 26;

class TFileOverlaySettingsWindow : public TSettingsWindow {
public:
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    // Asks for a graphic of a category folder; a valid one is taken and applied at once. False
    // when the dialog was cancelled or the file refused (the window and the object unchanged).
    bool SelectOverlayFile();
    // The graphic and category the window would apply.
    const FSSpec& WorkingFile() const { return fFile; }
    const Str31& WorkingCategory() const { return fCategory; }

protected:
    void FillControls() override;
    void Apply() override;

private:
    TFileOverlayObject* Overlay() const;
    // Shows the working graphic, its category and the 'usec' flag.
    void SetSettings();

    FSSpec fFile{-999, -999, {}};
    Str31 fCategory;
    bool fUseCurrentCategory = false;
};

class TGroupPhotoSettingsWindow : public TSettingsWindow {
public:
    void DoPostCreate() override;

protected:
    void FillControls() override;
    void Apply() override;

private:
    TGroupPhotoObject* GroupPhoto() const;
    void SetSettings();

    FSSpec fFile{-999, -999, {}};
    Str31 fCategory;
};

// The 'numb' item of a group photo file name: "GROUP PHOTO n" (any case) with n of one or two
// digits gives n; any other name, or none, item 1.
short groupPhotoItemOfName(const std::string& name);
// The file name of group photo n ("Group Photo n").
std::string groupPhotoFileName(short number);
// The largest rectangle of the graphic's proportions (width by height) inside the bounds, at
// the bounds' top left; the bounds themselves for a graphic without area.
CLongRect_AC fitGraphicInBounds(const CLongRect_AC& bounds, SInt32 graphicWidth, SInt32 graphicHeight);
