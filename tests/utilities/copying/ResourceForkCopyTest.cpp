/*
 * Checks copying a resource fork alone, and both forks together, from one existing file into
 * another. The destination keeps its own identity: its type stays, and with both forks its
 * permissions too. The two operations differ in how they leave file objects: after
 * myNewCopyResourceFork both are closed, while after myNewCopyDataAndResourceFork the destination
 * is open, even when the copy failed. An empty source fork is a special case in both, as it leaves
 * the destination's fork alone.
 */
#include "utilities/copying/ResourceForkCopy.h"

#include "platform/toolbox/TableRows.h"
#include "utilities/copying/FileCopy.h"
#include "utilities/copying/FileCopyFixture.h"
#include "utilities/files/FileObject.h"

#include <gtest/gtest.h>

namespace {

using table_rows::PrintTo;

class ResourceForkCopyTest : public FileCopyFixture {
protected:
    void SetUp() override {
        FileCopyFixture::SetUp();
        fFolder = makeFolder("prefs");
    }
    // A file with data, its own type and creator, and a resource fork (none when empty).
    std::filesystem::path makeFile(const std::string& name, const std::string& data,
                                   const std::vector<unsigned char>& fork, const char* type = "pref") {
        writeFile(fFolder / name, data);
        // dress writes no fork when the vector is empty, but the type and creator are still set.
        dress(fFolder / name, type, "KUVz", fork);
        return fFolder / name;
    }
    std::filesystem::path fFolder;
};

// Fork lengths in bytes; 0 makes a file without a resource fork.
struct ForkCase {
    const char* name;
    size_t sourceFork;
    size_t destinationFork;
};

class ResourceForkCopies : public ResourceForkCopyTest, public testing::WithParamInterface<ForkCase> {};

TEST_P(ResourceForkCopies, MakeTheDestinationForkExactlyTheSources) {
    const auto source = makeFile("new", "data", patternBytes(GetParam().sourceFork, 1), "pref");
    // Seed 2 against seed 1 makes the two forks differ at every index, so any old byte left over
    // shows. "PREF" against "pref" shows in the same way whether the type was copied along.
    const auto destination = makeFile("current", "kept", patternBytes(GetParam().destinationFork, 2), "PREF");

    EXPECT_EQ(myNewCopyResourceFork(existingSpec(source), existingSpec(destination)), noErr);

    EXPECT_EQ(readResourceFork(destination), patternBytes(GetParam().sourceFork, 1));
    EXPECT_EQ(readFileText(destination), "kept") << "the data fork is not touched";
    EXPECT_EQ(finderInfoOf(destination).type, fourCC("PREF")) << "the destination keeps its own type";
    EXPECT_EQ(readResourceFork(source), patternBytes(GetParam().sourceFork, 1));
}

// Counted in blocks of 4096 bytes, 10000 is two blocks and 1808 bytes, and 300000 is 73 blocks and
// 992 bytes. Writing 2000 over 9000 would leave 7000 old bytes if the fork were not shortened, and
// 4096 ends exactly on a block.
INSTANTIATE_TEST_SUITE_P(Cases, ResourceForkCopies,
                         testing::Values(ForkCase{"tenThousandBytes", 10000, 0}, ForkCase{"largeFork", 300000, 100},
                                         ForkCase{"overALongerFork", 2000, 9000}, ForkCase{"oneBlockExactly", 4096, 0}),
                         table_rows::rowName);

// The exception to an exact copy: the result is noErr, yet the forks differ afterwards. A caller
// cannot use this routine to remove a fork.
TEST_F(ResourceForkCopyTest, AnEmptySourceForkLeavesTheDestinationsForkAsItWas) {
    const auto source = makeFile("new", "data", {});
    const auto destination = makeFile("current", "kept", patternBytes(700));

    EXPECT_EQ(myNewCopyResourceFork(existingSpec(source), existingSpec(destination)), noErr);

    EXPECT_EQ(readResourceFork(destination), patternBytes(700));
}

TEST_F(ResourceForkCopyTest, FileObjectsEndClosed) {
    const auto source = makeFile("new", "data", patternBytes(50));
    const auto destination = makeFile("current", "kept", {});
    CFileObject from(existingSpec(source)), to(existingSpec(destination));
    // Both are opened beforehand, so the copy has to cope with open objects and the closed state
    // afterwards is its own doing.
    ASSERT_EQ(from.OpenFile(), noErr);
    ASSERT_EQ(to.OpenFile(), noErr);

    EXPECT_EQ(myNewCopyResourceFork(&from, &to), noErr);

    EXPECT_FALSE(from.IsOpen());
    EXPECT_FALSE(to.IsOpen());
    EXPECT_EQ(readResourceFork(destination), patternBytes(50));
}

// --- Both forks ---

TEST_F(ResourceForkCopyTest, BothForksReplaceALongerDestinationExactly) {
    const auto source = makeFile("new", patternText(2000, 1), patternBytes(3000, 1), "pref");
    const auto destination = makeFile("current", patternText(5000, 2), patternBytes(9000, 2), "PREF");
    // Owner may read and write, group may read. A mode set explicitly shows whether the
    // destination's permissions survive the replacement of its content.
    chmod(destination.c_str(), 0640);
    // Neither object is opened here; the routine has to open them itself.
    CFileObject from(existingSpec(source)), to(existingSpec(destination));

    ASSERT_EQ(myNewCopyDataAndResourceFork(&from, &to), noErr);

    EXPECT_EQ(readFileText(destination), patternText(2000, 1)) << "no bytes of the old content remain";
    EXPECT_EQ(readResourceFork(destination), patternBytes(3000, 1));
    EXPECT_EQ(finderInfoOf(destination).type, fourCC("PREF"));
    EXPECT_EQ(std::filesystem::status(destination).permissions(), std::filesystem::perms::owner_read |
                                                                      std::filesystem::perms::owner_write |
                                                                      std::filesystem::perms::group_read);
    // An assertion, as asking for the length below makes sense only on an open object.
    ASSERT_TRUE(to.IsOpen()) << "the destination is open again";
    long length = 0;
    EXPECT_EQ(to.GetDataLength(length), noErr);
    // The open object has to see the new data: 2000 bytes, not the 5000 of the old content.
    EXPECT_EQ(length, 2000);
    EXPECT_EQ(entriesOf(fFolder), (std::set<std::string>{"new", "._new", "current", "._current"}));
}

// The data is replaced while the old fork stays, so afterwards the file holds the data of one and
// the fork of the other.
TEST_F(ResourceForkCopyTest, AnEmptySourceForkKeepsTheDestinationsForkWithBothForks) {
    const auto source = makeFile("new", "fresh", {});
    const auto destination = makeFile("current", "stale", patternBytes(700));
    CFileObject from(existingSpec(source)), to(existingSpec(destination));

    ASSERT_EQ(myNewCopyDataAndResourceFork(&from, &to), noErr);

    EXPECT_EQ(readFileText(destination), "fresh");
    EXPECT_EQ(readResourceFork(destination), patternBytes(700));
}

// Tries a missing file on either side. A missing source must leave the destination as it was, and
// a missing destination must not be created by the attempt.
TEST_F(ResourceForkCopyTest, AFileThatCannotBeOpenedCopiesNothing) {
    const auto destination = makeFile("current", "kept", patternBytes(10));
    CFileObject missing(itemSpec(fFolder, "missing")), to(existingSpec(destination));

    EXPECT_EQ(myNewCopyDataAndResourceFork(&missing, &to), fnfErr);
    // The intact file now serves as the source, so the only fault left is the missing destination.
    CFileObject from(existingSpec(destination)), gone(itemSpec(fFolder, "gone"));
    EXPECT_EQ(myNewCopyDataAndResourceFork(&from, &gone), fnfErr);

    EXPECT_EQ(readFileText(destination), "kept");
    EXPECT_EQ(readResourceFork(destination), patternBytes(10));
    EXPECT_FALSE(exists(fFolder / "gone"));
}

// Truncates the source at the second progress call, so that the data copy reads short.
class CShrinkingSource : public TMyProgressIndicator {
public:
    // The unnamed namespace keeps this class apart from the one of the same name in
    // FileCopyTest.cpp, which cuts its file to 1000 bytes.
    explicit CShrinkingSource(std::filesystem::path source) : fSource(std::move(source)) {}
    bool Continue(long delta) override {
        if (++fCalls == 2)
            std::filesystem::resize_file(fSource, 100);
        // Passes the base's answer on, so the run is not cancelled and the error has to come from
        // the short read.
        return TMyProgressIndicator::Continue(delta);
    }

private:
    std::filesystem::path fSource;
    int fCalls = 0;
};

TEST_F(ResourceForkCopyTest, AShortReadLeavesTheDestinationAsItWas) {
    // Three buffers, so that a second progress call comes while there is still data to read.
    const auto source = makeFile("new", patternText(3 * size_t(kCopyBufferSize), 1), patternBytes(100));
    const auto destination = makeFile("current", "kept", patternBytes(10));
    CFileObject from(existingSpec(source)), to(existingSpec(destination));
    CShrinkingSource shrinking(source);
    shrinking.Start(1, 0);
    gProgressIndicator = &shrinking;

    EXPECT_NE(myNewCopyDataAndResourceFork(&from, &to), noErr);

    // Reset before the checks, since `shrinking` is a local and the global must not outlast it.
    gProgressIndicator = nullptr;
    EXPECT_EQ(readFileText(destination), "kept");
    EXPECT_EQ(readResourceFork(destination), patternBytes(10));
    // Also shows that no temporary file stays behind in the folder.
    EXPECT_EQ(entriesOf(fFolder), (std::set<std::string>{"new", "._new", "current", "._current"}));
    // The caller finds the destination open after a failure just as after a success, and has to
    // close it in both cases.
    EXPECT_TRUE(to.IsOpen());
}

} // namespace
