#pragma once
// The windows the input panel's 'conf' opens. The hot-folder options (view resource 1090,
// THotFolderOptionsWindow): the camera's name, its companion application ('chap' chooses it at
// once), whether that application is started and brought forward, clearing the hot folder at the
// start and on return, trimming pending files and the settle delay; OK takes them into the
// record, Cancel nothing. The Kodak options (1095): the order in which Kodak cameras are looked
// for.

#include "platform/framework/Views.h"

#include <filesystem>
#include <string>

struct tInputPrefs;

inline constexpr short kHotFolderOptionsViewID = 1090;
inline constexpr short kKodakOptionsViewID = 1095;

class THotFolderOptionsWindow : public TWindow {
public:
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
};

// Poses the windows on the record; true when confirmed.
bool runHotFolderOptions(tInputPrefs& record);
bool runKodakOptions(tInputPrefs& record);

// Names the camera application the operator chose in the record, cut to `nameLength`
// characters, and remembers it in its companion folder when the window around the choice is
// confirmed (HeldChoices.h); false when the operator chose none.
bool chooseCameraApplication(tInputPrefs& record, size_t nameLength, const std::filesystem::path& startFolder = {});
// The folder of the camera application remembered now; empty when none is.
std::filesystem::path rememberedCameraApplicationFolder();
