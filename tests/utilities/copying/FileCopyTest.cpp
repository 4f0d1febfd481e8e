/*
 * Checks the copying of one file on real files in a temporary folder tree: what a copy carries,
 * which name it takes, and what is left on disk when it fails. A test writes a source, turns paths
 * into file specifications, calls a copy routine, then reads back the disk, the destination
 * specification and the recorded messages. Tests built on CopyRoutine hold doCopyTheFile and
 * copyTheFile to the same results. Failures half-way are forced by a file size limit or through
 * the global progress indicator, which has to point at a live object for as long as the copy runs.
 */
#include "utilities/copying/FileCopy.h"

#include "platform/files/MacNames.h"
#include "platform/toolbox/TableRows.h"
#include "utilities/copying/FileCopyFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using table_rows::PrintTo;

// Expected messages are fetched from this list by entry number, so a change of wording in the list
// does not break these checks.
constexpr short kCopyMessages = 4105;

struct CopyRoutine {
    const char* name;
    // The destination is not const: the routine writes back the name it settled on, such as "Image
    // copy.jpg" when "Image.jpg" was taken. The flag is true to replace an existing file.
    OSErr (*copy)(const FSSpec*, FSSpec*, bool);
};

const CopyRoutine kChunked{"chunked", doCopyTheFile};
const CopyRoutine kWhole{"whole", copyTheFile};

// Gives each test an empty source folder and an empty destination folder, so a listing of fTo
// shows exactly what a copy created.
class FileCopyTest : public FileCopyFixture {
protected:
    void SetUp() override {
        // Has to come first: makeFolder builds on fRoot, which the base sets together with the
        // test's own directory index.
        FileCopyFixture::SetUp();
        fFrom = makeFolder("from");
        fTo = makeFolder("to");
    }
    std::filesystem::path fFrom, fTo;
};

class FileCopyByRoutine : public FileCopyTest, public testing::WithParamInterface<CopyRoutine> {};

// --- What a copy carries ---

struct SizeCase {
    const char* name;
    size_t size;
};

class FileCopySizes : public FileCopyTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(FileCopySizes, CopiesTheDataAndTheSideFileUnderTheDestinationName) {
    // The pattern does not simply repeat every 256 bytes, since its i / 251 term grows by 1 or 2
    // over that distance. Data shifted by 256 bytes therefore fails the comparison, which a
    // constant filler would not show.
    const std::string data = patternText(GetParam().size);
    // Seed 3 instead of the default 7 makes the fork differ from the data at every index, so one
    // cannot pass for the other.
    const auto fork = patternBytes(300, 3);
    writeFile(fFrom / "a.jpg", data);
    dress(fFrom / "a.jpg", "JPEG", "KUVz", fork, kIsStationery);
    const FSSpec source = existingSpec(fFrom / "a.jpg");
    // Names a file that does not exist yet; only its folder needs to be there.
    FSSpec destination = itemSpec(fTo, "a.jpg");

    ASSERT_EQ(doCopyTheFileInChunks(&source, &destination, false), 0);

    EXPECT_EQ(readFileText(fTo / "a.jpg"), data);
    const tFinderInfo info = finderInfoOf(fTo / "a.jpg");
    EXPECT_EQ(info.type, fourCC("JPEG"));
    EXPECT_EQ(info.creator, fourCC("KUVz"));
    EXPECT_EQ(info.flags, kIsStationery);
    EXPECT_EQ(readResourceFork(fTo / "a.jpg"), fork);
    EXPECT_EQ(utf8(destination.name), "a.jpg");
    EXPECT_EQ(entriesOf(fTo), (std::set<std::string>{"a.jpg", "._a.jpg"})) << "no temporary file is left";
    EXPECT_EQ(readFileText(fFrom / "a.jpg"), data);
    EXPECT_TRUE(fMessages.texts().empty());
}

// The sizes sit on the edges of a loop that works buffer by buffer: nothing at all, less than one
// buffer, exactly one, one byte into the second, and three full buffers with a rest of 7 bytes.
INSTANTIATE_TEST_SUITE_P(Sizes, FileCopySizes,
                         testing::Values(SizeCase{"empty", 0}, SizeCase{"oneByte", 1},
                                         SizeCase{"oneBuffer", size_t(kCopyBufferSize)},
                                         SizeCase{"oneBufferAndOne", size_t(kCopyBufferSize) + 1},
                                         SizeCase{"threeBuffersAndSome", 3 * size_t(kCopyBufferSize) + 7}),
                         table_rows::rowName);

// The first copy finds only "Image.jpg" taken and becomes "Image copy.jpg". The second finds both
// names taken and becomes "Image copy 1.jpg", so numbering starts at 1 and goes before the
// extension.
TEST_P(FileCopyByRoutine, ATakenNameGetsTheFirstFreeCopyName) {
    writeFile(fFrom / "Image.jpg", "new");
    writeFile(fTo / "Image.jpg", "old");
    const FSSpec source = existingSpec(fFrom / "Image.jpg");

    FSSpec first = itemSpec(fTo, "Image.jpg");
    ASSERT_EQ(GetParam().copy(&source, &first, false), noErr);
    // Built afresh because the first call changed the name in its own specification; reusing that
    // one would ask for "Image copy.jpg" instead of the original name.
    FSSpec second = itemSpec(fTo, "Image.jpg");
    ASSERT_EQ(GetParam().copy(&source, &second, false), noErr);

    EXPECT_EQ(utf8(first.name), "Image copy.jpg");
    EXPECT_EQ(utf8(second.name), "Image copy 1.jpg");
    EXPECT_EQ(readFileText(fTo / "Image.jpg"), "old");
    EXPECT_EQ(readFileText(fTo / "Image copy.jpg"), "new");
    EXPECT_EQ(readFileText(fTo / "Image copy 1.jpg"), "new");
}

TEST_P(FileCopyByRoutine, WithoutReplaceACopyOntoItselfGoesBesideIt) {
    writeFile(fFrom / "a.jpg", "data");
    const FSSpec source = existingSpec(fFrom / "a.jpg");
    // Source and destination name the same file, so the taken name here is the source's own.
    FSSpec destination = source;

    ASSERT_EQ(GetParam().copy(&source, &destination, false), noErr);

    EXPECT_EQ(utf8(destination.name), "a copy.jpg");
    EXPECT_EQ(readFileText(fFrom / "a copy.jpg"), "data");
    EXPECT_EQ(readFileText(fFrom / "a.jpg"), "data");
}

// The old file has 5000 bytes and a side file, the source 2000 bytes and none. Writing over it
// without shortening it would leave 3000 old bytes at the end, and copying only the parts the
// source has would leave the old type and fork attached to the new data.
TEST_P(FileCopyByRoutine, ReplacingALongerFileLeavesExactlyTheSource) {
    const std::string data = patternText(2000);
    writeFile(fFrom / "a.jpg", data);
    writeFile(fTo / "a.jpg", patternText(5000, 99));
    dress(fTo / "a.jpg", "TEXT", "ttxt", patternBytes(50));
    const FSSpec source = existingSpec(fFrom / "a.jpg");
    FSSpec destination = existingSpec(fTo / "a.jpg");

    ASSERT_EQ(GetParam().copy(&source, &destination, true), noErr);

    EXPECT_EQ(readFileText(fTo / "a.jpg"), data);
    EXPECT_EQ(entriesOf(fTo), std::set<std::string>{"a.jpg"}) << "the source has no side file, so neither has the copy";
}

// Making room for the copy by removing the destination would destroy the source here. The routine
// must notice this first, show a message and still return noErr, so a caller cannot tell this case
// by the result.
TEST_P(FileCopyByRoutine, ReplacingOntoItselfCopiesNothing) {
    writeFile(fFrom / "a.jpg", "data");
    const FSSpec source = existingSpec(fFrom / "a.jpg");
    FSSpec destination = source;

    EXPECT_EQ(GetParam().copy(&source, &destination, true), noErr);

    EXPECT_TRUE(shown("Source directory is the same as destination directory"));
    EXPECT_EQ(readFileText(fFrom / "a.jpg"), "data");
    EXPECT_EQ(entriesOf(fFrom), std::set<std::string>{"a.jpg"});
}

// A case-insensitive volume (a memory card) shows the source under a name that differs in case
// only; a hard link is the same file under another name on any volume.
TEST_P(FileCopyByRoutine, ReplacingTheSourceUnderAnotherSpellingNeverDeletesIt) {
    writeFile(fFrom / "IMG.jpg", "picture");
    // Both names now lead to one inode, so comparing names finds two files where there is one;
    // only the identity of the file gives the right answer.
    ASSERT_EQ(link((fFrom / "IMG.jpg").c_str(), (fFrom / "img.jpg").c_str()), 0);
    const FSSpec source = existingSpec(fFrom / "IMG.jpg");
    FSSpec destination = existingSpec(fFrom / "img.jpg");

    EXPECT_EQ(GetParam().copy(&source, &destination, true), noErr);

    EXPECT_TRUE(shown("Source directory is the same as destination directory"));
    EXPECT_EQ(readFileText(fFrom / "IMG.jpg"), "picture");
    struct stat st;
    ASSERT_EQ(stat((fFrom / "IMG.jpg").c_str(), &st), 0);
    // The content alone could still match if one name had been removed and written again as a
    // separate file. The count would then have dropped to 1.
    EXPECT_EQ(st.st_nlink, 2u) << "both names still name the one file";
}

// The counterpart of the hard link case: two separate files whose names a comparison without
// regard to case would call equal, and so wrongly skip the copy. It needs a temporary folder on a
// case-sensitive volume, as elsewhere the second write would land in the first file.
TEST_P(FileCopyByRoutine, ADifferentFileDifferingOnlyInCaseIsReplacedAndTheSourceKept) {
    writeFile(fFrom / "IMG.jpg", "new");
    writeFile(fFrom / "img.jpg", "old");
    const FSSpec source = existingSpec(fFrom / "IMG.jpg");
    FSSpec destination = existingSpec(fFrom / "img.jpg");

    ASSERT_EQ(GetParam().copy(&source, &destination, true), noErr);

    EXPECT_EQ(readFileText(fFrom / "img.jpg"), "new");
    EXPECT_EQ(readFileText(fFrom / "IMG.jpg"), "new");
}

TEST_P(FileCopyByRoutine, AnUnreadableSourceFailsAndCreatesNothing) {
    const FSSpec source = itemSpec(fFrom, "missing.jpg");
    FSSpec destination = itemSpec(fTo, "missing.jpg");

    EXPECT_NE(GetParam().copy(&source, &destination, false), noErr);

    EXPECT_TRUE(shown(entryText(kCopyMessages, 10)));
    EXPECT_TRUE(entriesOf(fTo).empty());
}

TEST_P(FileCopyByRoutine, AMissingDestinationFolderFails) {
    writeFile(fFrom / "a.jpg", "data");
    const FSSpec source = existingSpec(fFrom / "a.jpg");
    FSSpec destination = itemSpec(fTo, "a.jpg");
    // Only the folder id is spoiled; the volume and the name stay valid, so the failure comes from
    // the folder lookup.
    destination.parID = kUnknownFolderID;

    EXPECT_NE(GetParam().copy(&source, &destination, false), noErr);
    EXPECT_TRUE(shown(entryText(kCopyMessages, 14)));
}

TEST_P(FileCopyByRoutine, ALongNameTravelsWhole) {
    // 70 letters and ".jpg" make 74 characters, more than the 63 that a Str63 holds. The
    // specification can carry only a shortened form, and the copy has to find the full name again
    // from the source.
    const std::string longName = std::string(70, 'L') + ".jpg";
    writeFile(fFrom / longName, "data");
    const FSSpec source = existingSpec(fFrom / longName);
    ASSERT_TRUE(inodeOfShortenedName(source.name.text())) << "the file specification carries the shortened form";
    FSSpec destination = source;
    // The shortened name stays as it was in the source, and only the folder changes. "x" need not
    // exist, because just the folder id is taken from its specification.
    destination.parID = itemSpec(fTo, "x").parID;

    ASSERT_EQ(GetParam().copy(&source, &destination, false), noErr);

    EXPECT_EQ(readFileText(fTo / longName), "data");
    // The specification handed back must lead to the new file in fTo, from which the full name can
    // be read again.
    EXPECT_EQ(GetFullFileName(&destination).toUtf8(), longName);
}

INSTANTIATE_TEST_SUITE_P(Routines, FileCopyByRoutine, testing::Values(kChunked, kWhole), table_rows::rowName);

// --- Copies that stop half-way leave nothing under the final name ---

// Truncates the source at the second progress call of a copy, so that a read comes back short.
class CShrinkingSource : public TMyProgressIndicator {
public:
    explicit CShrinkingSource(std::filesystem::path source) : fSource(std::move(source)) {}
    bool Continue(long delta) override {
        // Testing for exactly 2 makes the cut happen once, after the first progress call has let
        // the copy get under way.
        if (++fCalls == 2)
            std::filesystem::resize_file(fSource, 1000);
        // The base class still decides whether to go on. No stop is requested on this object, so
        // the copy has to fail by its short read and not as a cancelled run.
        return TMyProgressIndicator::Continue(delta);
    }

private:
    std::filesystem::path fSource;
    int fCalls = 0;
};

// The ways to break a copy; copyInterrupted turns each into a size limit or an installed progress
// indicator.
enum class Interruption { writeFails, sourceShrinks, operatorStops };

struct InterruptionCase {
    const char* name;
    Interruption interruption;
    // With 0 the test demands that no message is shown at all: an operator who stops a copy is not
    // told of an error, though the routine still returns one.
    short chunkedEntry; // the list-4105 entry shown; 0 for none
    short wholeEntry;
};

class InterruptedCopies : public FileCopyTest, public testing::WithParamInterface<InterruptionCase> {
protected:
    // Runs one copy of a three-buffer source under the interruption of the case.
    OSErr copyInterrupted(const CopyRoutine& routine, const std::string& destinationName, bool replace) {
        // Written before any limit applies, and three buffers long so that the interruption falls
        // inside the copy and not after it.
        writeFile(fFrom / "big.jpg", patternText(3 * size_t(kCopyBufferSize)));
        dress(fFrom / "big.jpg", "JPEG", "KUVz", patternBytes(100));
        const FSSpec source = existingSpec(fFrom / "big.jpg");
        FSSpec destination = itemSpec(fTo, destinationName);
        CShrinkingSource shrinking(fFrom / "big.jpg");
        shrinking.Start(1, 0);
        TMyProgressIndicator stopping;
        stopping.Start(1, 0);
        // Requested after Start and with no Stop following, so the request belongs to a run that
        // is still going on and counts.
        stopping.RequestStop();
        switch (GetParam().interruption) {
        case Interruption::writeFails: {
            // One and a half buffers: the first buffer fits and the second crosses the limit, so a
            // partly written file exists when the failure comes. The limit covers the whole
            // process and is lifted on return.
            ScopedFileSizeLimit limit(kCopyBufferSize + kCopyBufferSize / 2);
            return routine.copy(&source, &destination, replace);
        }
        case Interruption::sourceShrinks:
            gProgressIndicator = &shrinking;
            break;
        case Interruption::operatorStops:
            gProgressIndicator = &stopping;
            break;
        }
        const OSErr err = routine.copy(&source, &destination, replace);
        // Both indicators are locals of this function, so the global must not keep pointing at one
        // of them after the return.
        gProgressIndicator = nullptr;
        return err;
    }
};

TEST_P(InterruptedCopies, LeaveNoFileUnderTheFinalName) {
    for (const CopyRoutine& routine : {kChunked, kWhole}) {
        SCOPED_TRACE(routine.name);
        // Both routines run within one test and share one fixture, so the folder and the recorded
        // messages are cleared before each; otherwise the second could pass or fail on what the
        // first left.
        std::filesystem::remove_all(fTo);
        fTo = makeFolder("to");
        THeadlessAlerts::shared().clearShown();

        EXPECT_NE(copyInterrupted(routine, "big.jpg", false), noErr);

        EXPECT_TRUE(entriesOf(fTo).empty()) << "nothing under the final name, and no temporary file";
        // The routine is told apart by its function pointer, so the expected entry follows the
        // table even if the order of the loop changes.
        const short entry = routine.copy == doCopyTheFile ? GetParam().chunkedEntry : GetParam().wholeEntry;
        if (entry)
            EXPECT_TRUE(shown(entryText(kCopyMessages, entry))) << "entry " << entry;
        else
            EXPECT_TRUE(fMessages.texts().empty());
    }
}

// The old file has to keep its data, its fork and its side file, so a replacing copy may touch the
// final name only once the new content is complete. Only kChunked is run here; the test says
// nothing about kWhole.
TEST_P(InterruptedCopies, LeaveAReplacedFileAsItWas) {
    writeFile(fTo / "old.jpg", "old content");
    dress(fTo / "old.jpg", "TEXT", "ttxt", patternBytes(40));

    EXPECT_NE(copyInterrupted(kChunked, "old.jpg", true), noErr);

    EXPECT_EQ(readFileText(fTo / "old.jpg"), "old content");
    EXPECT_EQ(readResourceFork(fTo / "old.jpg"), patternBytes(40));
    EXPECT_EQ(entriesOf(fTo), (std::set<std::string>{"old.jpg", "._old.jpg"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, InterruptedCopies,
                         testing::Values(InterruptionCase{"writeFails", Interruption::writeFails, 16, 16},
                                         InterruptionCase{"sourceShrinks", Interruption::sourceShrinks, 13, 13},
                                         InterruptionCase{"operatorStops", Interruption::operatorStops, 0, 0}),
                         table_rows::rowName);

// The request was made during a run that Stop has since ended. The indicator is still installed,
// yet the copy has to run to its end, unlike the operatorStops case, where the run is still open.
TEST_F(FileCopyTest, AStopAskedForInAnEndedRunCancelsNothing) {
    writeFile(fFrom / "a.jpg", patternText(2 * size_t(kCopyBufferSize)));
    const FSSpec source = existingSpec(fFrom / "a.jpg");
    FSSpec destination = itemSpec(fTo, "a.jpg");
    TMyProgressIndicator indicator;
    indicator.Start(3, 0);
    indicator.RequestStop();
    indicator.Stop();
    gProgressIndicator = &indicator;

    EXPECT_EQ(doCopyTheFileInChunks(&source, &destination, false), 0);

    EXPECT_EQ(readFileText(fTo / "a.jpg"), readFileText(fFrom / "a.jpg"));
}

// --- Destination names ---

struct UniqueNameCase {
    const char* name;
    bool taken;
    bool replace;
    // May change the name in the specification but must not touch the disk; the flag is the same
    // replace flag as for a copy.
    OSErr (*prepare)(FSSpec*, bool);
    const char* expected;
};

class UniqueDestinations : public FileCopyTest, public testing::WithParamInterface<UniqueNameCase> {};

TEST_P(UniqueDestinations, NameTheCopyAndCreateNothing) {
    if (GetParam().taken)
        writeFile(fTo / "Photo.tif", "x");
    FSSpec destination = itemSpec(fTo, "Photo.tif");
    // Taken after the optional "Photo.tif" is written, so the later comparison shows only what the
    // routine under test did.
    const auto before = entriesOf(fTo);

    ASSERT_EQ(GetParam().prepare(&destination, GetParam().replace), noErr);

    EXPECT_EQ(utf8(destination.name), GetParam().expected);
    EXPECT_EQ(entriesOf(fTo), before);
}

// Both routines are expected to give the same name for a taken "Photo.tif". With replace set the
// taken name stays, since the copy is meant to go over that file.
INSTANTIATE_TEST_SUITE_P(
    Cases, UniqueDestinations,
    testing::Values(UniqueNameCase{"freeNameStays", false, false, CreateUniqueFSSpec, "Photo.tif"},
                    UniqueNameCase{"takenNameGetsLongCopyName", true, false, CreateUniqueFSSpec, "Photo copy.tif"},
                    UniqueNameCase{"takenNameGetsShortCopyName", true, false, CreateUniqueFSSpecNew, "Photo copy.tif"},
                    UniqueNameCase{"replaceKeepsTakenName", true, true, CreateUniqueFSSpec, "Photo.tif"},
                    UniqueNameCase{"replaceKeepsTakenNameNew", true, true, CreateUniqueFSSpecNew, "Photo.tif"}),
    table_rows::rowName);

} // namespace
