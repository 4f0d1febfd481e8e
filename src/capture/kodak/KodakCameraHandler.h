#pragma once
// The input handler of the tethered Kodak DCS Pro camera (input type 7): it finds the camera by
// trying the Kodak families in the order the input settings choose, watches the camera memory
// from the idle poll and turns each new picture into a numbered DCR file of the sitting.

#include "capture/AllFilesHandler.h"
#include "capture/CameraHandler.h"

#include <array>

class TBaseKodakProCameraHandler;

// The families by number: 1 Pro 3 SLR, 2 Pro back, 4 Pro 4 SLR; any other has no handler.
enum eKodakCameraFamily : std::int32_t { kFamilyNone = 0, kFamilyPro3SLR = 1, kFamilyProBack = 2, kFamilyPro4SLR = 4 };

class TKodakCameraHandler : public TAllFilesHandler, public TCameraHandler {
public:
    TKodakCameraHandler() = default;

    using TAllFilesHandler::IsValidFile;

    // --- Camera side ---
    short FindCamera() override;
    bool CopyImageToFolder(FSSpec* destination, bool replace) override;
    Str31 GetExtension() override;
    GWorldPtr GetPreviewImageFromCameraNew(FSSpec* spec) override;
    Str255 GetBaseName() override { return Str255("DCS"); }
    void CleanupImageFromCameraBody() override;
    short ProcessFunction6() override;
    void ApplyColorSettings(FSSpec* file) override;
    short GrabImage() override;
    Str255 GetCameraSettingsString() override { return Str255("Kodak Color Balance"); }
    long GetIdleFrequency() override { return kCameraIdleFrequency; }

    // --- File side ---
    bool Check4NewFiles() override;
    bool Check4NewFilesOnly() override;
    bool DoHandleMyKeys(UInt8 character) override;
    short GetIconAndStatusText(Str255& text) override;
    long GetIdleFreq() override { return kCameraIdleFrequency; }

    // --- Own ---
    short GetFindCameraSortOrder();
    const std::array<std::int32_t, 10>& GetSortOrder() const { return fSortOrder; }
    // The family's FindCamera, or -2 when there is no such family.
    short FindSpecificCamera(std::int32_t family);
    // Turns the camera's newest picture into the next file of the sitting.
    void SaveImage();

private:
    TBaseKodakProCameraHandler* family(std::int32_t number) const;
    // The family handlers that have a camera, Pro 3 SLR, Pro back, Pro 4 SLR.
    std::vector<TBaseKodakProCameraHandler*> withCamera() const;
    // Whether the camera's news flagged a new picture (the flag is then taken); otherwise the
    // cameras' memories are counted and the flag set for the next poll.
    bool takeNewPictureFlag(const std::vector<TBaseKodakProCameraHandler*>& cameras);

    std::array<std::int32_t, 10> fSortOrder{};
};

// Sets the clock of every camera the current input handler's Kodak families have found to this
// computer's time; each camera says how it went. Answers the cameras set: none, nothing said.
int setKodakCameraClocks();

// Registers the maker of input type 7 and installs the family handlers (the programs' wiring).
void registerKodakHandlerMaker();
