/*
 * Runs the profile chooser without a window: a handler installed in gProfileChooser records each
 * request and returns a prepared reply. MyProfileSearch gathers the profiles of one class, passes
 * them to the handler and writes the choice into the caller's FSSpec and description. The tests
 * compare those two with the values set beforehand to tell storing, clearing and leaving alone
 * apart. myFindProfileByName is tested on the same folders. The handler and the profile folders
 * are global, so the fixture sets them up and resets them around each test.
 */
#include "imaging/ProfileChooser.h"

#include "TestWorlds.h"
#include "platform/color/TestProfiles.h"
#include "platform/files/FileSpecs.h"
#include "platform/toolbox/ResultCodes.h"
#include "support/TempDir.h"

namespace {

using testprofiles::rgbProfile;
using testprofiles::writeBytes;

class ProfileChooser : public ImagingTest {
protected:
    void SetUp() override {
        ImagingTest::SetUp();
        writeBytes(fInstalled / "Studio.icc", rgbProfile("Studio Display", cmDisplayClass, 2.2));
        writeBytes(fInstalled / "printers/Glossy.icc", rgbProfile("Dye Sub Glossy", cmOutputClass, 2.2));
        writeBytes(fInstalled / "printers/Matte.icc", rgbProfile("Dye Sub Matte", cmOutputClass, 2.2));
        writeBytes(fOther / "Local.icc", rgbProfile("Local Printer", cmOutputClass, 2.2));
        // Limits the search to this temporary folder, so profiles installed on the machine cannot
        // change the counts and positions expected below. fOther stays outside it on purpose.
        setColorProfileFolders({fInstalled.path()});
        // Recognisable values that belong to no real file, so a test can tell whether a field was
        // written or left as it was.
        fPrevious.name = Str63("Previous.icc");
        fPrevious.vRefNum = -5;
        fPrevious.parID = 1234;
        fDescription = Str255("Previous description");
    }
    void TearDown() override {
        // The installed handler captures this fixture by pointer, so it has to go before the
        // fixture is destroyed.
        gProfileChooser.install(nullptr);
        resetColorProfileFolders();
        ImagingTest::TearDown();
    }

    // Answers with the reply and keeps the request it was given.
    void answer(tProfileChooserReply reply) {
        // The reply is captured by value because the handler runs later, inside MyProfileSearch,
        // when the parameter of answer is gone.
        gProfileChooser.install([this, reply](const tProfileChooserRequest& request) {
            fRequest = request;
            ++fAsked;
            return reply;
        });
    }

    TempDir fInstalled, fOther;
    FSSpec fPrevious;
    Str255 fDescription;
    tProfileChooserRequest fRequest;
    int fAsked = 0;
};

// The reply's index counts from zero in the offered list: 0 is Glossy and 1 is Matte, so the Matte
// file is stored. The display profile in the same folder tree must not be among the two offered.
TEST_F(ProfileChooser, OffersOnlyTheAskedClassAndStoresTheChoice) {
    answer({tProfileChooserAnswer::ok, 1});
    EXPECT_EQ(MyProfileSearch(cmOutputClass, &fPrevious, false, fDescription), tProfileChooserAnswer::ok);
    EXPECT_EQ(fRequest.title, "Select An Ouput Profile");
    ASSERT_EQ(fRequest.profiles.size(), 2u);
    // Cell columns count from 1: file name, description and the class as its four-character code.
    // A column past these gives empty text.
    EXPECT_EQ(profileChooserCellText(fRequest.profiles[0], 1), "Glossy.icc");
    EXPECT_EQ(profileChooserCellText(fRequest.profiles[0], 2), "Dye Sub Glossy");
    EXPECT_EQ(profileChooserCellText(fRequest.profiles[0], 3), "prtr");
    EXPECT_EQ(profileChooserCellText(fRequest.profiles[0], 4), "");

    FSSpec expected;
    ASSERT_EQ(myMakeFSSpecFromPath(fInstalled / "printers/Matte.icc", &expected), noErr);
    EXPECT_EQ(fPrevious.vRefNum, expected.vRefNum);
    EXPECT_EQ(fPrevious.parID, expected.parID);
    EXPECT_EQ(fPrevious.name, Str63("Matte.icc"));
    EXPECT_EQ(fDescription, Str255("Dye Sub Matte"));
}

// Cancel leaves both outputs untouched. None clears the name and the description but keeps the
// volume and folder numbers, so an empty name is what marks that no profile is chosen.
TEST_F(ProfileChooser, NoneEmptiesTheNameAndDescriptionCancelStoresNothing) {
    answer({tProfileChooserAnswer::cancel, 0});
    EXPECT_EQ(MyProfileSearch(cmDisplayClass, &fPrevious, false, fDescription), tProfileChooserAnswer::cancel);
    EXPECT_EQ(fPrevious.name, Str63("Previous.icc"));
    EXPECT_EQ(fDescription, Str255("Previous description"));
    // The display list holds the installed display profile and the built-in sRGB profile.
    EXPECT_EQ(fRequest.title, "Select A Display Profile");
    EXPECT_EQ(fRequest.profiles.size(), 2u);

    answer({tProfileChooserAnswer::none, 0});
    EXPECT_EQ(MyProfileSearch(cmDisplayClass, &fPrevious, false, fDescription), tProfileChooserAnswer::none);
    EXPECT_TRUE(fPrevious.name.empty());
    EXPECT_EQ(fPrevious.vRefNum, -5);
    EXPECT_EQ(fPrevious.parID, 1234);
    EXPECT_TRUE(fDescription.empty());
}

// The built-in profile follows the one installed display profile, so it has index 1. It has no
// file behind it, which is why the volume and folder numbers become 0 and the name alone
// identifies it.
TEST_F(ProfileChooser, ChoosingTheBuiltInProfileStoresItsName) {
    answer({tProfileChooserAnswer::ok, 1});
    ASSERT_EQ(MyProfileSearch(cmDisplayClass, &fPrevious, false, fDescription), tProfileChooserAnswer::ok);
    EXPECT_EQ(fPrevious.name, Str63(kBuiltInSRGBProfileName));
    EXPECT_EQ(fPrevious.vRefNum, 0);
    EXPECT_EQ(fPrevious.parID, 0);
}

// No input profile is installed, so the search ends in cancel before the handler is reached,
// although the handler stands ready to answer ok. The count of 0 proves that it was not called.
TEST_F(ProfileChooser, WithoutProfilesOfTheClassTheMessageShowsAndNothingIsAsked) {
    answer({tProfileChooserAnswer::ok, 0});
    EXPECT_EQ(MyProfileSearch(cmInputClass, &fPrevious, false, fDescription), tProfileChooserAnswer::cancel);
    EXPECT_EQ(fAsked, 0);
    EXPECT_EQ(shown(), entries(kProfileChooserMessages, {18}));
    EXPECT_EQ(fPrevious.name, Str63("Previous.icc"));

    gProfileChooser.install(nullptr);
    EXPECT_EQ(MyProfileSearch(cmOutputClass, &fPrevious, false, fDescription), tProfileChooserAnswer::cancel)
        << "no chooser window: nothing is chosen";
}

// The FSSpec passed in names the folder to look in first and receives the file that was found. The
// cases go from a hit in that folder, to a hit among the installed profiles, to no hit at all.
TEST_F(ProfileChooser, FindsByNameInTheGivenFolderThenAmongInstalledProfiles) {
    FSSpec local;
    ASSERT_EQ(myMakeFSSpecFromPath(fOther / "Local.icc", &local), noErr);
    FSSpec lookIn = local; // the folder of Local.icc: a folder outside the profile folders
    lookIn.name = Str63();
    FSSpec found = lookIn;
    ASSERT_EQ(myFindProfileByName(found, Str255("Local.icc")), noErr);
    EXPECT_EQ(found.parID, local.parID);
    EXPECT_EQ(found.name, Str63("Local.icc"));

    found = lookIn;
    ASSERT_EQ(myFindProfileByName(found, Str255("Glossy.icc")), noErr);
    FSSpec installed;
    // The match lies in another folder than the one given, so the folder number has to change
    // along with the name.
    ASSERT_EQ(myMakeFSSpecFromPath(fInstalled / "printers/Glossy.icc", &installed), noErr);
    EXPECT_EQ(found.parID, installed.parID);
    EXPECT_EQ(found.name, Str63("Glossy.icc"));
    EXPECT_TRUE(shown().empty());

    found = lookIn;
    // On failure the folder number stays as passed in, the name is empty and one message names the
    // profile. The two successful searches before it showed none.
    EXPECT_EQ(myFindProfileByName(found, Str255("Nowhere.icc")), fnfErr);
    EXPECT_EQ(found.parID, lookIn.parID);
    EXPECT_TRUE(found.name.empty());
    EXPECT_EQ(shown(), std::vector<std::string>{"Unable to Find the Profile:\rNowhere.icc"});
}

} // namespace
