/*
 * Runs the lookup, listing, spool copy and cache code for overlay graphics and group photos on
 * real files in a test folder tree. The fixture points the global gOverlayFilesFSSpec at the
 * graphics folder under App and keeps the spool folder in fSpool. A test writes small files, calls
 * the code and reads the disk back; since each file holds a telling text, the contents show which
 * of several similar names was picked. Several tests call forgetFolderListings after changing the
 * disk themselves, and those that make the code ask the operator queue the answer in the shared
 * THeadlessAlerts before the run.
 */
#include "layout/graphics/GraphicsFolder.h"

#include "imaging/ImageFileReading.h"
#include "imaging/LockedPixels.h"
#include "imaging/Offscreen.h"
#include "imaging/OffscreenCacheFiles.h"
#include "imaging/OwnedOffscreen.h"
#include "layout/drawing/GroupPhotoPlaceholder.h"
#include "layout/graphics/GroupPhotoFiles.h"
#include "layout/objects/OverlayObjects.h"
#include "layout/records/ObjectEnvelope.h"
#include "platform/files/Catalogue.h"
#include "platform/files/FileOperations.h"
#include "platform/framework/Menus.h"
#include "platform/streams/CBufferStream_AC.h"
#include "platform/toolbox/FourCharCode.h"
#include "utilities/files/FolderTreeFixture.h"
#include "utilities/operator/HeadlessAlerts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// Every pixel set to the four bytes alpha, red, green, blue.
void paint(GWorldPtr world, const UInt8 (&argb)[4]) {
    theGworldInfoStruct info;
    initializeMyGworldInfo(&info);
    info.gworld = world;
    // A failed ASSERT leaves this function but not its caller: the test is marked as failed and
    // goes on with an unpainted world.
    ASSERT_TRUE(getMyGworldInfo(&info));
    // Rows are stepped by rowBytes rather than by width times 4, because a row may be padded at
    // its end.
    for (SInt32 y = 0; y < info.height; ++y)
        for (SInt32 x = 0; x < info.width; ++x)
            std::memcpy(info.baseAddr + size_t(y) * info.rowBytes + size_t(x) * 4, argb, 4);
    mySetPixelsState(info.pixMap, info.pixState);
}

// The two roots differ in their parent alone, so one tail such as "SCHOOL/LOGO.PNG" names a
// graphic below the first and its copy below the second.
const char* const kGraphics = "App/VORN GRAPHICS FOLDER \u0192";
const char* const kSpoolGraphics = "Spool/VORN GRAPHICS FOLDER \u0192";

class GraphicsFolder : public FolderTreeTest {
protected:
    void SetUp() override {
        FolderTreeTest::SetUp();
        gOverlayFilesFSSpec = folderForm(kGraphics);
        fSpool = folderForm("Spool");
    }
    // The folder and the current category are globals that outlive a test. Both are cleared here
    // so that the next test does not start with this one's category or with a folder whose tree is
    // gone.
    void TearDown() override {
        gOverlayFilesFSSpec = unsetFolderSpec();
        setCurrentCategory(Str31());
        FolderTreeTest::TearDown();
    }

    std::string graphics(const std::string& rest) const { return std::string(kGraphics) + "/" + rest; }
    std::string spool(const std::string& rest) const { return std::string(kSpoolGraphics) + "/" + rest; }
    // Gives a file its four-character type, by which a cache file is told from a graphic. The
    // array reference takes exactly four characters and the closing null, so a type of another
    // length does not compile.
    void setType(const std::string& folder, const std::string& name, const char (&type)[5]) {
        const FSSpec spec = specIn(folder, name);
        FInfo info;
        info.fdType = fourCC(type);
        ASSERT_EQ(FSpSetFInfo(&spec, &info), 0);
    }
    // A specification with a name but no folder. A lookup writes the file it found back into it,
    // so the tests begin each lookup with a fresh one; a reused one would already carry the last
    // result.
    static FSSpec named(const char* name) {
        FSSpec spec;
        spec.name.assign(name);
        return spec;
    }

    FSSpec fSpool;
};

// Four things are kept off the list for different reasons: the cache by its type, the hidden file
// by its leading dot, the subfolder by not being a file, and an empty category by having nothing.
// The names are compared unsorted, so their order is checked as well.
TEST_F(GraphicsFolder, ACategoryListsItsVisibleGraphicsByTheirNamesOnDisk) {
    writeFile(graphics("School/frame.png"), "f");
    writeFile(graphics("School/frame.png cache"), "c");
    setType(graphics("School"), "frame.png cache", "cach");
    writeFile(graphics("School/notes cache"), "n"); // a name alone does not make a cache
    writeFile(graphics("School/.hidden.png"), "h");
    makeFolder(graphics("School/Sub"));
    const FSSpec folder = folderForm(graphics("School"));
    std::vector<std::string> names;
    for (const Str255& name : getGraphicFilesInFolder(folder))
        names.emplace_back(name.text());
    EXPECT_EQ(names, (std::vector<std::string>{"frame.png", "notes cache"})) << "names that open the files";
    EXPECT_TRUE(getGraphicFilesInFolder(folderForm(graphics("Empty"))).empty());
}

// The last argument chooses the category: 1 looks in the one passed in, 2 in the current one set
// by setCurrentCategory. With both categories holding a LOGO.PNG, the text "1" or "2" tells which
// was used. While a designer window is open, 2 falls back to the category passed in.
TEST_F(GraphicsFolder, OverlaysAreLookedUpInTheirOwnOrTheCurrentCategory) {
    writeFile(graphics("SCHOOL/LOGO.PNG"), "1");
    writeFile(graphics("SPORTS/LOGO.PNG"), "2");
    setCurrentCategory(Str31("SPORTS"));
    FSSpec file = named("LOGO.PNG");
    ASSERT_TRUE(IsExistingOverlayFile(&file, Str31("SCHOOL"), 1));
    EXPECT_EQ(readFileText(pathOf(file)), "1");
    file = named("LOGO.PNG");
    ASSERT_TRUE(IsExistingOverlayFile(&file, Str31("SCHOOL"), 2));
    EXPECT_EQ(readFileText(pathOf(file)), "2");
    file = named("LOGO.PNG");
    setDesignerWindowOpen(true);
    // An EXPECT and not an ASSERT: a failure must still reach the next line, since TearDown does
    // not reset the designer window flag. The contents can be read after that, because file
    // already holds the result.
    EXPECT_TRUE(IsExistingOverlayFile(&file, Str31("SCHOOL"), 2)) << "a designer window is open";
    setDesignerWindowOpen(false);
    EXPECT_EQ(readFileText(pathOf(file)), "1");
    file = named("LOGO.PNG");
    EXPECT_FALSE(IsExistingOverlayFile(&file, Str31("Don't Use Any Graphic"), 1));
}

// Templates and menus may carry a graphic's name upper-cased; the disk keeps its own and tells
// case apart. Both the graphics folder and the spool folder's copy resolve a stored name to the
// file, a file of exactly that name first.
TEST_F(GraphicsFolder, StoredNamesFindTheGraphicWhateverItsCaseAnExactNameFirst) {
    // The folder holds a graphic with one spelling, a pair differing in case only, and a
    // subfolder. The pair needs a disk that tells case apart; otherwise the second write would
    // land in the first file.
    writeFile(graphics("Frames/Red Frame.png"), "red");
    writeFile(graphics("Frames/Logo.png"), "mixed");
    writeFile(graphics("Frames/LOGO.PNG"), "upper");
    makeFolder(graphics("Frames/Folder"));
    // "Logo.png" and "LOGO.PNG" each have a twin that matches without regard to case, so they show
    // that the exact name wins. "FOLDER" matches a subfolder, which is no graphic, and "RED FRAME"
    // lacks its extension, which is not filled in for overlays.
    const struct {
        const char* stored;
        const char* category;
        const char* found; // the graphic's contents; null: none
    } cases[] = {
        {"RED FRAME.PNG", "FRAMES", "red"}, {"red frame.png", "frames", "red"},
        {"Red Frame.png", "Frames", "red"}, {"Logo.png", "FRAMES", "mixed"},
        {"LOGO.PNG", "FRAMES", "upper"},    {"FOLDER", "FRAMES", nullptr},
        {"RED FRAME", "FRAMES", nullptr},   {"RED FRAME.PNG", "Don't Use Any Graphic", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " in " + c.category);
        FSSpec file = named(c.stored);
        ASSERT_EQ(IsExistingOverlayFile(&file, Str31(c.category), 1), c.found != nullptr);
        // This lookup takes its root as a path instead of reading the global. It is run on the
        // graphics folder itself, so that both lookups face the same files and must agree case by
        // case.
        const std::optional<FSSpec> copy = findGraphicInFolder(disk() / kGraphics, c.category, c.stored);
        ASSERT_EQ(copy.has_value(), c.found != nullptr) << "the same lookup in a spool graphics folder";
        if (!c.found)
            continue;
        EXPECT_EQ(readFileText(pathOf(file)), c.found);
        EXPECT_EQ(readFileText(pathOf(*copy)), c.found);
    }
}

TEST_F(GraphicsFolder, NamesFromRecordsMustBeSingleFileNames) {
    writeFile("App/secret.png", "s");
    writeFile(graphics("SCHOOL/LOGO.PNG"), "1");
    FSSpec file = named("../secret.png");
    EXPECT_FALSE(IsExistingOverlayFile(&file, Str31("SCHOOL"), 1));
    file = named("secret.png");
    // App/secret.png is just what joining ".." to the graphics folder would reach, so the refusal
    // cannot come from a missing file.
    EXPECT_FALSE(IsExistingOverlayFile(&file, Str31(".."), 1));
    // Seen from the spool graphics folder, "../../Out" would be a folder at the root of the test
    // disk, which is where the next check looks. The overlay copier reports such a category as a
    // file not found.
    EXPECT_EQ(copyOverlayFileToSpoolerFolder(named("LOGO.PNG"), Str31("../../Out"), 1, fSpool), fnfErr);
    EXPECT_FALSE(exists("Out"));
    // The source picture exists here, so the error is about the folder name "a/b"; this copier
    // answers with paramErr instead of fnfErr.
    EXPECT_EQ(copyGroupPhotoFileToSpoolerFolder(specIn(graphics("SCHOOL"), "LOGO.PNG"), Str31("a/b"), fSpool),
              paramErr);
}

TEST_F(GraphicsFolder, TheSpoolCopyIsMadeOnceAndReplacedWhenTheGraphicChanges) {
    writeFile(graphics("SCHOOL/LOGO.PNG"), "first");
    ASSERT_EQ(copyOverlayFileToSpoolerFolder(named("LOGO.PNG"), Str31("SCHOOL"), 1, fSpool), noErr);
    EXPECT_EQ(readFileText(disk() / spool("SCHOOL/LOGO.PNG")), "first");
    // Same date and length: the copy stays (seen by changing it behind the copier's back).
    const auto stamp = std::filesystem::last_write_time(disk() / spool("SCHOOL/LOGO.PNG"));
    // "FIRST" is as long as "first", and the old date is put back below, so neither date nor
    // length gives the change away. Had the copier written again, the text would be lower case.
    writeFile(spool("SCHOOL/LOGO.PNG"), "FIRST");
    std::filesystem::last_write_time(disk() / spool("SCHOOL/LOGO.PNG"), stamp);
    ASSERT_EQ(copyOverlayFileToSpoolerFolder(named("LOGO.PNG"), Str31("SCHOOL"), 1, fSpool), noErr);
    EXPECT_EQ(readFileText(disk() / spool("SCHOOL/LOGO.PNG")), "FIRST");
    // The graphic edited: a new copy.
    writeFile(graphics("SCHOOL/LOGO.PNG"), "second!");
    vorn::forgetFolderListings();
    ASSERT_EQ(copyOverlayFileToSpoolerFolder(named("LOGO.PNG"), Str31("SCHOOL"), 1, fSpool), noErr);
    EXPECT_EQ(readFileText(disk() / spool("SCHOOL/LOGO.PNG")), "second!");
    EXPECT_EQ(copyOverlayFileToSpoolerFolder(named("MISSING.PNG"), Str31("SCHOOL"), 1, fSpool), fnfErr);
}

// The second argument is the warning flag. With false nobody is asked: the old copy of A.PNG is
// overwritten and the absent copy of B.PNG is made in the same run.
TEST_F(GraphicsFolder, CopyingACategoryWithoutWarningReplacesEveryCopy) {
    writeFile(graphics("SCHOOL/A.PNG"), "a");
    writeFile(graphics("SCHOOL/B.PNG"), "b");
    writeFile(graphics("SCHOOL/A.PNG cache"), "c");
    setType(graphics("SCHOOL"), "A.PNG cache", "cach");
    writeFile(spool("SCHOOL/A.PNG"), "old a");
    EXPECT_TRUE(copyFolderToSpoolerFolder(Str31("SCHOOL"), false, fSpool));
    EXPECT_EQ(readFileText(disk() / spool("SCHOOL/A.PNG")), "a");
    EXPECT_EQ(readFileText(disk() / spool("SCHOOL/B.PNG")), "b");
    EXPECT_FALSE(exists(spool("SCHOOL/A.PNG cache"))) << "cache files are not graphics";
    // The entry that stands for no graphic is a success with nothing to copy, not a missing
    // category.
    EXPECT_TRUE(copyFolderToSpoolerFolder(Str31("Don't Use Any Graphic"), false, fSpool));
}

// A category has one folder in the spool folder, named as its own folder is, whatever case the
// template gives it. A spool folder an older copy made in another case is left alone: it may be
// the copy of a twin category whose name differs in case only.
TEST_F(GraphicsFolder, ACategoryHasOneSpoolFolderNamedAsItsOwnFolderIs) {
    writeFile(graphics("Logos/Gold Frame.png"), "frame");
    // Reads the spool folder from disk at each call, so it can be used again after more copies. A
    // directory iterator gives no fixed order, hence the sort; by bytes "SPORTS" comes before
    // "Sports".
    const auto spoolCategories = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(disk() / kSpoolGraphics))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    // Three spellings, "LOGOS", "Logos" and "logos", go through both the whole-category copy and
    // the single-graphic copy. All must end in the one folder "Logos", since that is the name on
    // the graphics side.
    EXPECT_TRUE(copyFolderToSpoolerFolder(Str31("LOGOS"), false, fSpool));
    ASSERT_EQ(copyOverlayFileToSpoolerFolder(named("GOLD FRAME.PNG"), Str31("Logos"), 1, fSpool), noErr);
    ASSERT_EQ(copyOverlayFileToSpoolerFolder(named("Gold Frame.png"), Str31("logos"), 1, fSpool), noErr);
    EXPECT_EQ(spoolCategories(), std::vector<std::string>{"Logos"});
    EXPECT_EQ(readFileText(disk() / spool("Logos/Gold Frame.png")), "frame");

    // The spool folder already has "SPORTS" while the category is "Sports". Asked for "sports",
    // the copier must take the name from the graphics side and make a second folder, rather than
    // settle for the one that matches but for case.
    writeFile(spool("SPORTS/Ball.png"), "old ball");
    writeFile(graphics("Sports/Ball.png"), "ball");
    ASSERT_EQ(copyOverlayFileToSpoolerFolder(named("Ball.png"), Str31("sports"), 1, fSpool), noErr);
    EXPECT_EQ(spoolCategories(), (std::vector<std::string>{"Logos", "SPORTS", "Sports"}));
    EXPECT_EQ(readFileText(disk() / spool("SPORTS/Ball.png")), "old ball");
    EXPECT_EQ(readFileText(disk() / spool("Sports/Ball.png")), "ball");
}

// Twin categories whose folder names differ in case only ("LOGOS" and "Logos", each with its own
// "logo Small.PNG") are told apart at every step from the menu to the spooled page: each is
// listed, browsed and copied by its own name, its spool copy keeps to its own folder, and the
// spooler reads each job's graphic from there. A name that is neither twin's finds neither.
TEST_F(GraphicsFolder, TwinCategoriesDifferingInCaseOnlyAreToldApartEndToEnd) {
    writeFile(graphics("LOGOS/logo Small.PNG"), "upper logo");
    writeFile(graphics("Logos/logo Small.PNG"), "mixed logo");
    const std::vector<Str255> menu = graphicsCategoryNames();
    std::vector<std::string> listed;
    for (const Str255& name : menu)
        listed.emplace_back(name.text());
    // The first entry is the choice of no graphic and must stay in front, so the sort starts after
    // it and the comparison checks its place.
    std::sort(listed.begin() + 1, listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{kNoGraphicCategory, "LOGOS", "Logos"})) << "the menu";

    const struct {
        const char* category;
        const char* logo; // the logo the category's jobs print; null: none
    } cases[] = {{"LOGOS", "upper logo"}, {"Logos", "mixed logo"}, {"logos", nullptr}};
    // Printed one after the other: the second twin's copy must not replace the first's.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        // A negative ID means that no folder was found. "logos" differs from both twins in case
        // and so has no exact match; picking either would be a guess, and none is expected.
        const SInt32 folderID = findCategoryFolder(gOverlayFilesFSSpec, Str31(c.category));
        ASSERT_EQ(folderID >= 0, c.logo != nullptr) << "browsing";
        // The twins are told apart by category, yet the file name is still matched without regard
        // to case: "LOGO SMALL.PNG" has one candidate inside each folder, "logo Small.PNG".
        EXPECT_EQ(copyOverlayFileToSpoolerFolder(named("LOGO SMALL.PNG"), Str31(c.category), 1, fSpool),
                  c.logo ? noErr : fnfErr)
            << "the copy of a job's graphic";
        if (!c.logo)
            continue;
        // The folder's own ID in the parent field with an empty name stands for the folder itself.
        const std::vector<Str255> files = getGraphicFilesInFolder(FSSpec{gOverlayFilesFSSpec.vRefNum, folderID, {}});
        ASSERT_EQ(files.size(), 1u) << "browsing";
        FSSpec file = named("logo Small.PNG");
        ASSERT_TRUE(IsExistingOverlayFile(&file, Str31(c.category), 1)) << "browsing";
        EXPECT_EQ(readFileText(pathOf(file)), c.logo) << "browsing";
    }
    // A second loop, because the reading has to come after both copies were made. Checked inside
    // the first loop, the "LOGOS" copy would be read before the "Logos" copy had a chance to
    // overwrite it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        const std::optional<FSSpec> read = findGraphicInFolder(disk() / kSpoolGraphics, c.category, "logo Small.PNG");
        ASSERT_EQ(read.has_value(), c.logo != nullptr) << "the spooler's reading";
        if (read)
            EXPECT_EQ(readFileText(pathOf(*read)), c.logo) << "the spooler's reading";
    }
    // Copying a whole category keeps to its own folder too.
    writeFile(graphics("Logos/logo Small.PNG"), "mixed logo, edited");
    EXPECT_TRUE(copyFolderToSpoolerFolder(Str31("Logos"), false, fSpool));
    EXPECT_EQ(readFileText(disk() / spool("Logos/logo Small.PNG")), "mixed logo, edited");
    EXPECT_EQ(readFileText(disk() / spool("LOGOS/logo Small.PNG")), "upper logo");
}

// A job names its overlay's category as the folder is named, so that the spooler reads the copy
// made for it: an older template keeps the name upper-cased.
TEST_F(GraphicsFolder, AJobNamesItsCategoryAsTheFolderIsNamed) {
    writeFile(graphics("Sports/BALL.PNG"), "ball");
    auto overlay = TFileOverlayObject::New(CLongRect_AC{});
    overlay->SetNewFile(named("BALL.PNG"), Str31("SPORTS"));
    // One call does both halves of the work: it copies the graphic into the spool folder and
    // rewrites fCategory from "SPORTS" to the folder's "Sports". If the two disagreed, the job
    // would name a folder that its copy is not in.
    EXPECT_EQ(overlay->SetCurrentCategory(fSpool), noErr);
    EXPECT_EQ(overlay->fCategory.text(), "Sports");
    EXPECT_EQ(readFileText(disk() / spool("Sports/BALL.PNG")), "ball");
}

// What a run could not do is given back graphic by graphic, each line naming the graphic (or
// the category) and the reason, and the run goes on with the others.
TEST_F(GraphicsFolder, WhatACopyOrCacheRunCannotDoIsNamedWithItsReason) {
    // Copying does not decode, so Bad.png is copied byte for byte and the first case reports
    // nothing. The same kind of file in PICTURES does fail, because making a cache needs the
    // picture.
    writeFile(graphics("SCHOOL/Bad.png"), "not decodable here");
    writeFile(graphics("SCHOOL/Good.png"), "g");
    writeFile(graphics("PICTURES/Bad.png"), "not decodable here");
    // A plain file in the folder's place keeps the directory from being made, which brings about
    // the failure of the second case.
    writeFile(spool("SPORTS"), "a file where the category's folder belongs");
    writeFile(graphics("SPORTS/Ball.png"), "b");
    const struct {
        const char* name;
        // The runs are different functions with different arguments; wrapping each in a
        // std::function lets one loop treat them alike.
        std::function<bool(tGraphicFailures*)> run;
        std::vector<std::string> said; // pieces of the one line expected
    } cases[] = {
        {"a copy",
         [&](tGraphicFailures* failures) {
             return copyFolderToSpoolerFolder(Str31("SCHOOL"), false, fSpool, failures);
         },
         {}},
        {"a copy whose folder cannot be made",
         [&](tGraphicFailures* failures) {
             return copyFolderToSpoolerFolder(Str31("SPORTS"), false, fSpool, failures);
         },
         {"\"SPORTS\"", "could not be made"}},
        {"a cache run over a graphic that is no picture",
         [&](tGraphicFailures* failures) {
             return createCacheFileForGraphicsFolder(Str31("PICTURES"), false, failures);
         },
         {"\"Bad.png\"", "\"PICTURES\"", "could not be read as a picture"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vorn::forgetFolderListings();
        tGraphicFailures failures;
        // The result tells whether the run went through, not whether every graphic succeeded.
        // Failures are reported through the list alone, so a caller that ignores it would not
        // learn of them.
        EXPECT_TRUE(c.run(&failures)) << "a failure does not stop the run";
        if (c.said.empty()) {
            EXPECT_TRUE(failures.empty());
            continue;
        }
        // An ASSERT, because the loop below reads failures[0]. The pieces are searched for one by
        // one, which leaves the wording between them free.
        ASSERT_EQ(failures.size(), 1u);
        for (const std::string& piece : c.said)
            EXPECT_NE(failures[0].find(piece), std::string::npos) << failures[0];
    }
    EXPECT_EQ(readFileText(disk() / spool("SCHOOL/Good.png")), "g");
    EXPECT_EQ(readFileText(disk() / spool("SCHOOL/Bad.png")), "not decodable here");
}

// The operator's answer to the replace question: 1 replaces, 2 skips and goes on, 3 stops.
struct tReplaceAnswer {
    const char* name;
    short answer;
    bool finished;         // the run went through the whole category
    const char* keptOrNew; // the existing copy or cache afterwards; null: gone
};

// Both warning tests below walk this table. A null in the last column means that the old text is
// gone: for a spool copy the new text "a" takes its place, for a cache no file is left.
constexpr tReplaceAnswer kReplaceAnswers[] = {
    {"replace", 1, true, nullptr},
    {"skip", 2, true, "old"},
    {"stop", 3, false, "old"},
};

TEST_F(GraphicsFolder, WarningCopiesAskBeforeReplacingASpoolCopy) {
    THeadlessAlerts& alerts = THeadlessAlerts::shared();
    for (const tReplaceAnswer& c : kReplaceAnswers) {
        SCOPED_TRACE(c.name);
        // Each pass sets the files up again, since the pass before may have replaced the old copy
        // or made new ones.
        writeFile(graphics("SCHOOL/A.PNG"), "a");
        writeFile(graphics("SCHOOL/B.PNG"), "b");
        writeFile(spool("SCHOOL/A.PNG"), "old");
        // The first two passes copy B.PNG, and that copy would make the "stop" pass look as if it
        // had gone on. Without a copy, B.PNG also raises no question, which is why exactly one
        // alert is expected.
        std::filesystem::remove(disk() / spool("SCHOOL/B.PNG"));
        vorn::forgetFolderListings();
        alerts.reset();
        // The answer has to be waiting before the run, as the question comes up in the middle of
        // it. The reset above clears the count of the pass before.
        alerts.queueAnswer(1055, c.answer);
        EXPECT_EQ(copyFolderToSpoolerFolder(Str31("SCHOOL"), true, fSpool), c.finished);
        ASSERT_EQ(alerts.shownCount(), 1u);
        EXPECT_NE(alerts.lastShown()->message.find("\"A.PNG\" of the category \"SCHOOL\""), std::string::npos)
            << alerts.lastShown()->message;
        EXPECT_EQ(readFileText(disk() / spool("SCHOOL/A.PNG")), c.keptOrNew ? c.keptOrNew : "a");
        // This also relies on the order of the run: A.PNG is asked about before B.PNG is reached,
        // so a stop leaves B.PNG without a copy.
        EXPECT_EQ(exists(spool("SCHOOL/B.PNG")), c.finished) << "the next graphic is copied unless stopped";
    }
    alerts.reset();
}

TEST_F(GraphicsFolder, WarningCacheRunsAskBeforeReplacingACache) {
    THeadlessAlerts& alerts = THeadlessAlerts::shared();
    for (const tReplaceAnswer& c : kReplaceAnswers) {
        SCOPED_TRACE(c.name);
        // The text is no picture on purpose. It separates removing the old cache from making a new
        // one: after "replace" the file is absent, while "skip" and "stop" leave the text "old".
        writeFile(graphics("SCHOOL/A.PNG"), "not decodable here");
        writeFile(graphics("SCHOOL/A.PNG cache"), "old");
        // The type is set in each pass because the "replace" pass deletes the cache, and the file
        // written anew must count as a cache again.
        setType(graphics("SCHOOL"), "A.PNG cache", "cach");
        vorn::forgetFolderListings();
        alerts.reset();
        alerts.queueAnswer(1057, c.answer);
        EXPECT_EQ(createCacheFileForGraphicsFolder(Str31("SCHOOL"), true), c.finished);
        ASSERT_EQ(alerts.shownCount(), 1u);
        EXPECT_NE(alerts.lastShown()->message.find("\"A.PNG\" of the category \"SCHOOL\""), std::string::npos)
            << alerts.lastShown()->message;
        // A replaced cache of a graphic that cannot be decoded is not made again.
        if (c.keptOrNew)
            EXPECT_EQ(readFileText(disk() / graphics("SCHOOL/A.PNG cache")), c.keptOrNew);
        else
            EXPECT_FALSE(exists(graphics("SCHOOL/A.PNG cache")));
    }
    alerts.reset();
}

TEST_F(GraphicsFolder, GraphicsWhoseNamesASpecificationCannotHoldAreLeftAlone) {
    // Cut to 63 characters, the second name is the first, and the first one's cache name is the
    // first itself: neither run may write through a cut name.
    const std::string fits(59, 'G');
    const std::string whole = fits + ".PNG";                // 63 characters
    const std::string longer = whole + "X";                 // 64
    const std::string near = std::string(56, 'N') + ".PNG"; // its cache name would pass 63
    writeFile(graphics("SCHOOL/" + whole), "whole");
    writeFile(graphics("SCHOOL/" + longer), "longer");
    writeFile(graphics("SCHOOL/" + near), "near");
    // Names with a leading dot are left out, so that hidden files do not disturb the comparison of
    // the folder before and after the cache run.
    const auto folderNames = [&] {
        std::vector<std::string> names;
        for (const auto& item : std::filesystem::directory_iterator(disk() / graphics("SCHOOL")))
            if (item.path().filename().string().front() != '.')
                names.push_back(item.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto before = folderNames();
    vorn::forgetFolderListings();

    EXPECT_TRUE(createCacheFileForGraphicsFolder(Str31("SCHOOL"), false));
    EXPECT_EQ(folderNames(), before) << "no graphic replaced or removed, no cache under a cut name";
    EXPECT_EQ(readFileText(disk() / graphics("SCHOOL/" + whole)), "whole");
    EXPECT_EQ(readFileText(disk() / graphics("SCHOOL/" + longer)), "longer");

    EXPECT_TRUE(copyFolderToSpoolerFolder(Str31("SCHOOL"), false, fSpool));
    // Had the 64-character name been cut and copied as well, this file could hold "longer"
    // instead.
    EXPECT_EQ(readFileText(disk() / spool("SCHOOL/" + whole)), "whole");
    EXPECT_EQ(readFileText(disk() / spool("SCHOOL/" + near)), "near");
    EXPECT_FALSE(exists(spool("SCHOOL/" + longer))) << "never a copy of another graphic under its name";
}

// The stored name has no extension and the file has one. "Group Photo 1" must not pick up "Group
// Photo 12.jpg", which begins with the same characters. Text after a space is ignored, so "Group
// Photo 1 extra" still finds photo 1, but "1-extra" is another name.
TEST_F(GraphicsFolder, GroupPhotosAreFoundByTheirWholeName) {
    writeFile("Sitting/Group Photo 12.jpg", "12");
    writeFile("Sitting/Group Photo 1.jpg", "1");
    const FSSpec sitting = folderForm("Sitting");
    FSSpec file = named("Group Photo 1");
    ASSERT_TRUE(IsExistingGroupPhotoFile(&file, sitting));
    EXPECT_EQ(readFileText(pathOf(file)), "1");
    file = named("Group Photo 1 extra");
    ASSERT_TRUE(IsExistingGroupPhotoFile(&file, sitting));
    EXPECT_EQ(readFileText(pathOf(file)), "1");
    file = named("Group Photo 1-extra");
    EXPECT_FALSE(IsExistingGroupPhotoFile(&file, sitting));
    file = named("Group Photo 3");
    EXPECT_FALSE(IsExistingGroupPhotoFile(&file, sitting));
}

TEST_F(GraphicsFolder, TheGroupPhotoPlaceholderShowsItsNameAndIsNeverWrittenAgain) {
    const FSSpec folder = folderForm(graphics("GROUP PHOTO FILES"));
    ASSERT_EQ(createGroupPhotoFile(folder, 1), noErr);
    short resolution = 0;
    vorn::tOwnedOffscreen picture(
        getGWorldFromFileSpec(specIn(graphics("GROUP PHOTO FILES"), "Group Photo 1"), resolution));
    ASSERT_TRUE(picture) << "a JPEG picture of that name";
    EXPECT_EQ(vorn::CLockedPixels(picture.get()).view().width, 200);
    EXPECT_EQ(vorn::CLockedPixels(picture.get()).view().height, 200);
    EXPECT_EQ(resolution, 72);
    // The name is drawn in the band from 80 to 120 only; the rest stays white.
    const auto darkPixelsIn = [&](const Rect& area) {
        int dark = 0;
        vorn::CLockedPixels pixels(picture.get());
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                dark += pixels.view().pixel(y, x)[2] < 100;
        return dark;
    };
    EXPECT_GT(darkPixelsIn({80, 10, 120, 200}), 100);
    EXPECT_EQ(darkPixelsIn({0, 0, 70, 200}), 0);
    EXPECT_EQ(darkPixelsIn({130, 0, 200, 200}), 0);

    writeFile(graphics("GROUP PHOTO FILES/Group Photo 2"), "the operator's own");
    // An existing file is a success, not an error: the call returns noErr and leaves the
    // operator's picture as it is.
    ASSERT_EQ(createGroupPhotoFile(folder, 2), noErr);
    EXPECT_EQ(readFileText(disk() / graphics("GROUP PHOTO FILES/Group Photo 2")), "the operator's own");
}

TEST_F(GraphicsFolder, TheCategoryMenuOffersNoGraphicThenEveryCategory) {
    makeFolder(graphics("School"));
    makeFolder(graphics("borders"));
    writeFile(graphics("loose.png"), "not a category");
    const std::vector<std::string> expected{kNoGraphicCategory, "School", "borders"};
    // Filled twice: the second fill replaces the first, it does not add to it.
    for (int fill = 1; fill <= 2; ++fill) {
        // The returned number counts the entry for no graphic too, so two categories give 3. The
        // loose file is not counted.
        ASSERT_EQ(createGraphicsFolderPopup(), short(expected.size())) << fill;
        std::vector<std::string> items;
        // Menu items are numbered from 1, so the loop includes the count itself.
        for (SInt16 item = 1; item <= CountMenuItems(GetMenuHandle(kGraphicsCategoryMenuID)); ++item) {
            Str255 text;
            GetMenuItemText(GetMenuHandle(kGraphicsCategoryMenuID), item, text.bytes);
            items.emplace_back(text.text());
        }
        std::sort(items.begin() + 1, items.end());
        std::vector<std::string> sorted = expected;
        std::sort(sorted.begin() + 1, sorted.end());
        EXPECT_EQ(items, sorted) << fill;
    }
    gOverlayFilesFSSpec = unsetFolderSpec();
    EXPECT_EQ(createGraphicsFolderPopup(), 1) << "without a graphics folder: no graphic only";
}

TEST_F(GraphicsFolder, AGraphicThatCannotBeDecodedGivesNoOffscreen) {
    writeFile(graphics("SCHOOL/LOGO.PNG"), "not decodable here");
    EXPECT_FALSE(getGraphicOnOffscreen(Str255("LOGO.PNG"), Str255("SCHOOL"), true));
    // Thirty-two characters are one more than a Str31 holds. Such a name must give no offscreen,
    // as the undecodable file does.
    EXPECT_FALSE(getGraphicOnOffscreen(Str255(std::string(32, 'L')), Str255("SCHOOL"), true));
    EXPECT_FALSE(exists(graphics("SCHOOL/LOGO.PNG cache")));
}

TEST_F(GraphicsFolder, CacheOffscreensKeepProportionsAndAlpha) {
    const Rect bounds{0, 0, 300, 400};
    GWorldPtr world = myNewGWorld(&bounds);
    ASSERT_TRUE(world);
    paint(world, {0x80, 0x10, 0x20, 0x30});
    makeFolder(graphics("SCHOOL"));
    const FSSpec cache = specIn(graphics("SCHOOL"), "BIG.PNG cache");
    // The graphic is 300 high and 400 wide. Both sides grow by the same factor, 576 / 300 = 768 /
    // 400 = 1.92, so it fills the target with its proportions kept.
    GWorldPtr scaled = createCacheFileForOffscreen(world, cache, 1, 2, Point{300, 400}, Rect{0, 0, 576, 768});
    ASSERT_TRUE(scaled);
    Rect scaledBounds;
    GetPortBounds(scaled, &scaledBounds);
    EXPECT_EQ(scaledBounds, (Rect{0, 0, 576, 768})) << "a smaller graphic is enlarged";
    theGworldInfoStruct info;
    initializeMyGworldInfo(&info);
    info.gworld = scaled;
    ASSERT_TRUE(getMyGworldInfo(&info));
    // The first byte of a pixel is its alpha, in the order paint lays the four bytes down.
    EXPECT_EQ(UInt8(info.baseAddr[0]), 0x80) << "alpha kept";
    mySetPixelsState(info.pixMap, info.pixState);
    myDisposeGWorld(scaled);
    EXPECT_EQ(getFileTypeFromFSSpec(cache), fourCC("cach"));
    Point size;
    // Read with the same 1 and 2 the cache was made with. The size handed back is that of the
    // original graphic, 300 by 400, and not that of the enlarged offscreen.
    GWorldPtr read = readOffscreenFromCacheFileNew(cache, 1, 2, size);
    EXPECT_TRUE(read);
    EXPECT_EQ(size, (Point{300, 400}));
    myDisposeGWorld(read);
    EXPECT_EQ(getFileTypeFromFSSpec(specIn(graphics("SCHOOL"), "NONE")), fourCC("????"));
}

TEST_F(GraphicsFolder, OverlaysGoingIntoAJobTakeTheirCategoryAndCopyTheirGraphic) {
    writeFile(graphics("SPORTS/BALL.PNG"), "ball");
    writeFile(graphics("CUT-OUT FILES/MASK.PNG"), "mask");
    setCurrentCategory(Str31("SPORTS"));
    // BALL.PNG exists in SPORTS but the overlay says SCHOOL. Kind 2 makes the overlay follow the
    // current category, so fCategory is rewritten and the copy is taken from there.
    auto current = TFileOverlayObject::New(CLongRect_AC{});
    current->SetNewFile(named("BALL.PNG"), Str31("SCHOOL"));
    current->fKind = 2;
    EXPECT_EQ(current->SetCurrentCategory(fSpool), noErr);
    EXPECT_EQ(current->fCategory.text(), "SPORTS");
    EXPECT_EQ(readFileText(disk() / spool("SPORTS/BALL.PNG")), "ball");

    // A cut-out file is handled apart: the call succeeds, empties the category and copies nothing,
    // although the graphic is there.
    auto cutOut = TFileOverlayObject::New(CLongRect_AC{});
    cutOut->SetNewFile(named("MASK.PNG"), Str31("CUT-OUT FILES"));
    EXPECT_EQ(cutOut->SetCurrentCategory(fSpool), noErr);
    EXPECT_TRUE(cutOut->fCategory.empty());
    EXPECT_FALSE(exists(spool("CUT-OUT FILES")));
}

TEST_F(GraphicsFolder, GroupPhotosGoingIntoAJobCarryTheirPicture) {
    writeFile("Sitting/Group Photo 2.jpg", "group");
    // The source of the sitting folder is shared by all tests, so the old one is kept and put
    // back. Only EXPECTs stand in between, so a failed check does not skip that. The lambda holds
    // its own copy of the folder.
    const FSSpec sitting = folderForm("Sitting");
    const tSittingFolderSource previous =
        gSittingFolderSource.install([sitting] { return std::optional<FSSpec>(sitting); });
    auto group = TGroupPhotoObject::New(CLongRect_AC{});
    group->fPictureFile.name.assign("Group Photo 2");
    EXPECT_EQ(group->SetCurrentCategory(fSpool), noErr);
    EXPECT_EQ(readFileText(disk() / spool("GROUP PHOTO FILES/Group Photo 2.jpg")), "group");
    CBufferStream_AC stream;
    group->WriteToNew(&stream);
    CGroupPhotoDesc record;
    // The object's record follows an envelope of kObjectEnvelopeBytes, which is skipped; its
    // fields are in big-endian order.
    readRecord(record, stream.Bytes().subspan(kObjectEnvelopeBytes), ByteOrder::big);
    EXPECT_EQ(record.pictureFile.name.text(), "Group Photo 2.jpg") << "the record carries the real file";
    // The record points at the sitting folder, not at the copy in the spool folder.
    EXPECT_EQ(record.pictureFile.parID, sitting.parID);
    gSittingFolderSource.install(previous);
    group->fPictureFile.name.assign("Group Photo 9");
    EXPECT_EQ(group->SetCurrentCategory(fSpool), fnfErr);
}

TEST_F(GraphicsFolder, CacheFilesAreHiddenAndShownThroughTheWholeTree) {
    writeFile(graphics("SCHOOL/A.PNG cache"), "c");
    setType(graphics("SCHOOL"), "A.PNG cache", "cach");
    writeFile(graphics("SCHOOL/A.PNG"), "a");
    const FSSpec cache = specIn(graphics("SCHOOL"), "A.PNG cache");
    const FSSpec graphic = specIn(graphics("SCHOOL"), "A.PNG");
    // An entry that cannot be read counts as not invisible, so a true result also shows that the
    // file was found.
    const auto invisible = [](const FSSpec& file) {
        tCatalogEntry entry;
        return getCatalogEntry(file.vRefNum, file.parID, file.name, &entry) == noErr && isInvisibleEntry(entry);
    };
    // False hides and true shows. The call is given the graphics folder while the cache lies one
    // level down in SCHOOL, so the run must go into subfolders; the graphic beside it keeps its
    // state.
    EXPECT_EQ(showHideCacheFilesInFolder(gOverlayFilesFSSpec, false), noErr);
    EXPECT_TRUE(invisible(cache));
    EXPECT_FALSE(invisible(graphic));
    EXPECT_EQ(showHideCacheFilesInFolder(gOverlayFilesFSSpec, true), noErr);
    EXPECT_FALSE(invisible(cache));
}

} // namespace
