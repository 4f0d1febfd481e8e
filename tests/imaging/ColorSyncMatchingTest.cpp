/*
 * Checks that pictures are matched between colour profiles as the settings ask, and that the
 * pixels and the messages left behind are right. The fixture writes small profiles into a
 * temporary directory and installs a plain function as the source of the settings; that function
 * hands out a global which the tests change before they call the matching code. Results are read
 * back from offscreens or from 16-bit buffers. The later tests also pin down who disposes of
 * handles, colour worlds and profile references.
 */
#include "imaging/ColorSyncMatching.h"

#include "TestWorlds.h"
#include "platform/color/ColorProfiles.h"
#include "platform/color/ColorWorlds.h"
#include "platform/color/ProfileSearch.h"
#include "platform/color/TestProfiles.h"
#include "platform/files/FileSpecs.h"
#include "platform/threads/MPJobs.h"
#include "platform/toolbox/Memory.h"
#include "platform/toolbox/ResultCodes.h"
#include "settings/PrinterTypes.h"
#include "support/TempDir.h"

#include <cstdlib>

namespace {

// sRGB 128 is linear 55; the printer profile of these tests is linear.
constexpr UInt32 kMidGrey = 0x7F808080;

tColorSyncChoices gChoices;
// A value of -1 means that the settings were not asked for; SetUp restores it so that a type
// recorded by an earlier test cannot count.
SInt16 gAskedPrinterType = -1;

// Records the printer type before answering, so that a test can tell whose settings were asked
// for. The choices are returned by value, so a change to gChoices is seen at the next call and not
// before.
tColorSyncChoices choicesForTest(SInt16 printerType) {
    gAskedPrinterType = printerType;
    return gChoices;
}

// Uses EXPECT because ASSERT returns without a value and does not compile in a function that
// returns one. A path that cannot be resolved therefore fails the test but still yields a spec.
FSSpec specOf(const std::filesystem::path& path) {
    FSSpec spec;
    EXPECT_EQ(myMakeFSSpecFromPath(path, &spec), noErr) << path;
    return spec;
}

// Fills in the name alone and looks up no path, unlike specOf.
FSSpec builtInSRGB() {
    FSSpec spec;
    spec.name = Str63(kBuiltInSRGBProfileName);
    return spec;
}

// The caller owns the handle and has to dispose of it.
Handle handleOf(const std::vector<UInt8>& bytes) {
    Handle h = NewHandle(bytes.size());
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<UInt8*>(*h));
    return h;
}

// Compares the four bytes separately, alpha included. With a tolerance of 1, 0x7F383737 passes for
// 0x7F373737 but 0x7F393737 does not.
bool near(UInt32 argb, UInt32 expected, int tolerance) {
    for (int shift : {24, 16, 8, 0})
        if (std::abs(int((argb >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

class ColorSyncMatching : public ImagingTest {
protected:
    // The profile files have to exist before specOf resolves them, and the old printer type has to
    // be read before 7 replaces it, or TearDown could not put it back.
    void SetUp() override {
        ImagingTest::SetUp();
        testprofiles::writeBytes(fDir / "Linear Printer.icc",
                                 testprofiles::rgbProfile("Linear Printer", cmOutputClass, 1.0));
        // 400 bytes are longer than the 128-byte ICC header, but the repeated value leaves no
        // valid signature in it.
        testprofiles::writeBytes(fDir / "junk.icc", std::vector<UInt8>(400, 0x5A));
        fPrinterTypeBefore = getMyPrinterType();
        setMyPrinterType(7);
        gChoices = {};
        gChoices.useColorSync = gChoices.usePrinterProfile = true;
        gChoices.inputProfile = builtInSRGB();
        gChoices.printerProfile = specOf(fDir / "Linear Printer.icc");
        gAskedPrinterType = -1;
        gColorSyncChoicesSource.install(choicesForTest);
    }
    // Removes the source first, so that later tests do not get choices whose profile files went
    // away with fDir.
    void TearDown() override {
        gColorSyncChoicesSource.install(nullptr);
        setMyPrinterType(fPrinterTypeBefore);
        ImagingTest::TearDown();
    }

    TempDir fDir;
    SInt16 fPrinterTypeBefore = 0;
};

// The change is a plain function pointer, so the lambdas in the table cannot capture; the choices
// and the directory reach them as arguments.
struct tPrintMatchCase {
    const char* name;
    void (*change)(tColorSyncChoices&, const TempDir&);
    bool matched;
    const char* message; // null: nothing shown
};

// Each case starts from the choices of SetUp, which do match, and alters at most one of them, so a
// refusal can be traced to that one change.
const tPrintMatchCase kPrintMatchCases[] = {
    {"matchedIntoThePrinterProfile", [](tColorSyncChoices&, const TempDir&) {}, true, nullptr},
    {"colorSyncOff", [](tColorSyncChoices& c, const TempDir&) { c.useColorSync = false; }, false, nullptr},
    {"printerEntryOff", [](tColorSyncChoices& c, const TempDir&) { c.usePrinterProfile = false; }, false, nullptr},
    {"printerProfileGone",
     [](tColorSyncChoices& c, const TempDir& d) {
         // The directory itself exists, so specOf reports no failure; the name is replaced
         // afterwards by one that has no file.
         c.printerProfile = specOf(d.path()), c.printerProfile.name = Str63("Gone.icc");
     },
     false, "Unable to Find the Profile:\rGone.icc"},
    {"printerProfileNeverChosen", [](tColorSyncChoices& c, const TempDir&) { c.printerProfile = FSSpec{}; }, false,
     "Unable to Find the Profile:\r"},
    {"inputIsNotAProfile", [](tColorSyncChoices& c, const TempDir& d) { c.inputProfile = specOf(d / "junk.icc"); },
     false, "The picture could not be matched to the printer's colour profile: the colour profile is damaged or is not a "
     "colour profile (-170)."},
};

class PrintMatch : public ColorSyncMatching, public testing::WithParamInterface<tPrintMatchCase> {};

// The printer type must be asked for in the refused cases too. A switched-off setting is refused
// silently, while a profile that cannot be used is refused with exactly one message.
TEST_P(PrintMatch, FollowsTheSettingsOfTheCurrentPrinterType) {
    GetParam().change(gChoices, fDir);
    tOwnedOffscreen world = makeTestWorld(3, 2, false);
    fillWorld(world.get(), kMidGrey);
    // Matching needs the pixels locked while it works, so the state is taken beforehand to prove
    // that it is put back on success and on refusal.
    const GWorldFlags stateBefore = GetPixelsState(GetGWorldPixMap(world.get()));

    EXPECT_EQ(matchInputAndOutput(world.get()), GetParam().matched);
    EXPECT_EQ(gAskedPrinterType, 7);
    // Matched grey goes from 0x80 (128) to 0x37 (55) while alpha stays 0x7F; a refusal must leave
    // the fill as it was.
    const UInt32 expected = GetParam().matched ? 0x7F373737 : kMidGrey;
    for (UInt32 pixel : worldPixels(world.get()))
        EXPECT_TRUE(near(pixel, expected, 1)) << std::hex << pixel;
    EXPECT_TRUE(rowPaddingUntouched(world.get()));
    EXPECT_EQ(GetPixelsState(GetGWorldPixMap(world.get())), stateBefore);
    if (GetParam().message != nullptr)
        EXPECT_EQ(shown(), std::vector<std::string>{GetParam().message});
    else
        EXPECT_TRUE(shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Choices, PrintMatch, testing::ValuesIn(kPrintMatchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The null offscreen is tried while usable choices are still installed, so that refusal is due to
// the offscreen alone. The second refusal is due to the removed source.
TEST_F(ColorSyncMatching, NothingIsMatchedWithoutSettingsOrOffscreen) {
    EXPECT_FALSE(matchInputAndOutput(nullptr));
    gColorSyncChoicesSource.install(nullptr);
    tOwnedOffscreen world = makeTestWorld(2, 2, false);
    fillWorld(world.get(), kMidGrey);
    EXPECT_FALSE(matchInputAndOutput(world.get()));
    EXPECT_EQ(argbAt(world.get(), 1, 1), kMidGrey);
}

// Uses the same offscreen twice: the refused call must leave it unchanged, or the second call
// would not start from 128 and end near 55.
TEST_F(ColorSyncMatching, PreviewIsMatchedOnlyWithSoftProof) {
    tOwnedOffscreen world = makeTestWorld(2, 1, false);
    fillWorld(world.get(), kMidGrey);
    EXPECT_FALSE(matchImageToMonitorProof(world.get()));
    EXPECT_EQ(argbAt(world.get(), 0, 0), kMidGrey);
    gChoices.softProof = true;
    EXPECT_TRUE(matchImageToMonitorProof(world.get()));
    EXPECT_TRUE(near(argbAt(world.get(), 0, 1), 0x7F373737, 1));
}

// The embedded profile is the source and sRGB the destination: linear 55 becomes sRGB 128.
TEST_F(ColorSyncMatching, EmbeddedProfileIsHonouredIntoTheWorkingSpace) {
    Handle linear = handleOf(testprofiles::rgbProfile("Camera Linear", cmInputClass, 1.0));
    Handle junk = handleOf(std::vector<UInt8>(200, 1));
    tOwnedOffscreen world = makeTestWorld(2, 2, false);
    fillWorld(world.get(), 0x20373737);

    EXPECT_FALSE(applyProfile(world.get(), linear)) << "the setting is off";
    EXPECT_EQ(argbAt(world.get(), 0, 0), 0x20373737u);

    gChoices.useEmbeddedProfiles = true;
    EXPECT_TRUE(applyProfile(world.get(), linear));
    for (UInt32 pixel : worldPixels(world.get()))
        EXPECT_TRUE(near(pixel, 0x20808080, 2)) << std::hex << pixel;

    // The pixels are already converted, so damaged profile data must leave them at 128 and not
    // turn them back or convert them twice.
    EXPECT_FALSE(applyProfile(world.get(), junk));
    EXPECT_TRUE(near(argbAt(world.get(), 1, 1), 0x20808080, 2));
    EXPECT_EQ(shown(), std::vector<std::string>{"The colour profile stored in the picture could not be applied: the "
                                                "colour profile is damaged or is not a colour profile (-170)."});
    DisposeHandle(linear);
    DisposeHandle(junk);
}

// Compares a match done before the job pool exists with one done while it runs. Both offscreens
// must start with equal pixels, and the results must be identical, without a tolerance.
TEST_F(ColorSyncMatching, SlicedOnThePoolMatchesOnePass) {
    tOwnedOffscreen onePass = makeTestWorld(320, 260), sliced = makeTestWorld(320, 260);
    ASSERT_FALSE(gThreaded);
    ASSERT_TRUE(matchInputAndOutput(onePass.get()));
    ASSERT_EQ(MPJobs_Init(), noErr);
    const bool matched = matchInputAndOutput(sliced.get());
    // Stops the pool before the result is asserted, since a failing ASSERT leaves the test at once
    // and would keep the pool running for later tests.
    MPJobs_Stop();
    ASSERT_TRUE(matched);
    EXPECT_EQ(worldPixels(sliced.get()), worldPixels(onePass.get()));
    EXPECT_TRUE(rowPaddingUntouched(sliced.get()));
}

TEST_F(ColorSyncMatching, CameraDataIsMatchedThroughTransformsThatAreUsedOnce) {
    Handle linear = handleOf(testprofiles::rgbProfile("Camera Linear", cmInputClass, 1.0));
    CMWorldRef world = nullptr;
    ASSERT_EQ(myCreateCWTransform(world, linear, builtInSRGB()), noErr);
    ASSERT_NE(world, nullptr);
    // Two pixels of three 16-bit channels. 14145 is about 21.6 % of 65535, which sRGB encodes as
    // about 32896, or 128 * 257; full and zero channels stay at the ends of the range.
    UInt16 pixels[6] = {14145, 0, 65535, 0, 0, 0};
    EXPECT_EQ(myMatchRGB48Data(world, reinterpret_cast<char*>(pixels), 2, 1), noErr);
    EXPECT_EQ(world, nullptr) << "the world is disposed and the reference cleared";
    EXPECT_LE(std::abs(int(pixels[0]) - 32896), 100);
    EXPECT_EQ(pixels[2], 65535);

    // The first match cleared the reference, so using it again gives -1 and no message.
    EXPECT_EQ(myMatchRGB48Data(world, reinterpret_cast<char*>(pixels), 2, 1), -1);
    EXPECT_EQ(myMatchLAB48Data(world, reinterpret_cast<char*>(pixels), 2, 1), -1);
    EXPECT_TRUE(shown().empty()) << "a null world is not shown";

    ASSERT_EQ(myCreateCWTransform(world, specOf(fDir / "Linear Printer.icc"), builtInSRGB()), noErr);
    // A negative width is refused with a message, yet the world is used up as after a successful
    // match, so a new one is needed for each attempt.
    EXPECT_EQ(myMatchRGB48Data(world, reinterpret_cast<char*>(pixels), -1, 1), paramErr);
    EXPECT_EQ(world, nullptr);

    FSSpec gone = specOf(fDir.path());
    gone.name = Str63("Gone.icc");
    EXPECT_EQ(myCreateCWTransform(world, linear, gone), fnfErr);
    EXPECT_EQ(world, nullptr);
    EXPECT_EQ(shown(),
              (std::vector<std::string>{
                  "The colours of the camera's picture could not be converted: a wrong value was given (-50).",
                  "The colour conversion of the camera's picture could not be prepared: the file could not be found "
                  "(-43)."}));
    DisposeHandle(linear);
}

// The profile is needed to build the world and again in the last call, which closes it; that call
// therefore has to stay last.
TEST_F(ColorSyncMatching, PixMapMatchRefusesMissingArguments) {
    CMProfileRef srgb = nullptr;
    ASSERT_EQ(CMGetDefaultProfileBySpace(cmRGBData, &srgb), noErr);
    CMWorldRef world = nullptr;
    ASSERT_EQ(CWNewColorWorld(&world, srgb, srgb), noErr);
    EXPECT_EQ(myCWMatchPixMap(world, nullptr), -1); // disposes the world all the same
    EXPECT_EQ(myCWMatchPixMap(nullptr, nullptr), -1);
    EXPECT_EQ(MyMatchBitmap(nullptr, builtInSRGB(), builtInSRGB()), -1);
    EXPECT_EQ(myMatchBitmap2(nullptr, srgb), -1); // closes the profile
}

} // namespace
