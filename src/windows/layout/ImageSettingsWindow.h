#pragma once
// The image slot's settings window (view resource 1105, 'imag'): how the picture fills the slot
// ('rsze'), the slot's rotation ('rota': 0, 90, 180, 270 degrees or a free angle, whose
// direction 'rotn' and angle 'angl' show in the group 'myvw' only then), the size code ('size'),
// chroma keying ('comp'), the border ('brdr', width 'bdsz', colour picked with 'clor') and a forced
// orientation ('foor', 'foro'). A rotation the page cannot take is refused at once; nothing reaches the slot before
// Apply. Revert puts back only the resize mode. Closing the window deselects the slot.
//
// 'slfi' chooses a sample picture, from the test images folder first, that the designer shows
// in the slot as a print would; it is not part of the template.

#include "windows/layout/SettingsWindow.h"
#include "platform/toolbox/Geometry.h"

#include <filesystem>

class TImageObject;

inline constexpr short kImageSettingsViewID = 1105;
// The prompt of the sample picture's dialog (list 4112) and the message for a file that is no
// readable picture (list 4001).
inline constexpr short kSamplePicturePrompt = 7;
inline constexpr short kUnreadablePictureList = 4001;
inline constexpr short kUnreadablePictureEntry = 12;

class TImageSettingsWindow : public TSettingsWindow {
public:
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void Close() override;

protected:
    void FillControls() override;
    void Apply() override;
    void Revert() override;

private:
    TImageObject* Slot() const;
    void ShowFreeAngle(bool show);
    void ChooseRotation(short item);
    void ShowBorderColor();
    void ChooseSamplePicture();

    // The resize mode the slot had when the window was first attached to it, for Revert.
    const TImageObject* fSavedFor = nullptr;
    SInt16 fSavedResizeMode = 0;
    // The last rotation item the page accepted.
    short fRotationItem = 1;
    // The border colour picked, written on Apply.
    RGBColor fBorderColor{};
    // The sample picture's file, chosen with 'slfi'.
    std::filesystem::path fSampleFile;
};
