// The processing settings of a DCR picture through the family handler: the illuminant by balance
// mode, the station's record and the look read without touching the file, the look's profile
// written and recognised, the click balance's sample, and one picture's settings onto the others.

#include "KodakLibraryFixture.h"

#include "capture/kodak/KodakProCameraHandler.h"
#include "platform/codecs/CameraRawTestFiles.h"
#include "platform/color/ProfileSearch.h"
#include "platform/color/TestProfiles.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/KeyEvents.h"
#include "preferences/general/KodakProcessingSettings.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "utilities/files/FileObject.h"
#include "utilities/operator/ShownMessages.h"

#include <array>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

using tTriple = std::array<UInt16, 3>;

// Point holds v before h, so {51, 101} is row 51, column 101. Unturned, x is 101 * 2000 / 400 =
// 505 and y is 51 * 1500 / 300 = 255, and both odd results go up by one to 506 and 256. At 90
// degrees the picture is seen 1500 wide and 2000 high: x is 101 * 1500 / 400 = 378.75, cut to 378,
// and y is 51 * 2000 / 300 = 340.
TEST(KodakClickBalance, ScalesTheClickToThePictureMakesItEvenAndSamplesEightPixelsAround) {
    struct tCase {
        Point click, view, picture;
        float rotation;
        // The expected centre in picture pixels, x across and y down, which is the reverse of the
        // Point order beside it.
        int x, y;
    } const cases[] = {
        {{51, 101}, {300, 400}, {1500, 2000}, 0, 506, 256},   // 505 and 255 made even
        {{51, 101}, {300, 400}, {1500, 2000}, 180, 506, 256}, // half a turn keeps the sides
        {{51, 101}, {300, 400}, {1500, 2000}, 90, 378, 340},  // a quarter turn swaps them
        {{50, 100}, {300, 400}, {1500, 2000}, 0, 500, 250},
        {{0, 0}, {300, 400}, {1500, 2000}, 270, 0, 0},
    };
    for (const tCase& c : cases) {
        // The rectangle reaches 8 pixels to either side of the centre, 16 by 16 in all. It is not
        // clipped to the picture: the click at {0, 0} gives -8 to 8 both ways, so a caller has to
        // expect negative edges.
        const KPDCRect rect = kodakClickSampleRect(c.click, c.view, c.picture, c.rotation);
        EXPECT_EQ(rect.left, c.x - 8) << c.click.h << "," << c.click.v << " at " << c.rotation;
        EXPECT_EQ(rect.right, c.x + 8);
        EXPECT_EQ(rect.top, c.y - 8);
        EXPECT_EQ(rect.bottom, c.y + 8);
    }
}

// Reads the file's bytes unchanged, so that two states of a picture can be compared exactly. A
// file that cannot be opened gives an empty vector and no failure.
std::vector<char> contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A global because the beep hook is a lambda without captures. SetUp puts it back to zero, so a
// test counts just its own beeps.
int gBeeps = 0;

// Gives a test its own folder of colour profiles, a beep counter in place of the system beep, and
// the station's settings saved beforehand. These are process-wide, so whatever SetUp replaces has
// to be put back in TearDown or it reaches the tests that follow.
class KodakImageSettings : public KodakLibraryFixture {
protected:
    void SetUp() override {
        KodakLibraryFixture::SetUp();
        // A copy of the whole record, not the pointer: SetAsDefault writes through to the shared
        // settings, and TearDown needs the old values.
        fSavedDefaults = *getMyKodak760Settings();
        fProfiles = fTemp / "profiles";
        fs::create_directories(fProfiles);
        // The profile search looks in this empty folder, so a look counts as installed when the
        // test itself wrote its profile with installLook, whatever the machine has.
        setColorProfileFolders({fProfiles});
        gBeeps = 0;
        gSysBeepHook.install([](short) { ++gBeeps; });
    }
    // Undoes SetUp in reverse order, with the base class last because its SetUp ran first.
    void TearDown() override {
        gSysBeepHook.install(nullptr);
        resetColorProfileFolders();
        *getMyKodak760Settings() = fSavedDefaults;
        KodakLibraryFixture::TearDown();
    }
    // Writes a DCR picture of one even colour, mid grey unless told otherwise, and returns its
    // file spec. The check is an EXPECT because an ASSERT would return without a value, which does
    // not compile in a function that returns one.
    FSSpec picture(const std::string& name, rawtest::tLinearColour colour = {0.18, 0.18, 0.18}) {
        rawtest::tCameraRawOptions options;
        options.scene = [colour](int, int) { return colour; };
        rawtest::writeCameraRaw(fTemp / name, options);
        FSSpec spec;
        EXPECT_EQ(myMakeFSSpecFromPath(fTemp / name, &spec), noErr);
        return spec;
    }
    // Stores a profile under the file name the look number maps to. The description goes inside
    // the profile and is what GetLookProfileName later reports, so file name and description may
    // differ.
    void installLook(short look, const std::string& description) {
        const std::vector<UInt8> bytes = testprofiles::rgbProfile(description, cmInputClass, 1.8);
        // The stream is a temporary, closed at the end of this statement, so the profile is
        // complete on disk before a handler searches for it.
        std::ofstream(fProfiles / GetImageProfileName(look), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    fs::path fProfiles;
    tKodak760Settings fSavedDefaults;
};

// The result depends on the balance mode as much as on the illuminant. With kBalancePreset a known
// illuminant loads its own triple, for example 1 gives {150, 200, 290}; with kBalanceClick the
// present triple stays; with kBalanceCustom and kBalanceAutomatic the expected triple is {200,
// 200, 200} whichever illuminant is passed.
TEST_F(KodakImageSettings, TheIlluminantTakesTheWhiteBalanceItsBalanceModeNames) {
    TKodakPro3SLRCameraHandler handler;
    const FSSpec file = picture("A.DCR");
    ASSERT_EQ(handler.OpenFileAndDoAllocation(file), kKPDCNoErr);
    tTriple custom{190, 200, 230};
    // Our library lets no caller set its custom balance; the white balance stands for it here.
    struct tCase {
        short mode, illuminant;
        // The white balance set before SetIlluminant and the one read back after it. The starting
        // triple differs from the expected one wherever a change is meant, so a call that did
        // nothing would fail there.
        tTriple before, after;
    } const cases[] = {
        {kBalancePreset, 1, {200, 200, 200}, {150, 200, 290}},
        {kBalancePreset, 3, {200, 200, 200}, {210, 200, 190}},
        {kBalancePreset, 2, {200, 200, 200}, {180, 200, 240}},
        {kBalancePreset, 0, {150, 200, 290}, {200, 200, 200}},
        {kBalancePreset, 5, {170, 200, 180}, {170, 200, 180}}, // no such preset: the balance stays
        {kBalanceClick, 1, {170, 200, 180}, {170, 200, 180}},  // a sampled balance stays
        {kBalanceCustom, 2, custom, {200, 200, 200}},
        {kBalanceAutomatic, 1, custom, {200, 200, 200}},
    };
    for (const tCase& c : cases) {
        // One handler and one open picture serve the whole table, so a case first sets its own
        // starting balance, then the mode, and the illuminant last, because SetIlluminant acts on
        // the mode in force when it is called.
        tTriple before = c.before;
        ASSERT_EQ(handler.SetNewWhiteBalance(before.data()), kKPDCNoErr);
        handler.SetBalanceMode(c.mode);
        EXPECT_EQ(handler.SetIlluminant(c.illuminant), kKPDCNoErr) << c.mode << "/" << c.illuminant;
        tTriple after{};
        ASSERT_EQ(handler.GetCurrentWhiteBalance(after.data()), kKPDCNoErr);
        EXPECT_EQ(after, c.after) << "mode " << c.mode << ", illuminant " << c.illuminant;
        // Starts at -1, which no case uses, so an answer left unwritten shows. The number is kept
        // even where the balance did not move: illuminant 5 reads back as 5 although it has no
        // preset.
        SInt32 illuminant = -1;
        EXPECT_EQ(handler.GetIlluminant(&illuminant), kKPDCNoErr);
        EXPECT_EQ(illuminant, c.illuminant);
    }
}

// Both reads have a fallback for a picture without a usable record, and that fallback must stay in
// memory. The file's bytes are compared around the reads, first with no record in the file and
// then with one under a foreign signature.
TEST_F(KodakImageSettings, ReadingTheRecordAndTheLookNeverChangesTheFile) {
    TKodakPro3SLRCameraHandler handler;
    const FSSpec file = picture("B.DCR");
    const std::vector<char> original = contents(fTemp / "B.DCR");
    ASSERT_EQ(handler.OpenFileAndDoAllocation(file), kKPDCNoErr);

    tMetaData record;
    // A value that is not the default, to show that GetMetaData overwrites the caller's record
    // even when it returns an error.
    record.look = 99;
    // The return code and the record say different things: the code reports that the attribute is
    // absent, while the record is filled with the default all the same. A caller that drops the
    // record on an error loses the default look.
    EXPECT_EQ(handler.GetMetaData(&record), kKPDCNoSuchAttribute) << "the read's own result";
    EXPECT_STREQ(record.signature, kKodakMetaDataSignature);
    EXPECT_EQ(record.look, kKodakDefaultLook);
    EXPECT_EQ(record.version, 2);
    EXPECT_EQ(handler.GetLook(), kKodakDefaultLook) << "a portrait camera's picture without a look";
    // Not empty to begin with, so the check below proves that the name is cleared when no look
    // profile is found, and not just left alone.
    std::string name = "x";
    EXPECT_EQ(handler.GetLookProfileName(name), -1);
    EXPECT_TRUE(name.empty());
    handler.Cleanup();
    EXPECT_EQ(contents(fTemp / "B.DCR"), original) << "nothing was saved";

    // A record another program left reads as the default one and stays in the file.
    ASSERT_EQ(handler.OpenFileAndDoAllocation(file), kKPDCNoErr);
    tMetaData foreign;
    // Nine bytes are the eight letters and the closing zero.
    std::memcpy(foreign.signature, "OTHERAPP", 9);
    foreign.look = 3;
    ASSERT_EQ(handler.SetMetaData(&foreign), kKPDCNoErr);
    // SetMetaData changes the open picture; the save is what puts the record into the file, so it
    // has to come before Cleanup.
    ASSERT_EQ(handler.SaveCurrentImage(), kKPDCNoErr);
    handler.Cleanup();
    const std::vector<char> withForeign = contents(fTemp / "B.DCR");
    ASSERT_EQ(handler.OpenFileAndDoAllocation(file), kKPDCNoErr);
    // This time the attribute exists and the read succeeds, yet the look is the default one and
    // not the stored 3: the signature decides whether the contents are used.
    EXPECT_EQ(handler.GetMetaData(&record), kKPDCNoErr);
    EXPECT_STREQ(record.signature, kKodakMetaDataSignature);
    EXPECT_EQ(record.look, kKodakDefaultLook);
    handler.Cleanup();
    EXPECT_EQ(contents(fTemp / "B.DCR"), withForeign);
}

// The look chosen for a picture without one depends on the kind of camera, which the library
// answers as an attribute. The test swaps that one entry of the function table and leaves the
// others alone.
TEST_F(KodakImageSettings, AProductCameraPictureWithoutALookReadsAsTheProductLook) {
    TKodakPro3SLRCameraHandler handler;
    ASSERT_EQ(handler.OpenFileAndDoAllocation(picture("P.DCR")), kKPDCNoErr);
    // Our library's pictures are all portrait ones: answer "product" for the kind.
    static KPDCGetAttributeValueProc library = nullptr;
    // Kept in a static because the replacement has to convert to a plain function pointer and so
    // cannot capture. It must be set before the entry is replaced, or the replacement would have
    // nothing to pass the other attributes on to.
    library = handler.Procs().KPDCGetAttributeValue;
    handler.Procs().KPDCGetAttributeValue = [](KPDCRef ref, std::uint32_t attribute, std::uint32_t type,
                                               std::uint32_t count, void* value) -> KPDCError {
        // Just this attribute is answered here, with 0. The others still go to the library, so the
        // search for a stored look fails in the usual way and the fallback is reached.
        if (attribute != 1954)
            return library(ref, attribute, type, count, value);
        *static_cast<std::int32_t*>(value) = 0;
        return kKPDCNoErr;
    };
    EXPECT_EQ(handler.GetLook(), 13);
    // Puts the library's entry back before the handler goes out of scope, so that its closing work
    // meets the real table.
    handler.Procs().KPDCGetAttributeValue = library;
}

// The look is carried by the embedded profile as well as by the record: after saving and
// reopening, the number 13 is found again from the profile, and the name is the description inside
// it.
TEST_F(KodakImageSettings, ALooksProfileIsWrittenIntoThePictureAndRecognisedAndAMissingOneBeeps) {
    installLook(13, "Kodak DCS Product Look");
    TKodakPro3SLRCameraHandler handler;
    const FSSpec file = picture("C.DCR");
    ASSERT_EQ(handler.OpenFileAndDoAllocation(file), kKPDCNoErr);
    tMetaData record;
    TBaseKodakProCameraHandler::SetMetaData2Default(&record);
    EXPECT_EQ(handler.SetLook(&record, 13), kKPDCNoErr);
    EXPECT_EQ(gBeeps, 0);
    ASSERT_EQ(handler.SaveCurrentImage(), kKPDCNoErr);
    handler.Cleanup();

    ASSERT_EQ(handler.OpenFileAndDoAllocation(file), kKPDCNoErr);
    EXPECT_EQ(handler.GetLook(), 13);
    std::string name;
    EXPECT_EQ(handler.GetLookProfileName(name), 13);
    EXPECT_EQ(name, "Kodak DCS Product Look");
    tMetaData read;
    EXPECT_EQ(handler.GetMetaData(&read), kKPDCNoErr);
    EXPECT_EQ(read.look, 13);

    // A look without an installed profile is no error to the caller. The result is kKPDCNoErr and
    // the single beep is the sign that nothing was changed, so callers cannot tell from the code.
    EXPECT_EQ(handler.SetLook(3), kKPDCNoErr) << "no profile of look 3 is installed";
    EXPECT_EQ(gBeeps, 1);
    EXPECT_EQ(handler.GetLook(), 13) << "the picture keeps its look";

    // Bytes that are no profile are described by their tail.
    std::vector<char> bytes(600, '\0');
    const std::string tail = "DCS Sepia2";
    // The ten letters start 20 bytes before the end, at 580 to 589, and ten zeros follow them. The
    // name has to be taken from that place and stop at the first zero.
    std::copy(tail.begin(), tail.end(), bytes.end() - 20);
    EXPECT_EQ(kodakProfileNameOfData(bytes), tail);
}

// The count works both ways: it goes in as the room in the array and comes back as the number of
// values written. A room of 8 comes back as 4 for the noise strengths.
TEST_F(KodakImageSettings, ListsAndPresetsComeWithTheirCountAndTooSmallARoomIsRefused) {
    TKodakPro3SLRCameraHandler handler;
    ASSERT_EQ(handler.OpenFileAndDoAllocation(picture("L.DCR")), kKPDCNoErr);
    SInt32 values[8] = {};
    UInt32 count = 8;
    EXPECT_EQ(handler.GetDefaultNoiseStrengthSettings(values, &count), kKPDCNoErr);
    EXPECT_EQ(std::vector<SInt32>(values, values + count), (std::vector<SInt32>{0, 20, 50, 80}));
    // The array still has 8 places; just the stated room is too small. The call is refused and the
    // count stays 2, so the needed size is not reported back through it.
    count = 2;
    EXPECT_EQ(handler.GetAvailableWhiteBalanceIDs(values, &count), kKPDCBadParameter);
    EXPECT_EQ(count, 2u);
    SInt32 triple[3] = {};
    EXPECT_EQ(handler.GetDefaultSharpenSettings(1864, triple), kKPDCNoErr);
    EXPECT_EQ(triple[1], 60);
    EXPECT_EQ(handler.GetDefaultSharpenSettings(1860, triple), kKPDCBadParameter) << "not a preset";
    ASSERT_EQ(handler.SetKelvinSettings(3200, 1), kKPDCNoErr);
    UInt16 kelvin[3] = {};
    EXPECT_EQ(handler.GetKelvinBalanceID(kelvin), kKPDCNoErr);
    EXPECT_EQ((tTriple{kelvin[0], kelvin[1], kelvin[2]}), (tTriple{1, 3200, 1}));
    // The levels 0.25 and 1.5 and the gap 0.5 are exact in binary, so the float results can be
    // compared with plain equality.
    const float levels[3] = {-1.5f, 0.25f, 1.5f};
    ASSERT_EQ(handler.SetExposureLevelsID(levels), kKPDCNoErr);
    float read[3] = {}, gap = 0;
    EXPECT_EQ(handler.GetExposureLevelsID(read), kKPDCNoErr);
    EXPECT_EQ(read[1], 0.25f);
    EXPECT_EQ(handler.GetMaxMinMidToneValues(read, &gap), kKPDCNoErr);
    EXPECT_EQ(gap, 0.5f);
}

// The three runs over the same list cover marked pictures alone, the whole list, and no marked
// picture. The return value counts the pictures that took the settings, not the entries looked at.
TEST_F(KodakImageSettings, APicturesSettingsGoOntoTheOtherDcrPicturesMarkedOnlyWhenAsked) {
    TKodakPro3SLRCameraHandler handler;
    const FSSpec source = picture("S.DCR");
    // Owns the image objects, while the list holds bare pointers to them. It is declared before
    // the list and so outlives it, and growing the vector moves the owners but not the objects, so
    // the list's pointers stay good.
    std::vector<std::unique_ptr<TImageFileObject>> images;
    TImageFileList list;
    auto add = [&](const FSSpec& spec, bool marked) {
        images.push_back(std::make_unique<TImageFileObject>());
        images.back()->SetFile(std::make_unique<CFileObject>(spec));
        images.back()->MarkImage(marked);
        list.InsertLast(images.back().get());
    };
    add(picture("ONE.DCR"), true);
    add(picture("TWO.DCR"), false);
    std::ofstream(fTemp / "NOTE.JPG") << "jpeg";
    FSSpec note;
    ASSERT_EQ(myMakeFSSpecFromPath(fTemp / "NOTE.JPG", &note), noErr);
    add(note, false);
    // Reads the value back from disk through the same handler, which is possible because
    // ApplySettingsToOtherImages has released the source. Cleanup leaves the handler free for the
    // next file.
    auto sharpnessOf = [&](const FSSpec& spec) {
        SInt32 value = -1;
        EXPECT_EQ(handler.OpenFileAndDoAllocation(spec), kKPDCNoErr);
        EXPECT_EQ(handler.GetSharpness(&value), kKPDCNoErr);
        handler.Cleanup();
        return value;
    };
    // The new sharpness is set on the open source and not saved here. An ASSERT that fails inside
    // the lambda leaves the lambda, not the test.
    auto openSourceWithSharpness = [&](SInt32 value) {
        ASSERT_EQ(handler.OpenFileAndDoAllocation(source), kKPDCNoErr);
        ASSERT_EQ(handler.SetSharpness(value), kKPDCNoErr);
    };
    ShownMessages messages;

    openSourceWithSharpness(7);
    EXPECT_EQ(handler.ApplySettingsToOtherImages(list, true), 1);
    EXPECT_EQ(handler.CurrentImage(), nullptr) << "the source is released";
    // The list counts from 1: ONE.DCR is 1, TWO.DCR is 2 and the JPEG is 3.
    EXPECT_EQ(sharpnessOf(list.At(1)->GetFileSpec()), 7);
    EXPECT_EQ(sharpnessOf(list.At(2)->GetFileSpec()), 0) << "not marked";
    EXPECT_TRUE(messages.texts().empty()) << "the unmarked JPEG was never looked at";

    openSourceWithSharpness(9);
    // With false the marks are ignored, so TWO.DCR takes the settings too. The JPEG is passed over
    // and told in one message, without stopping the run.
    EXPECT_EQ(handler.ApplySettingsToOtherImages(list, false), 2);
    EXPECT_EQ(sharpnessOf(list.At(1)->GetFileSpec()), 9);
    EXPECT_EQ(sharpnessOf(list.At(2)->GetFileSpec()), 9);
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_NE(messages.texts().back().find("NOT All Images Were Kodak DCR File Format"), std::string::npos);

    for (auto& image : images)
        image->MarkImage(false);
    // ONE.DCR holds sharpness 9 by now. Comparing its bytes shows that the file was not rewritten
    // at all, which reading back the sharpness would not prove.
    const std::vector<char> before = contents(fTemp / "ONE.DCR");
    openSourceWithSharpness(3);
    EXPECT_EQ(handler.ApplySettingsToOtherImages(list, true), 0);
    EXPECT_EQ(contents(fTemp / "ONE.DCR"), before);
    EXPECT_EQ(messages.texts().size(), 1u) << "no marked pictures: no message";
}

// Follows the settings from SetAsDefault into the shared station record, from there into an open
// picture, and back out of the saved file.
TEST_F(KodakImageSettings, TheStationDefaultsGoIntoAPictureWhichIsThenSavedAndReleased) {
    installLook(13, "Kodak DCS Product Look");
    TKodakPro3SLRCameraHandler handler;
    const UInt16 balance[3] = {180, 200, 220};
    const SInt32 triple[3] = {5, 40, 4};
    handler.SetAsDefault(2, 13, 4, 0.5f, balance, 1, 30, 8, triple);
    EXPECT_EQ(getMyKodak760Settings()->look, 13);
    EXPECT_EQ(std::string(getMyKodak760Settings()->profileName.text()), GetImageProfileName(13));

    const FSSpec file = picture("D.DCR");
    ASSERT_EQ(handler.OpenFileAndDoAllocation(file), kKPDCNoErr);
    EXPECT_EQ(handler.ApplyColorSettingsFromPref(), kKPDCNoErr);
    // ApplyColorSettingsFromPref ends by saving and releasing the picture, so a caller that wants
    // to go on with it has to open it again.
    EXPECT_EQ(handler.CurrentImage(), nullptr);
    ASSERT_EQ(handler.OpenFileAndDoAllocation(file), kKPDCNoErr);
    SInt32 sharpness = 0, illuminant = 0, radius = 0, read[3] = {};
    float exposure = 0;
    tTriple white{};
    EXPECT_EQ(handler.GetSharpness(&sharpness), kKPDCNoErr);
    EXPECT_EQ(handler.GetIlluminant(&illuminant), kKPDCNoErr);
    EXPECT_EQ(handler.GetNoiseRadius(&radius), kKPDCNoErr);
    EXPECT_EQ(handler.GetExposure(&exposure), kKPDCNoErr);
    EXPECT_EQ(handler.GetCurrentWhiteBalance(white.data()), kKPDCNoErr);
    EXPECT_EQ(handler.GetNewSharpness(read), kKPDCNoErr);
    EXPECT_EQ(std::make_tuple(sharpness, illuminant, radius, exposure), std::make_tuple(4, 2, 8, 0.5f));
    // Illuminant 2 has a preset of {180, 200, 240}, yet the picture reads 220 in blue: the balance
    // passed to SetAsDefault wins over the illuminant's own.
    EXPECT_EQ(white, (tTriple{180, 200, 220}));
    EXPECT_EQ(read[1], 40);
    EXPECT_EQ(handler.GetLook(), 13);
}

TEST_F(KodakImageSettings, AClickSamplesTheWhiteBalanceAndAFailedSampleIsToldAndChangesNothing) {
    struct tCase {
        rawtest::tLinearColour scene;
        // Row before column again: {24, 32} is the middle of the 48 by 64 view used below.
        Point click;
        KPDCError result;
        const char* message; // null: none
    } const cases[] = {
        {{0.30, 0.18, 0.10}, {24, 32}, kKPDCNoErr, nullptr},
        {{0.0, 0.0, 0.0}, {24, 32}, kKPDCSampleTooDark, "One or more pixels in sample area is too dark"},
        {{1.0, 1.0, 1.0}, {24, 32}, kKPDCSampleTooBright, "One or more pixels in sample area is too bright"},
        {{0.30, 0.18, 0.10}, {2000, 2000}, kKPDCBadParameter, "An unexpected error occurred"}, // off the picture
    };
    int n = 0;
    for (const tCase& c : cases) {
        TKodakPro3SLRCameraHandler handler;
        // A new file name for each case, E1 to E4, so that no case meets a balance stored by
        // another.
        ASSERT_EQ(handler.OpenFileAndDoAllocation(picture("E" + std::to_string(++n) + ".DCR", c.scene)), kKPDCNoErr);
        // Made anew for each case, so the count of one message below belongs to this click alone.
        ShownMessages messages;
        tTriple before{}, after{};
        ASSERT_EQ(handler.GetCurrentWhiteBalance(before.data()), kKPDCNoErr);
        EXPECT_EQ(handler.DoClickBalance(c.click, Point{48, 64}), c.result) << n;
        ASSERT_EQ(handler.GetCurrentWhiteBalance(after.data()), kKPDCNoErr);
        // The three failures leave the balance as it was and tell the operator once. The return
        // code still carries the reason, so a caller need not show a message of its own.
        if (c.message) {
            EXPECT_EQ(after, before) << n;
            ASSERT_EQ(messages.texts().size(), 1u) << n;
            EXPECT_EQ(messages.texts().back(), c.message);
        } else {
            EXPECT_NE(after, before) << "a warm scene gets a balance of its own";
            // The scene has 0.30 of red against 0.10 of blue, and the triple leans the same way as
            // the sample, not the opposite way as correcting gains would.
            EXPECT_GT(after[0], after[2]) << "the sample's warm cast";
            EXPECT_TRUE(messages.texts().empty());
        }
    }
}

} // namespace
