#pragma once
// Keeps the settings that point the Kodak families at their libraries and the simulated camera at
// its samples, and puts them back when it goes, so that a test may point them anywhere.

#include "capture/kodak/KodakLoader.h"
#include "capture/tethered/TetheredCameraHandler.h"
#include "platform/defaults/UserDefaults.h"

#include <optional>
#include <string>

class CKodakCameraKeys {
public:
    CKodakCameraKeys()
        : fLibraries(ReadFromMyUserDefaults(kKodakLibraryFolderKey)),
          fSamples(ReadFromMyUserDefaults(kSimulatedCameraFolderKey)) {}
    ~CKodakCameraKeys() {
        WriteToMyUserDefaults(fLibraries.value_or(tDefaultsValue(tDefaultsData{})), kKodakLibraryFolderKey, false);
        WriteToMyUserDefaults(fSamples.value_or(tDefaultsValue(tDefaultsData{})), kSimulatedCameraFolderKey, false);
    }
    CKodakCameraKeys(const CKodakCameraKeys&) = delete;
    CKodakCameraKeys& operator=(const CKodakCameraKeys&) = delete;

    static void setKey(const char* key, const std::string& text) {
        WriteToMyUserDefaults(tDefaultsData(text.begin(), text.end()), key, false);
    }
    // The libraries the build made, and the simulated camera's samples in `samples`.
    static void useSimulatedCamera(const std::string& libraries, const std::string& samples) {
        setKey(kKodakLibraryFolderKey, libraries);
        setKey(kSimulatedCameraFolderKey, samples);
    }

private:
    std::optional<tDefaultsValue> fLibraries, fSamples;
};
