/*
 * Checks which number an image name carries, and the searches that gather the files carrying a
 * wanted number. Tables of names and numbers drive the two matchers directly, while the searches
 * run over a real temporary folder tree and hand what they find to a recording sink. The tree
 * stands on the volume that ImageFolderTest mounts, so the base SetUp has to run first. Results
 * are compared as sorted paths relative to the volume, which keeps the tests free of the order in
 * which a folder is read.
 */
#include "utilities/naming/ImageNumberSearch.h"

#include "platform/files/FileSpecs.h"
#include "platform/framework/KeyEvents.h"
#include "platform/toolbox/ResultCodes.h"
#include "platform/toolbox/TableRows.h"
#include "utilities/naming/ImageFolderFixture.h"
#include "utilities/operator/ProgressIndicator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using table_rows::PrintTo;

Str255 p(const std::string& s) { return Str255(s); }

// --- Matching ---

struct MatchCase {
    const char* name;
    std::string fileName;
    SInt32 number;
    bool matches;
};

class MatchImage : public testing::TestWithParam<MatchCase> {};

TEST_P(MatchImage, ReadsTheNumberTheNameCarries) {
    EXPECT_EQ(matchImage(p(GetParam().fileName), GetParam().number), GetParam().matches);
}

// One name can answer to two numbers: IMG1234567.jpg matches 1234567 by its whole run of digits
// and 34567 by the last five. CP07001200037.jpg matches 37 because its last five digits are 00037.
// The names without number text are asked for 0, since a reader that turned "no digits" into 0
// would match there. The last argument makes the test names, which GoogleTest wants unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, MatchImage,
                         testing::Values(MatchCase{"padded_number", "Smith_0012.jpg", 12, true},
                                         MatchCase{"plain_number", "Smith_12.jpg", 12, true},
                                         MatchCase{"another_number", "Smith_0012.jpg", 120, false},
                                         MatchCase{"digits_before_the_dot", "0012.jpg", 12, true},
                                         MatchCase{"date_coded_last_five_digits", "CP07001200037.jpg", 37, true},
                                         MatchCase{"long_run_of_digits", "IMG1234567.jpg", 1234567, true},
                                         MatchCase{"its_last_five_digits_too", "IMG1234567.jpg", 34567, true},
                                         MatchCase{"all_digits_read_from_the_first", "12345678.jpg", 12345678, true},
                                         MatchCase{"number_longer_than_32_bits", "IMG99999999999.jpg", 99999, true},
                                         MatchCase{"no_extension_never_matches", "Smith_0012", 12, false},
                                         MatchCase{"no_digits_carry_no_zero", "Smith.jpg", 0, false},
                                         MatchCase{"empty_number_text_carries_no_zero", "Smith_.jpg", 0, false},
                                         MatchCase{"letters_after_underscore_carry_no_zero", "Smith_abc.jpg", 0, false},
                                         MatchCase{"letters_in_number_text", "Smith_12a.jpg", 12, false},
                                         MatchCase{"underscore_after_the_dot", "Smith12.jpg_old", 12, false},
                                         MatchCase{"negative_number_never", "Smith_0012.jpg", -12, false}),
                         table_rows::rowName);

struct BexaMatchCase {
    const char* name;
    std::string fileName;
    SInt32 number;
    // Bounds the digits taken from the end of a name without an underscore; a number after an
    // underscore is read whole.
    short maxDigits;
    // When false, a name without a dot is read as if the dot stood at its end.
    bool extensionRequired;
    bool matches;
};

class MatchBexa : public testing::TestWithParam<BexaMatchCase> {};

TEST_P(MatchBexa, ReadsAtMostMaxDigits) {
    const BexaMatchCase& c = GetParam();
    EXPECT_EQ(matchBexaImageFile(p(c.fileName), c.number, c.maxDigits, c.extensionRequired), c.matches);
}

// With a limit of 5, A123456.jpg gives 23456 and so fails for 123456, while A_123456.jpg gives all
// six digits.
INSTANTIATE_TEST_SUITE_P(Rules, MatchBexa,
                         testing::Values(BexaMatchCase{"end_of_name_counts_as_dot", "Smith0012", 12, 5, false, true},
                                         BexaMatchCase{"extension_required", "Smith0012", 12, 5, true, false},
                                         BexaMatchCase{"only_max_digits_read", "A123456.jpg", 123456, 5, true, false},
                                         BexaMatchCase{"the_last_max_digits", "A123456.jpg", 23456, 5, true, true},
                                         BexaMatchCase{"underscore_number_has_no_limit", "A_123456.jpg", 123456, 5,
                                                       true, true},
                                         BexaMatchCase{"no_digits_no_match", "Smith", 0, 5, false, false}),
                         table_rows::rowName);

// --- Searches ---

// Records what the searches add, by path inside the volume; a file is listed once.
class TRecordingSink : public MFoundImageSink {
public:
    // The two ways of adding are counted apart, because the folder search must use this one and
    // the tree search AddToList.
    bool AddFileToList(const FSSpec& file) override {
        ++fAddFileCalls;
        return add(file);
    }
    bool AddToList(const FSSpec& file) override {
        ++fAddCalls;
        return add(file);
    }
    // Counts fPreloaded on top of the recorded files, so a test can make the list look partly full
    // without adding anything.
    long GetNumberOfFiles() override { return fPreloaded + long(fFiles.size()); }

    // Sorts a copy; fFiles itself keeps the order of adding.
    std::vector<std::string> sorted() const {
        std::vector<std::string> files = fFiles;
        std::sort(files.begin(), files.end());
        return files;
    }

    // Must be set before a search: against an empty base, lexically_relative gives an empty path
    // for an absolute one, and every file after the first would pass for a duplicate.
    std::filesystem::path fVolume; // paths are recorded relative to it
    std::vector<std::string> fFiles;
    long fPreloaded = 0;
    int fAddFileCalls = 0;
    int fAddCalls = 0;

private:
    // Answers true just for a new file. A specification without a path and a file already listed
    // both give false, though the caller's counter has gone up by then.
    bool add(const FSSpec& file) {
        std::filesystem::path path;
        if (pathFromFSSpec(&file, &path) != noErr)
            return false;
        // The path is compared as text and links are not resolved here, so linked_0012.jpg and the
        // b_0012.jpg it points to are two entries.
        const std::string relative = path.lexically_relative(fVolume).string();
        if (std::find(fFiles.begin(), fFiles.end(), relative) != fFiles.end())
            return false;
        fFiles.push_back(relative);
        return true;
    }
};

class SearchTest : public ImageFolderTest {
protected:
    void SetUp() override {
        ImageFolderTest::SetUp();
        fSink.fVolume = volumeRoot();
        // Smith_0013 and B_0014 carry other numbers, and Outside lies beside Main, where no search
        // may reach. The dot names tell the searches apart: the folder search lists
        // .Hidden_0012.jpg, while the tree search leaves it out and yet enters .Private.
        for (const char* name :
             {"Main/Smith_0012.jpg", "Main/Jones_0012.jpg", "Main/Smith_0013.jpg", "Main/.Hidden_0012.jpg",
              "Main/Sitting 12/A_0012.jpg", "Main/Sitting 12/B_0014.jpg", "Main/Sub/b_0012.jpg",
              "Main/Sub/Deeper/d_0012.jpg", "Main/.Private/c_0012.jpg", "Outside/o_0012.jpg"})
            touch(name);
        // The target is resolved from Main/Sub, so the link leads back to Main, and a search that
        // followed it would keep coming round.
        std::filesystem::create_directory_symlink("..", volumeRoot() / "Main/Sub/loop");
        std::filesystem::create_directory_symlink(volumeRoot() / "Outside", volumeRoot() / "Main/Sub/outside");
        std::filesystem::create_symlink(volumeRoot() / "Main/Sub/b_0012.jpg", volumeRoot() / "Main/linked_0012.jpg");
    }
    void TearDown() override {
        // The installed function hands out a pointer to fSink, which dies with the fixture, so it
        // must not stay installed.
        gCurrentImageSinkSource.install(nullptr);
        // The indicator need not exist when a test never asked for it; one left running is ended
        // here so that the next test starts without it.
        if (gProgressIndicator)
            gProgressIndicator->Stop();
        ImageFolderTest::TearDown();
    }

    TRecordingSink fSink;
};

TEST_F(SearchTest, FolderSearchAddsTheMatchingFilesOfTheFolder) {
    // An empty name means the folder itself and not its subfolders, so Sub/b_0012.jpg stays out.
    EXPECT_TRUE(findImage(folder("Main"), p(""), 12, &fSink));
    EXPECT_EQ(fSink.sorted(), (std::vector<std::string>{"Main/.Hidden_0012.jpg", "Main/Jones_0012.jpg",
                                                        "Main/Smith_0012.jpg", "Main/linked_0012.jpg"}));
    EXPECT_EQ(fSink.fAddCalls, 0);
}

TEST_F(SearchTest, FolderSearchFindsItsSubfolderIgnoringCase) {
    EXPECT_TRUE(findImage(folder("Main"), p("SITTING 12"), 12, &fSink));
    EXPECT_EQ(fSink.sorted(), std::vector<std::string>{"Main/Sitting 12/A_0012.jpg"});
}

TEST_F(SearchTest, FolderSearchOfAMissingSubfolderFindsNothing) {
    EXPECT_FALSE(findImage(folder("Main"), p("Nowhere"), 12, &fSink));
    // This name exists in Main but is a file, so it does not serve as a subfolder.
    EXPECT_FALSE(findImage(folder("Main"), p("Smith_0012.jpg"), 12, &fSink));
    EXPECT_TRUE(fSink.fFiles.empty());
}

TEST_F(SearchTest, CurrentHandlerSearchNeedsAHandler) { EXPECT_FALSE(findImage(folder("Main"), p(""), 12)); }

TEST_F(SearchTest, CurrentHandlerSearchAnswersAtTheFirstFileListed) {
    // Static, so that the lambda reaches the sink without a capture. It is assigned separately
    // because a static is initialized only once, while each run of the test has its own fSink.
    static TRecordingSink* current = nullptr;
    current = &fSink;
    gCurrentImageSinkSource.install([]() -> MFoundImageSink* { return current; });
    EXPECT_TRUE(findImage(folder("Main"), p(""), 12));
    EXPECT_EQ(fSink.fFiles.size(), 1u);
    // The sink still holds the file of the first call, so false shows that the answer depends on
    // this search and not on the length of the list.
    EXPECT_FALSE(findImage(folder("Main"), p(""), 99));
}

TEST_F(SearchTest, TreeSearchAddsEveryVisibleMatchOnceWithoutFollowingLinkedFolders) {
    // The bound of 100 lies well above the seven matches, so it cannot cut the search short.
    EXPECT_EQ(findFileInAllFolders(folder("Main"), 12, &fSink, 100), 0);
    EXPECT_EQ(fSink.sorted(),
              (std::vector<std::string>{"Main/.Private/c_0012.jpg", "Main/Jones_0012.jpg", "Main/Sitting 12/A_0012.jpg",
                                        "Main/Smith_0012.jpg", "Main/Sub/Deeper/d_0012.jpg", "Main/Sub/b_0012.jpg",
                                        "Main/linked_0012.jpg"}));
    EXPECT_EQ(fSink.fAddFileCalls, 0);
}

TEST_F(SearchTest, TreeSearchStopsAtMaxCount) {
    EXPECT_EQ(findFileInAllFolders(folder("Main"), 12, &fSink, 1), 0);
    EXPECT_EQ(fSink.fFiles.size(), 1u);
}

TEST_F(SearchTest, TreeSearchWithAListAlreadyAboveMaxCountEndsAfterOneEntry) {
    fSink.fPreloaded = 5;
    EXPECT_EQ(findFileInAllFolders(folder("Main"), 12, &fSink, 2), 0);
    // One add is allowed for, as the search may handle an entry before it compares the count of 5
    // with the bound of 2.
    EXPECT_LE(fSink.fAddCalls, 1);
}

TEST_F(SearchTest, TreeSearchStopsAtTheCancelKey) {
    // The key is queued beforehand, because the search runs in this thread and returns only when
    // it has ended.
    postKeyEvent(27);
    EXPECT_EQ(findFileInAllFolders(folder("Main"), 12, &fSink, 100), kSearchStopped);
    EXPECT_LE(fSink.fAddCalls, 1);
    // The search must take the key out of the queue, or it would still be there for the next
    // reader.
    EXPECT_EQ(pendingKeyEventCount(), 0u);
}

TEST_F(SearchTest, TreeSearchStopsWhenTheProgressIndicatorIsStopped) {
    getTMyProgressIndicator()->Start(-1, 0);
    // The request follows Start so that it falls into a run under way.
    gProgressIndicator->RequestStop();
    EXPECT_EQ(findFileInAllFolders(folder("Main"), 12, &fSink, 100), kSearchStopped);
    EXPECT_LE(fSink.fAddCalls, 1);
    gProgressIndicator->Stop();
    // False means here that no stop is pending.
    EXPECT_FALSE(gProgressIndicator->Continue(0)) << "a finished run passes no stop on";
}

TEST_F(SearchTest, TreeSearchOfAMissingFolderFindsNothing) {
    // The folder has to exist for its id to be given; removing it afterwards leaves a
    // specification that leads nowhere, which counts as nothing found and not as an error.
    FSSpec gone = folder("Gone");
    std::filesystem::remove(volumeRoot() / "Gone");
    EXPECT_EQ(findFileInAllFolders(gone, 12, &fSink, 100), 0);
    EXPECT_TRUE(fSink.fFiles.empty());
}

} // namespace
