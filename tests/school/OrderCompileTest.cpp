// The compile from the sitting folder root as the operator answers its questions: what to
// compile, which folder (only a sitting offered, all of them, or one chosen elsewhere), the log's
// options; the log written is reported at the end.

#include "school/OrderCompile.h"
#include "PackagesOnHand.h"
#include "SchoolFixture.h"
#include "capture/SchoolModeFiles.h"
#include "school/CustomerBeside.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

// Answers the compile's questions from its fields, which a test sets before compiling. An empty
// optional stands for a cancelled question. The options start out filled, so a test that does not
// set them gets past that question with the default choices.
class ScriptedQuestions : public MCompileQuestions {
public:
    std::optional<CompileKind> AskWhatToCompile() override { return kind; }
    std::optional<tCompileFolder> AskFolder(const std::vector<std::string>& offered, bool yearbook) override {
        // What was offered is kept even when the answer is a cancel, so a test can also tell that
        // the question was never asked: the list is then still empty.
        sittingsOffered = offered;
        askedForYearbook = yearbook;
        return folder;
    }
    std::optional<tCompileChoices> AskCompileOptions() override { return options; }
    std::optional<fs::path> ChooseFolder() override { return chosen; }

    std::optional<CompileKind> kind;
    std::optional<tCompileFolder> folder;
    std::optional<tCompileChoices> options = tCompileChoices{};
    std::optional<fs::path> chosen;
    std::vector<std::string> sittingsOffered;
    bool askedForYearbook = false;
};

// Records what the compile asks of the station instead of copying or printing. Copying and
// yearbook printing also note the special database mode at the moment of the call, which cannot be
// seen from outside once the compile has returned.
class RecordingStation : public MCompileStation {
public:
    bool saveJpegCopy(const fs::path&, const fs::path& copy) override {
        // Noted before the throw, so a failing copy still leaves a record of the mode it ran
        // under.
        specialModeSeen.push_back(gIsSpecialDbMode);
        if (failCopies)
            throw std::runtime_error("the copy failed");
        copies.push_back(copy.filename().string());
        return true;
    }
    bool stopRequested() override { return stopAtOnce; }
    void CreateCustomerFiles() override { ++customerFileRuns; }
    void ReportLogWritten(const fs::path& log) override { shownLog = log; }
    void PrintYearbookPhotos(const std::vector<fs::path>& photos, const std::string& folderName) override {
        specialModeSeen.push_back(gIsSpecialDbMode);
        yearbookPrinted = photos;
        yearbookFolder = folderName;
    }
    long MarkLastOneAsSpecial() override {
        ++markRuns;
        return marked;
    }
    void RefreshUtilitiesWindow() override { ++refreshes; }
    std::vector<std::string> copies;
    int customerFileRuns = 0;
    std::vector<fs::path> yearbookPrinted;
    // A text no sitting here has, so a print call that never came differs from one made with an
    // empty folder name.
    std::string yearbookFolder = "(not printed)";
    fs::path shownLog;
    std::vector<bool> specialModeSeen; // gIsSpecialDbMode while the compile worked
    bool failCopies = false;
    bool stopAtOnce = false;
    long marked = 0;
    int markRuns = 0;
    int refreshes = 0;
};

tCompileFolder sitting(const std::string& name) { return {tCompileFolder::Which::sitting, name}; }

// Each test starts from a root with two sittings and one log folder. CLASS5 holds the customer
// ADAMS with one image and an order for two of package 1; CLASS6 is empty.
class OrderCompileTest : public SchoolFixture {
protected:
    void SetUp() override {
        SchoolFixture::SetUp();
        fPackages.canvas(1, "8x10");
        fPackages.package(1, "Single", 9.5f, {{1, 1}});
        fClass5 = makeFolder("sitting/CLASS5");
        makeFolder("sitting/CLASS6");
        makeFolder("sitting/Log sitting 01-01-2008"); // a log folder is no sitting
        // Fatal checks in SetUp keep the test body from running on a half-built sitting.
        ASSERT_TRUE(ensureCustomerFile(fClass5, "ADAMS"));
        ASSERT_EQ(writeStudentOrderFile(image("ADAMS_0001.jpg", fClass5), orderOf({{1, 2}})), noErr);
    }
    // The date is passed in as fixed text, so the names of the log folders can be written out in
    // the expectations.
    tCompileEnd compile() { return compileFromRoot(fSitting, "03-07-2008", fQuestions, fStation); }

    PackagesOnHand fPackages;
    ScriptedQuestions fQuestions;
    RecordingStation fStation;
    fs::path fClass5;
};

TEST_F(OrderCompileTest, APackageLogOfOneSittingIsWrittenInItsDatedFolderAndShown) {
    fQuestions.kind = CompileKind::packageLog;
    fQuestions.folder = sitting("CLASS5");
    const tCompileEnd end = compile();
    // CLASS6 is offered although it has no orders, and the log folder beside it is not.
    EXPECT_EQ(fQuestions.sittingsOffered, (std::vector<std::string>{"CLASS5", "CLASS6"}));
    EXPECT_FALSE(fQuestions.askedForYearbook);
    EXPECT_EQ(end.folder, fClass5);
    EXPECT_EQ(end.log.outcome, CompileOutcome::written);
    const fs::path log = fClass5 / "Log CLASS5 03-07-2008" / "Package Orders";
    EXPECT_EQ(fStation.shownLog, log);
    // One line per ordered item, fields parted by tabs and ended by a carriage return: customer,
    // name of the copy, package, canvas, the ordered quantity 2, and the full path of the
    // original. The copy's name has its extension in capitals, while the path keeps the spelling
    // on disk.
    EXPECT_EQ(readFileText(log), "ADAMS\tADAMS_0001.JPG\tSingle\t8x10\t2\t" + (fClass5 / "ADAMS_0001.jpg").string() + "\r");
    EXPECT_EQ(fStation.copies, (std::vector<std::string>{"ADAMS_0001.JPG"}));
}

TEST_F(OrderCompileTest, WhatIsCompiledFollowsTheAnswers) {
    // Lies beside the sitting root, not in it, with a customer and an order of its own, so a
    // compile that reached it would have something to log.
    const fs::path elsewhere = makeFolder("elsewhere");
    ASSERT_TRUE(ensureCustomerFile(elsewhere, "BAKER"));
    ASSERT_EQ(writeStudentOrderFile(image("BAKER_0001.jpg", elsewhere), orderOf({{1, 1}})), noErr);
    const tCompileChoices everyFile{true, true, true}; // processed customers too: each case logs afresh
    struct tCase {
        const char* name;
        std::optional<CompileKind> kind;
        std::optional<tCompileFolder> folder;
        std::optional<fs::path> chosen;
        std::optional<tCompileChoices> options;
        fs::path compiled;  // empty: nothing compiled
        fs::path logFolder; // where the log was written; empty: none
    };
    // Cancelling the options still reports CLASS5 as the folder, because the folder is settled
    // before the options are asked. "../elsewhere" leads to an existing folder but matches no
    // offered name, so it is refused and an answer cannot lead out of the root. The log of the
    // whole root is named ALL. For a chosen folder no sitting name goes between "Log" and the
    // date, which leaves two spaces.
    const tCase cases[] = {
        {"cancelled at once", std::nullopt, sitting("CLASS5"), {}, everyFile, {}, {}},
        {"folder cancelled", CompileKind::packageLog, std::nullopt, {}, everyFile, {}, {}},
        {"options cancelled", CompileKind::packageLog, sitting("CLASS5"), {}, std::nullopt, fClass5, {}},
        {"a name no sitting has", CompileKind::packageLog, sitting("../elsewhere"), {}, everyFile, {}, {}},
        {"all sittings", CompileKind::packageLog, tCompileFolder{}, {}, everyFile, fSitting,
         fSitting / "Log ALL 03-07-2008"},
        {"a folder chosen", CompileKind::packageLog, tCompileFolder{tCompileFolder::Which::chooseAFolder, ""},
         elsewhere, everyFile, elsewhere, elsewhere / "Log  03-07-2008"},
        {"chooser cancelled", CompileKind::packageLog, tCompileFolder{tCompileFolder::Which::chooseAFolder, ""},
         std::nullopt, everyFile, {}, {}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        fQuestions.kind = c.kind;
        fQuestions.folder = c.folder;
        fQuestions.chosen = c.chosen;
        fQuestions.options = c.options;
        // A case that writes no log makes no report, so the path from the case before would
        // otherwise still stand here.
        fStation.shownLog.clear();
        const tCompileEnd end = compile();
        EXPECT_EQ(end.folder, c.compiled);
        EXPECT_EQ(fStation.shownLog, c.logFolder.empty() ? fs::path() : c.logFolder / "Package Orders");
        // The report alone would not show that the log exists, so the file itself is looked for.
        if (!c.logFolder.empty())
            EXPECT_TRUE(fs::is_regular_file(c.logFolder / "Package Orders"));
    }
}

TEST_F(OrderCompileTest, TheYearbookIsPrintedUnderItsSittingsNameAndNeverForTheWholeRoot) {
    FSSpec info;
    ASSERT_EQ(myMakeFSSpecFromPath(fClass5 / "ADAMS.info", &info), noErr);
    tCustOrder record;
    // The record is read first and written back with one field changed, so the rest of the
    // customer's file stays as it was created.
    ASSERT_EQ(readCustomerInfo2(info, &record), noErr);
    record.yearbookPhotoFileName = Str31("ADAMS_0001.jpg");
    ASSERT_EQ(writeCustomerInfo(info, &record), noErr);

    fQuestions.kind = CompileKind::yearbook;
    fQuestions.folder = tCompileFolder{}; // all
    // An empty folder in the result means nothing was compiled. The question was still asked, with
    // the yearbook flag set, so the refusal comes after the answer.
    EXPECT_TRUE(compile().folder.empty());
    EXPECT_TRUE(fQuestions.askedForYearbook);
    EXPECT_EQ(fStation.yearbookFolder, "(not printed)");

    fQuestions.folder = sitting("CLASS5");
    const tCompileEnd end = compile();
    EXPECT_EQ(end.yearbookPhotos, 1);
    EXPECT_EQ(fStation.yearbookPrinted, (std::vector<fs::path>{fClass5 / "ADAMS_0001.jpg"}));
    EXPECT_EQ(fStation.yearbookFolder, "CLASS5");
}

TEST_F(OrderCompileTest, MarkingYearbookPhotosAndCustomerFilesAreTheirOwnCompiles) {
    // Marking is the input handler's: it asks for its own folder, never for a sitting here.
    fQuestions.kind = CompileKind::markYearbook;
    fQuestions.folder = sitting("CLASS5");
    fStation.marked = 3;
    // The count comes straight from the station, and the sitting set above is left unused.
    EXPECT_EQ(compile().yearbookPhotos, 3);
    EXPECT_EQ(fStation.markRuns, 1);
    EXPECT_TRUE(fQuestions.sittingsOffered.empty()) << "no sitting is asked for";
    EXPECT_EQ(fStation.refreshes, 1);
    fStation.marked = -1; // the operator cancelled the folder
    // A negative count from the station is turned into 0, so a cancel does not show up as a number
    // of photos.
    EXPECT_EQ(compile().yearbookPhotos, 0);
    EXPECT_EQ(fStation.refreshes, 1) << "nothing changed to show";

    fQuestions.kind = CompileKind::customerFiles;
    compile();
    EXPECT_EQ(fStation.customerFileRuns, 1);
    // One refresh from the marking and one from the customer files. The cancelled marking between
    // them added none.
    EXPECT_EQ(fStation.refreshes, 2);
    EXPECT_TRUE(fStation.copies.empty());
}

// The special database mode is off while a log or the yearbook is compiled, so the input handler
// lists every customer's images, and comes back as it was however the compile ends; the
// utilities window is refreshed once the folder question was answered.
TEST_F(OrderCompileTest, TheSpecialDatabaseModeIsOffDuringTheCompileAndComesBackAsItWas) {
    // The mode is a global that outlives this test, and the loop below overwrites it, so its value
    // is kept for the end.
    const bool saved = gIsSpecialDbMode;
    struct tCase {
        const char* name;
        CompileKind kind;
        std::optional<tCompileFolder> folder;
        std::optional<tCompileChoices> options;
        // Rows may leave out their last values: they then mean no stop, no failure, one refresh
        // and no work done.
        bool stop = false;
        bool fail = false;
        int refreshes = 1;
        bool worked = false; // copies made or photos printed
    };
    const tCompileChoices everyFile{true, true, true};
    // The stopped row expects no record of the mode, so the stop is noticed before the first copy
    // is made. The failing row does leave one, from the copy that threw. No refresh is expected
    // just where the folder question itself was cancelled; cancelling the options or the chooser
    // comes later and still gives one.
    const tCase cases[] = {
        {"a log written", CompileKind::packageLog, sitting("CLASS5"), everyFile, false, false, 1, true},
        {"the yearbook", CompileKind::yearbook, sitting("CLASS5"), everyFile, false, false, 1, true},
        {"stopped", CompileKind::packageLog, sitting("CLASS5"), everyFile, true},
        {"a copy that fails", CompileKind::packageLog, sitting("CLASS5"), everyFile, false, true},
        {"options cancelled", CompileKind::packageLog, sitting("CLASS5"), std::nullopt},
        {"chooser cancelled", CompileKind::packageLog, tCompileFolder{tCompileFolder::Which::chooseAFolder, ""},
         everyFile},
        {"folder question cancelled", CompileKind::packageLog, std::nullopt, everyFile, false, false, 0},
    };
    // Both starting values are needed: code that always left the mode off would pass the second
    // round alone, and code that always switched it on would pass the first.
    for (const bool before : {true, false})
        for (const tCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (before ? ", mode on before" : ", mode off before"));
            fQuestions.kind = c.kind;
            fQuestions.folder = c.folder;
            fQuestions.options = c.options;
            // No folder is chosen in any row, which is what makes the chooser row a cancel.
            fQuestions.chosen.reset();
            fStation.stopAtOnce = c.stop;
            fStation.failCopies = c.fail;
            fStation.specialModeSeen.clear();
            fStation.refreshes = 0;
            gIsSpecialDbMode = before;
            // The exception has to reach the caller, and the mode and the refresh are checked
            // after it just as after a normal return.
            if (c.fail)
                EXPECT_THROW(compile(), std::runtime_error);
            else
                compile();
            EXPECT_EQ(gIsSpecialDbMode, before);
            EXPECT_EQ(fStation.refreshes, c.refreshes);
            // Keeps the loop below from passing on an empty list: where work was done, or a copy
            // failed, at least one record of the mode must exist.
            EXPECT_EQ(!fStation.specialModeSeen.empty(), c.worked || c.fail);
            for (const bool seen : fStation.specialModeSeen)
                EXPECT_FALSE(seen) << "the mode was on while the compile worked";
        }
    gIsSpecialDbMode = saved;
}

} // namespace
