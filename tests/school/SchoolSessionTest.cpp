/*
 * Drives a school session through a student's images and checks which order is shown, changed and
 * written when an image is left. A test names the student, opens a preview of an image, bumps or
 * clears quantities and ends the preview, then reads the order file back from the temporary
 * sitting folder. The second half runs the start of a sitting against a host that records the
 * calls it gets, so the order of the steps is checked as well as the result. The cases there vary
 * the scanned ID, the typed name, the images found and the database's answer.
 */
#include "school/SchoolSession.h"
#include "SchoolFixture.h"
#include "school/SchoolSittingStart.h"

#include <gtest/gtest.h>

namespace {

class SchoolSessionTest : public SchoolFixture {
protected:
    // GoogleTest builds a new fixture for each test, so no student, quantities or open preview
    // carries over from one test to the next.
    TSchoolSession fSession;
    // Package numbers count from 1 in this list: package 2 is "Family", and 3 is the last one that
    // has a name.
    const std::vector<std::string> fNames = {"Single", "Family", "Wallets"};
};

TEST_F(SchoolSessionTest, OrdersFollowTheImagesShownAndAreWrittenWhenLeft) {
    const auto first = image("SMITH_0001.jpg");
    const auto second = image("SMITH_0002.jpg");
    // Written before the preview opens, so BeginPreview finds package 2 with quantity 1 and
    // answers read instead of noFile.
    ASSERT_EQ(writeStudentOrderFile(first, orderOf({{2, 1}})), noErr);
    fSession.SetStudent("SMITH");
    // With a student but no open preview the list is not empty: it holds one message row with
    // package 0 and quantity 0.
    EXPECT_EQ(fSession.CompactList(fNames), (std::vector<tOrderRow>{{0, kSelectAnImage, 0}}));

    EXPECT_EQ(fSession.BeginPreview(first, 2), OrderRead::read);
    EXPECT_EQ(fSession.CompactList(fNames), (std::vector<tOrderRow>{{2, "Family", 1}}));
    // The second argument true counts down, and the last one is the number of packages. Package 1
    // goes 0, 1, 2; package 2 goes from the file's 1 to 0 and stays there; package 4 is beyond 3
    // and changes nothing. What is left is package 1 twice.
    fSession.Bump(1, false, 3);
    fSession.Bump(1, false, 3);
    fSession.Bump(2, true, 3);
    fSession.Bump(2, true, 3);  // never below 0
    fSession.Bump(4, false, 3); // beyond the packages
    // The result tells whether the order left behind has quantities: true here, false for the
    // empty order of the second image below.
    EXPECT_TRUE(fSession.EndPreview(true));
    tStudentOrder read;
    ASSERT_EQ(readStudentOrderFile(first, &read), OrderRead::read);
    EXPECT_EQ(read, orderOf({{1, 2}}));

    // No order file in a sitting of two: empty fields; leaving writes the empty order, unmarked.
    EXPECT_EQ(fSession.BeginPreview(second, 2), OrderRead::noFile);
    // A preview without quantities has a message row of its own, different from the one shown when
    // no image is chosen.
    EXPECT_EQ(fSession.CompactList(fNames), (std::vector<tOrderRow>{{0, kEmptyOrder, 0}}));
    EXPECT_FALSE(fSession.EndPreview(true));
    // Compared byte for byte, which proves both that the file was made beside the image, under its
    // full name plus ".i", and that it holds exactly an empty order.
    EXPECT_EQ(bytesOf(fSitting / "SMITH_0002.jpg.i"), studentOrderBytes(tStudentOrder{}));
}

// The quantities asked at the start are the first image's order; a new student never takes over
// the quantities of the one before.
TEST_F(SchoolSessionTest, TheStartingQuantitiesBelongToTheNewStudentOnly) {
    fSession.SetStudent("ADAMS");
    // Given after SetStudent and before the first preview. They have to outlast the noFile answer
    // below, which would otherwise leave the fields empty.
    fSession.SetStartingQuantities(orderOf({{3, 2}}));
    const auto adams = image("ADAMS_0001.jpg");
    EXPECT_EQ(fSession.BeginPreview(adams, 1), OrderRead::noFile);
    EXPECT_EQ(fSession.Quantities(), orderOf({{3, 2}}));
    fSession.EndPreview(false);

    // ADAMS ended with package 3 twice still in the fields. Changing the student has to drop that,
    // or BAKER's first image, which has no order file either, would take it over.
    fSession.SetStudent("BAKER");
    const auto baker = image("BAKER_0001.jpg");
    fSession.BeginPreview(baker, 1);
    EXPECT_EQ(fSession.Quantities(), tStudentOrder{});
    fSession.EndPreview(false);
    // Ending BAKER's preview must not leave an order that counts as one, so the empty quantities
    // are checked on disk as well as in the session.
    EXPECT_FALSE(doesStudentHaveOrders(baker, 50));
}

// An order file that can't be read may still matter to someone, so just looking at the image must
// leave its bytes alone. Once the operator edits the order, the file is replaced by a readable
// one.
TEST_F(SchoolSessionTest, AnUnreadableOrderIsKeptUnlessTheOperatorChangesIt) {
    const auto photo = image("LEE_0001.jpg");
    const std::string damaged(90, '\x01');
    writeFile(fSitting / "LEE_0001.jpg.i", damaged);
    fSession.SetStudent("LEE");
    // Makes the test stricter: if these quantities were taken as the image's order, leaving the
    // preview would write package 1 five times over the damaged file.
    fSession.SetStartingQuantities(orderOf({{1, 5}})); // left in the fields
    EXPECT_EQ(fSession.BeginPreview(photo, 1), OrderRead::damaged);
    fSession.EndPreview(false);
    EXPECT_EQ(readFileText(fSitting / "LEE_0001.jpg.i"), damaged);

    // The same damaged file again, now with a change. Clearing and then adding one of package 2
    // gives exactly {2, 1}, with nothing of the earlier five of package 1.
    fSession.BeginPreview(photo, 1);
    fSession.ClearOrder();
    fSession.Bump(2, false, 3);
    fSession.EndPreview(false);
    tStudentOrder read;
    ASSERT_EQ(readStudentOrderFile(photo, &read), OrderRead::read);
    EXPECT_EQ(read, orderOf({{2, 1}}));
}

// The caller decides what fits through a predicate, so the same shortening can serve a byte count
// or a measured width. A name that fits comes back unchanged. The 16 letters become ABC…NOP, 9
// bytes; ABCD…NOP would fit in 10 too, so the result shows that both ends keep the same number of
// letters, and four on each side would need 11.
TEST(SchoolSessionNames, LongNamesAreShortenedInTheMiddle) {
    const auto fitsTen = [](const std::string& s) { return s.size() <= 10; }; // "…" is 3 bytes
    EXPECT_EQ(shortenedInTheMiddle("SHORT.jpg", fitsTen), "SHORT.jpg");
    EXPECT_EQ(shortenedInTheMiddle("ABCDEFGHIJKLMNOP", fitsTen), "ABC…NOP");
}

// Stands in for the windows and the session around a sitting start. Methods that act or ask the
// operator add a line to steps, while those that only report a state answer from the public fields
// and leave no trace, so the expected lists hold only what is done.
class RecordingSittingHost : public MSchoolSittingHost {
public:
    bool SittingRunning() override { return running; }
    std::optional<std::string> AskStudentName() override {
        steps.push_back("ask name");
        // An unset value means the operator cancelled the name dialog.
        return typed;
    }
    void SetStudent(const std::string& s) override { steps.push_back("student " + s); }
    void SaveShownOrder() override { steps.push_back("save shown"); }
    size_t RelistImages() override {
        steps.push_back("relist");
        return images;
    }
    void ResetOrderFields() override { steps.push_back("reset fields"); }
    bool AskQuantitiesWhenEmpty() override { return askQuantities; }
    void AskQuantities() override { steps.push_back("ask quantities"); }
    void AnnounceNewList() override { steps.push_back("announce"); }
    // Setting lookup is what turns the database on. LookUpStudent dereferences it, so the start
    // must ask here first; calling it with lookup unset would be undefined behaviour.
    bool LooksUpStudents() override { return lookup.has_value(); }
    StudentLookup LookUpStudent(const std::string& student, tStudentRecordTaken* taken) override {
        steps.push_back("look up " + student);
        // The key comes back in the "take" step, which shows that the record filled in here is the
        // one handed on.
        taken->key = student;
        return *lookup;
    }
    void TakeStudentRecord(const std::string& student, const tStudentRecordTaken& taken) override {
        steps.push_back("take " + taken.key + " for " + student);
    }
    void AskForStudentAgain() override { steps.push_back("ask again"); }
    void ReturnToMainWindow() override { steps.push_back("main window"); }
    bool StudentUnknown() override { return unknown; }
    bool RetryUnknownStudent() override {
        steps.push_back("no student: " + std::string(retry ? "retry" : "main"));
        return retry;
    }
    void AskStudentNameAgain() override { steps.push_back("ask name later"); }
    bool PromptsForFirstCustomerNumber() override { return promptsNumber; }
    void AskFirstCustomerNumber() override { steps.push_back("ask first number"); }

    bool running = true;
    bool unknown = false;
    bool retry = false;
    bool promptsNumber = false;
    std::optional<StudentLookup> lookup;
    std::optional<std::string> typed;
    size_t images = 0;
    bool askQuantities = true;
    std::vector<std::string> steps;
};

TEST(SchoolSittingStart, AStudentFromAScannedIDOrATypedName) {
    // The three flags at the end have defaults, so a row names them only when it needs one set.
    // They must stay last for the short rows to compile.
    struct Case {
        const char* name;
        std::string id;
        std::optional<std::string> typed;
        bool running;
        size_t images;
        SchoolStart result;
        std::vector<std::string> steps;
        bool unknown = false;
        bool retry = false;
        bool promptsNumber = false;
    };
    // A scanned ID skips the name question, and an empty one leads to it. Slashes in an ID become
    // dashes, so "12/../34" is the student 12-..-34. Only a list with no images resets the fields
    // and asks for quantities. A cancelled name sets no student, and without a running sitting not
    // even the shown order is saved.
    const Case cases[] = {
        {"scanned, no images yet",
         "12_34",
         {},
         true,
         0,
         SchoolStart::started,
         {"save shown", "student 12_34", "relist", "reset fields", "ask quantities", "announce"}},
        {"scanned, with images",
         "12/../34",
         {},
         true,
         2,
         SchoolStart::started,
         {"save shown", "student 12-..-34", "relist", "announce"}},
        {"typed",
         "",
         "ADAMS",
         true,
         1,
         SchoolStart::started,
         {"save shown", "ask name", "student ADAMS", "relist", "announce"}},
        {"cancelled", "", std::nullopt, true, 0, SchoolStart::cancelled, {"save shown", "ask name"}},
        {"cancelled with no student, tried again",
         "",
         std::nullopt,
         true,
         0,
         SchoolStart::cancelled,
         {"save shown", "ask name", "no student: retry", "ask name later"},
         true,
         true},
        {"cancelled with no student, back to the main window",
         "",
         std::nullopt,
         true,
         0,
         SchoolStart::cancelled,
         {"save shown", "ask name", "no student: main", "main window"},
         true,
         false},
        {"first customer number asked once the images are listed",
         "",
         "ADAMS",
         true,
         0,
         SchoolStart::started,
         {"save shown", "ask name", "student ADAMS", "relist", "ask first number", "reset fields", "ask quantities",
          "announce"},
         false,
         false,
         true},
        {"no sitting", "55", {}, false, 0, SchoolStart::notRunning, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each row, because steps only grows and a shared one would carry the lines
        // of earlier rows.
        RecordingSittingHost host;
        host.running = c.running;
        host.typed = c.typed;
        host.images = c.images;
        host.unknown = c.unknown;
        host.retry = c.retry;
        host.promptsNumber = c.promptsNumber;
        EXPECT_EQ(startSchoolSitting(c.id, host), c.result);
        EXPECT_EQ(host.steps, c.steps);
    }
}

// With students confirmed in the database, the look-up comes before the images are listed: a
// student sent back or asked again never reaches the list or the quantities.
TEST(SchoolSittingStart, AStudentIsLookedUpInTheDatabaseFirst) {
    struct Case {
        const char* name;
        StudentLookup lookup;
        SchoolStart result;
        std::vector<std::string> steps;
    };
    // Retry and return stop before "relist". Declined and no database go on like found but without
    // the "take" step, since there is no record to hand over.
    const Case cases[] = {
        {"found",
         StudentLookup::found,
         SchoolStart::started,
         {"save shown", "student 77", "look up 77", "take 77 for 77", "relist", "announce"}},
        {"retry", StudentLookup::retry, SchoolStart::notConfirmed, {"save shown", "student 77", "look up 77", "ask again"}},
        {"return",
         StudentLookup::returnToMain,
         SchoolStart::notConfirmed,
         {"save shown", "student 77", "look up 77", "main window"}},
        {"declined", StudentLookup::declined, SchoolStart::started, {"save shown", "student 77", "look up 77", "relist", "announce"}},
        {"no database",
         StudentLookup::noDatabase,
         SchoolStart::started,
         {"save shown", "student 77", "look up 77", "relist", "announce"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSittingHost host;
        // One image keeps the quantity questions out of the steps, so the rows differ only by what
        // the look-up answers.
        host.images = 1;
        host.lookup = c.lookup;
        EXPECT_EQ(startSchoolSitting("77", host), c.result);
        EXPECT_EQ(host.steps, c.steps);
    }
}

} // namespace
