// The Kodak camera input (type 7) over our camera library and the simulated camera: found by
// the families' search, each grab a numbered DCR file of the sitting carrying the station's
// default processing settings, the picture gone from the camera memory; without a camera every
// family is tried and the search says so.

#include "KodakCameraKeys.h"
#include "KodakLibraryFixture.h"

#include "capture/CaptureCounts.h"
#include "capture/CaptureFixture.h"
#include "capture/kodak/KodakCameraHandler.h"
#include "capture/kodak/KodakProCameraHandler.h"
#include "capture/tethered/TetheredCameraHandler.h"
#include "platform/codecs/CameraRawTestFiles.h"
#include "platform/files/SideFiles.h"
#include "preferences/general/KodakProcessingSettings.h"
#include "support/Eventually.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Puts a Kodak handler in place of the base fixture's handler, with its own change recorder and a
// simulated camera that draws on two sample files. The Kodak settings are global, so they are
// saved here and put back.
class KodakCameraInput : public CaptureFixture {
protected:
    void SetUp() override {
        CaptureFixture::SetUp();
        fSavedSettings = *getMyKodak760Settings();
        fSamples = makeFolder("Samples");
        rawtest::tCameraRawOptions options;
        rawtest::writeCameraRaw(fSamples / "a.dcr", options);
        // The second sample gets another scene, so the two pictures differ.
        options.scene = rawtest::flatScene({0.3, 0.2, 0.1});
        rawtest::writeCameraRaw(fSamples / "b.dcr", options);
        CKodakCameraKeys::useSimulatedCamera(VORN_PLUGIN_DIR, fSamples.string());
        installKodakFamilyHandlers();
        fKodak = std::make_unique<TKodakCameraHandler>();
        setCurrentInputHandler(fKodak.get());
        fKodak->SetStartSittingFSSpec(folderSpec(fSitting));
        fKodak->GetFileList()->AddDependent(&fKodakCodes);
    }
    void TearDown() override {
        fKodak->GetFileList()->RemoveDependent(&fKodakCodes);
        // The base fixture's handler becomes current again before the Kodak one is destroyed, so
        // the global does not point at a dead object.
        setCurrentInputHandler(fHandler.get());
        fKodak.reset();
        *getMyKodak760Settings() = fSavedSettings;
        CaptureFixture::TearDown();
    }
    // Pictures arrive some time after GrabImage returns, so the handler is polled every 5 ms until
    // enough files are listed. Running out of time gives false instead of hanging the test.
    bool pollUntil(long files) {
        const auto deadline = std::chrono::steady_clock::now() + vorn::test::kPatience;
        while (fKodak->GetNumberOfFiles() < files) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            fKodak->Check4NewFiles();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    // Side files are left out so that the count is one per picture. Directory order is
    // unspecified; sorting by name makes files[0] the lowest number, which is the first grab.
    std::vector<std::string> sittingDcrFiles() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(fSitting))
            if (entry.path().extension() == ".DCR" && !isSideFileName(entry.path().filename().string()))
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path fSamples;
    std::unique_ptr<TKodakCameraHandler> fKodak;
    TCodeRecorder fKodakCodes;

private:
    CKodakCameraKeys fKeys;
    tKodak760Settings fSavedSettings;
};

TEST_F(KodakCameraInput, EachGrabBecomesANumberedDcrFileWithTheDefaultSettingsAndLeavesTheCameraMemory) {
    // The defaults must be set before the grab, because they are written into the file as it is
    // taken over; 5, 40 and 4 are read back at the end.
    getMyKodak760Settings()->sharpening[0] = 5;
    getMyKodak760Settings()->sharpening[1] = 40;
    getMyKodak760Settings()->sharpening[2] = 4;
    ASSERT_EQ(fKodak->FindCamera(), 0);
    EXPECT_EQ(fKodak->GetExtension().toUtf8(), ".DCR");
    // Only the difference is checked, as the counter need not start at zero.
    const long countedBefore = capturesCounted();

    ASSERT_EQ(fKodak->GrabImage(), 0);
    ASSERT_TRUE(pollUntil(1));
    // The second grab waits until the first picture has been listed, which keeps the order of the
    // files certain.
    ASSERT_EQ(fKodak->GrabImage(), 0);
    ASSERT_TRUE(pollUntil(2));
    const std::vector<std::string> files = sittingDcrFiles();
    ASSERT_EQ(files.size(), 2u) << testing::PrintToString(files);
    EXPECT_TRUE(files[0].starts_with("DCS_")) << files[0];
    const std::string first = readFileText(fSitting / files[0]);
    const std::string sample = readFileText(fSamples / "a.dcr");
    // Only the first sample.size() bytes are compared, so the file may be longer than the sample.
    EXPECT_EQ(first.substr(0, sample.size()), sample) << "the camera's bytes, whole";
    EXPECT_EQ(std::count(fKodakCodes.fCodes.begin(), fKodakCodes.fCodes.end(), cNewFileSaved), 2);
    EXPECT_EQ(capturesCounted() - countedBefore, 2);

    // The cast gives null if the third family handler is of another kind, which the next line
    // turns into a clear failure.
    auto* pro4 = dynamic_cast<TBaseKodakProCameraHandler*>(fKodak->GetFamilyHandlers()[2].get());
    ASSERT_NE(pro4, nullptr);
    EXPECT_TRUE(pro4->HasCamera());
    EXPECT_EQ(pro4->CheckFor760MemoryBuffer(), 0) << "taken over pictures leave the memory";

    // The defaults were stamped into the file.
    KPDCProcs_struct& procs = pro4->Procs();
    // The library reads through this descriptor, so it stays open until both references are freed:
    // the image first, then the reference it was made from.
    const int descriptor = ::open((fSitting / files[1]).c_str(), O_RDONLY);
    KPDCRef io = nullptr, image = nullptr;
    ASSERT_EQ(procs.KPDCAllocIORefFromFileHandleRef(pro4->LibraryRef(), descriptor, &io), kKPDCNoErr);
    ASSERT_EQ(procs.KPDCAllocImage(pro4->LibraryRef(), io, &image), kKPDCNoErr);
    std::int32_t triple[3] = {};
    EXPECT_EQ(procs.KPDCGetAttributeValue(image, 1860, kKPDCTypeInt32Triple, 3, triple), kKPDCNoErr);
    EXPECT_EQ((std::vector<std::int32_t>(triple, triple + 3)), (std::vector<std::int32_t>{5, 40, 4}));
    EXPECT_EQ(procs.KPDCFreeRef(image), kKPDCNoErr);
    EXPECT_EQ(procs.KPDCFreeRef(io), kKPDCNoErr);
    ::close(descriptor);
}

TEST_F(KodakCameraInput, TheSearchOrderFollowsTheSettingsAndWithoutACameraEndsWithMinusTwo) {
    getMyInputPrefs()->kodakSearchOrder = 5;
    (void)fKodak->GetFindCameraSortOrder();
    // The preferred family moves to the front, just behind the leading 0, and the unused places of
    // the ten stay 0. The rest is not simply shifted: with 5 the others follow as 1, 2, 4, but
    // with 4 they follow as 2, 1, 5.
    EXPECT_EQ(fKodak->GetSortOrder(), (std::array<std::int32_t, 10>{0, 5, 1, 2, 4}));
    getMyInputPrefs()->kodakSearchOrder = 4;
    (void)fKodak->GetFindCameraSortOrder();
    EXPECT_EQ(fKodak->GetSortOrder(), (std::array<std::int32_t, 10>{0, 4, 2, 1, 5}));

    // Pointing the simulated camera at a folder that does not exist takes it away, so the search
    // runs through the families without finding it.
    CKodakCameraKeys::setKey(kSimulatedCameraFolderKey, (fSamples / "missing").string());
    const short found = fKodak->FindCamera();
    // The search also reaches real cameras, so one attached to the machine would make the expected
    // failure impossible.
    if (found == 0)
        GTEST_SKIP() << "a camera libgphoto2 can open is attached to this machine";
    EXPECT_EQ(found, -2);
    // After a failed search the handler stays usable: it reports another extension, a grab returns
    // the same -2 and polling finds nothing.
    EXPECT_EQ(fKodak->GetExtension().toUtf8(), ".TIF");
    EXPECT_EQ(fKodak->GrabImage(), -2);
    EXPECT_FALSE(fKodak->Check4NewFiles());
}

} // namespace
