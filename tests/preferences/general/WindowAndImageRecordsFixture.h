/*
 * Gives each test a memory store with the window and image records registered in it. Copies of
 * eleven global records and the save-as type are taken while the fixture is constructed, before
 * SetUp runs. TearDown writes the records back and then restores the hooks and the backend, and
 * the destructor puts back the save-as type.
 */
#pragma once
// The records of the general settings registered with a store in memory, the old-time photo
// record installed as the toning's source as the station installs it; every global record and
// hook is put back as it was when the test ends.

#include "imaging/ColorAdjust.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/streams/CBufferStream_AC.h"
#include "platform/streams/CLittleEndianFilter_AC.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "preferences/general/CustomerOrderSettings.h"
#include "preferences/general/WindowAndImageRecords.h"
#include "preferences/general/GraphicsFolderSettings.h"
#include "preferences/general/OutputFileSettings.h"
#include "preferences/general/PreviewImageSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "preferences/general/ResizeSettings.h"
#include "preferences/general/SepiaToneSettings.h"
#include "preferences/general/SlideShowSettings.h"
#include "settings/SettingsRegistry.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

class WindowAndImageRecordsTest : public testing::Test {
protected:
    void SetUp() override {
        // The backend is a member of the fixture, so the old pointer is kept and must be set again
        // before the fixture is destroyed.
        fOldBackend = setUserDefaultsBackend(&fBackend);
        registerWindowAndImageRecords();
        fInstallations.Install(vorn::gOldTimePhotoSource, oldTimePhotoSettingValues);
    }

    void TearDown() override {
        // Unpacks the tuple and calls restore once for each saved record, so a record added to
        // fSaved needs no change here.
        std::apply([](auto&... saved) { (restore(saved), ...); }, fSaved);
        fInstallations.Restore();
        setUserDefaultsBackend(fOldBackend);
    }

    // A stored value as the little-endian stream gives it.
    template <typename Write> static tDefaultsData streamed(Write write) {
        CBufferStream_AC buffer;
        CLittleEndianFilter_AC stream(buffer);
        write(stream);
        const auto bytes = buffer.Bytes();
        return tDefaultsData(bytes.begin(), bytes.end());
    }

    // Feeds a stored value straight to the record's own reader, without the store. The key must
    // already be registered, because the result of the lookup is used unchecked.
    static std::string take(std::string_view key, const tDefaultsData& value) {
        return registeredSettingsRecord(key)->takeValue(value, 0);
    }

    CMemoryUserDefaultsBackend fBackend;

private:
    // A pointer to the live record beside a copy by value, so restoring is one plain assignment.
    template <typename R> struct tSaved {
        R* global;
        R copy;
    };
    template <typename R> static tSaved<R> save(R* global) { return {global, *global}; }
    template <typename R> static void restore(tSaved<R>& saved) { *saved.global = saved.copy; }

    // The types and the save calls below must stand in the same order, as each tuple element is
    // built from the call at its own position.
    std::tuple<tSaved<tPreviewPrefStruct>, tSaved<tOutputPrefStruct>, tSaved<tResizePrefStruct>,
               tSaved<tSelectImagePrefStruct>, tSaved<tNewOneUpPrefStruct>, tSaved<tCustomerOrderPref>,
               tSaved<tPreviewImagePrefStruct>, tSaved<tSelectOverlayfolderPrefStruct>, tSaved<tSepiatonePrefs>,
               tSaved<tOldTimePhotoPrefs>, tSaved<tSlideShowPrefStruct>>
        fSaved{save(getMyPreviewPrefs()),       save(getMyOutputPrefs()),          save(getMyResizePrefs()),
               save(getMySelectImagePrefs()),   save(getMyNewOneUpPrefs()),        save(getMyCustomerOrderPrefs()),
               save(getMyPreviewImagePrefs()),  save(getMySelectOverlayfolderPrefs()), save(getMySepiatonePrefs()),
               save(getMyOldTimePhotoPrefs()), save(getMySlideShowPrefs())};
    vorn::CInstallations fInstallations;
    MUserDefaultsBackend* fOldBackend = nullptr;
    // Read by its initializer during construction, so it holds the value from before SetUp and the
    // test body.
    short fSaveAsType = getCurrentSaveAsType();

public:
    ~WindowAndImageRecordsTest() override { setCurrentSaveAsType(fSaveAsType); }
};
