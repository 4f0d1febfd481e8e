// The colour balance window's headless side: its controls' values, the preview's points turned
// back into the picture, the tone sliders' limits, and the session that keeps or drops the
// changes made to a DCR picture.

#include "KodakLibraryFixture.h"

#include "capture/kodak/KodakColourBalance.h"
#include "capture/kodak/KodakProCameraHandler.h"
#include "platform/codecs/CameraRawTestFiles.h"
#include "platform/files/FileSpecs.h"
#include "platform/toolbox/FourCharCode.h"

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Tries the conversions between controls and values on small tables, then runs whole balance
// sessions on a generated DCR file with a function set in place of the window. That function takes
// its answer from the shared gAnswer, which has to be set before DoNewClickBalance is called.
// Afterwards the file's bytes are compared or a fresh handler reads it again, so the tests judge
// what reached the disk and not what the first handler remembers.
TEST(KodakColourBalanceControls, SharpnessItemsAndBalanceRadiosGoBothWays) {
    const std::pair<short, SInt32> items[] = {{1, 0}, {2, 33}, {3, 66}, {4, 100}};
    for (const auto& [item, sharpness] : items) {
        EXPECT_EQ(kodakSharpnessOfItem(item), sharpness) << item;
        EXPECT_EQ(kodakItemOfSharpness(sharpness), item) << sharpness;
    }
    // An item past the last gives 0, and a value between the steps falls to item 1, the one for 0,
    // so 50 does not survive the way there and back.
    EXPECT_EQ(kodakSharpnessOfItem(5), 0);
    EXPECT_EQ(kodakItemOfSharpness(50), 1) << "a sharpness set elsewhere shows as none of the steps";
    for (short mode = kBalancePreset; mode <= kBalanceAutomatic; ++mode)
        EXPECT_EQ(kodakBalanceModeOfRadio(kodakBalanceRadio(mode)), mode);
    EXPECT_EQ(kodakBalanceRadio(kBalanceClick), fourCC("clck"));
}

TEST(KodakColourBalanceControls, APointOfTheTurnedPreviewIsFoundInThePictureAsStored) {
    // A Point lists v before h, so {20, 10} is down 20, across 10. The view is 300 wide and 200
    // high as shown, after the turn. At 90 degrees the stored row is 300 - 10 - 1 = 289 and the
    // stored column is 20.
    struct tCase {
        float rotation;
        Point shown, stored;
    } const cases[] = {
        {0, {20, 10}, {20, 10}},
        {90, {20, 10}, {289, 20}},  // across 10, down 20 of a view 300 wide: across 20, down 289
        {180, {20, 10}, {179, 289}}, // across 300 - 10 - 1, down 200 - 20 - 1
        {270, {20, 10}, {10, 179}},  // across 200 - 20 - 1, down 10
        {-90, {20, 10}, {10, 179}},
    };
    for (const tCase& c : cases) {
        const Point stored = kodakUnrotatedPoint(c.shown, c.rotation, 300, 200);
        EXPECT_EQ(stored.h, c.stored.h) << c.rotation;
        EXPECT_EQ(stored.v, c.stored.v) << c.rotation;
    }
}

TEST(KodakColourBalanceControls, ToneSlidersKeepTheirGapFromTheirNeighbours) {
    const float levels[3] = {-2, 0, 2};
    // The sliders count in tenths. With a gap of 0.5 the middle one may go from -2 + 0.5 = -1.5 to
    // 2 - 0.5 = 1.5, which is -15 to 15; the outer ends come from the range, -10 and 6, as -100
    // and 60.
    const auto sliders = kodakToneSliders(levels, -10, 6, 0.5f);
    EXPECT_EQ(sliders[0].minimum, -100);
    EXPECT_EQ(sliders[0].maximum, -5);
    EXPECT_EQ(sliders[1].minimum, -15);
    EXPECT_EQ(sliders[1].maximum, 15);
    EXPECT_EQ(sliders[2].minimum, 5);
    EXPECT_EQ(sliders[2].maximum, 60);
    EXPECT_EQ(sliders[0].value, -20);
    EXPECT_EQ(sliders[1].value, 0);
    EXPECT_EQ(sliders[2].value, 20);
    EXPECT_FLOAT_EQ(sliders[1].low, -1.5f);
    EXPECT_FLOAT_EQ(sliders[2].high, 6.0f);
}

std::vector<char> contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The window's stand-in: it opens the picture as the window does, changes the exposure and
// answers as told.
OSType gAnswer = 0;
OSType changeExposureAndAnswer(TBaseKodakProCameraHandler& handler, const FSSpec& file) {
    GWorldPtr preview = handler.OpenKodak760Image(file, kFamilyThumbnail);
    EXPECT_NE(preview, nullptr);
    // Disposing of the preview does not close the handler's picture, which is the one the exposure
    // is set on next.
    DisposeGWorld(preview);
    EXPECT_EQ(handler.SetExposure(1.5f), kKPDCNoErr);
    return gAnswer;
}

class KodakBalanceSession : public KodakLibraryFixture {
protected:
    void SetUp() override {
        KodakLibraryFixture::SetUp();
        fSaved = kodakBalanceWindow();
        rawtest::writeCameraRaw(fTemp / "A.DCR", rawtest::tCameraRawOptions{});
        ASSERT_EQ(myMakeFSSpecFromPath(fTemp / "A.DCR", &fFile), noErr);
    }
    void TearDown() override {
        setKodakBalanceWindow(fSaved);
        KodakLibraryFixture::TearDown();
    }
    float exposureInFile() {
        TKodakPro3SLRCameraHandler reader;
        EXPECT_EQ(reader.OpenFileAndDoAllocation(fFile), kKPDCNoErr);
        // A value that neither test expects, so a read that stores nothing cannot pass for 0 or
        // 1.5.
        float stops = -99;
        EXPECT_EQ(reader.GetExposure(&stops), kKPDCNoErr);
        return stops;
    }

    FSSpec fFile{};
    tKodakBalanceWindow fSaved = nullptr;
};

TEST_F(KodakBalanceSession, KeepingAnswersSaveThePictureAndCancelLeavesTheFileAsItWas) {
    TKodakPro3SLRCameraHandler handler;
    setKodakBalanceWindow(changeExposureAndAnswer);
    const std::vector<char> before = contents(fTemp / "A.DCR");

    gAnswer = fourCC("canc");
    EXPECT_EQ(handler.DoNewClickBalance(fFile), fourCC("canc"));
    EXPECT_EQ(contents(fTemp / "A.DCR"), before) << "cancel writes nothing";
    EXPECT_EQ(handler.CurrentImage(), nullptr) << "the picture is let go";

    // Keeping for the marked pictures keeps this one too, though nothing is marked.
    for (OSType keep : {kBalanceKeepThis, kBalanceKeepMarked}) {
        SCOPED_TRACE(keep);
        // The file is made anew for each answer; otherwise the 1.5 saved in the first round would
        // hide a second round that saved nothing.
        rawtest::writeCameraRaw(fTemp / "A.DCR", rawtest::tCameraRawOptions{});
        gAnswer = keep;
        EXPECT_EQ(handler.DoNewClickBalance(fFile), keep);
        EXPECT_FLOAT_EQ(exposureInFile(), 1.5f);
        EXPECT_EQ(handler.CurrentImage(), nullptr);
    }
}

TEST_F(KodakBalanceSession, WithoutTheWindowsTheSessionEndsCancelled) {
    TKodakPro3SLRCameraHandler handler;
    setKodakBalanceWindow(nullptr);
    EXPECT_EQ(handler.DoNewClickBalance(fFile), fourCC("canc"));
    EXPECT_FLOAT_EQ(exposureInFile(), 0.0f);
}

} // namespace
