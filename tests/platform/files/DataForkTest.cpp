/*
 * Checks reading, writing, positioning and sharing of a file's data fork through numbered open
 * paths. Each test starts with a ten-byte file and opens it through the fixture, which remembers
 * the reference numbers and closes whatever is left at the end. Counts go in and out through the
 * same variable, and the mark moves on with each read and write, so the order of calls within a
 * test matters.
 */
#include "platform/files/DataFork.h"

#include "FilesFixture.h"
#include "platform/files/FileSpecs.h"
#include "platform/toolbox/ResultCodes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class DataForkTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        writeFile(volumeRoot() / "data", "0123456789");
        ASSERT_EQ(myMakeFSSpecFromPath(volumeRoot() / "data", &fSpec), noErr);
    }
    void TearDown() override {
        for (SInt16 refNum : fOpened)
            EXPECT_EQ(FSClose(refNum), noErr);
        FilesTest::TearDown();
    }
    // A refused open must leave the number at 0, and only a nonzero number is remembered for
    // closing. Tests for refusals pass the expected error and compare the result with 0.
    SInt16 open(SInt8 permission, OSErr expected = noErr) {
        SInt16 refNum = 0;
        EXPECT_EQ(FSpOpenDF(&fSpec, permission, &refNum), expected);
        if (refNum)
            fOpened.push_back(refNum);
        return refNum;
    }
    // The number is also struck off the list, as TearDown would otherwise close it a second time
    // and get rfNumErr.
    void close(SInt16 refNum) {
        EXPECT_EQ(FSClose(refNum), noErr);
        std::erase(fOpened, refNum);
    }
    FSSpec fSpec;
    std::vector<SInt16> fOpened;
};

TEST_F(DataForkTest, ReadsInPiecesAndAShortReadGivesEofWithTheCount) {
    const SInt16 refNum = open(fsRdPerm);
    char buffer[16] = {};
    long count = 4;
    ASSERT_EQ(FSRead(refNum, &count, buffer), noErr);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    // The mark is at 4 of 10, so six bytes are left. They are delivered along with eofErr, and
    // count drops from 10 to 6.
    count = 10;
    EXPECT_EQ(FSRead(refNum, &count, buffer), eofErr);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(std::string(buffer, 6), "456789");
    count = 1;
    EXPECT_EQ(FSRead(refNum, &count, buffer), eofErr);
    EXPECT_EQ(count, 0);
}

TEST_F(DataForkTest, PositionsFromStartEndAndMark) {
    const SInt16 refNum = open(fsRdPerm);
    long position = -1;
    // Ten bytes less 3 puts the mark at 7, and 2 back from there at 5.
    ASSERT_EQ(SetFPos(refNum, fsFromLEOF, -3), noErr);
    ASSERT_EQ(GetFPos(refNum, &position), noErr);
    EXPECT_EQ(position, 7);
    ASSERT_EQ(SetFPos(refNum, fsFromMark, -2), noErr);
    ASSERT_EQ(GetFPos(refNum, &position), noErr);
    EXPECT_EQ(position, 5);
    // fsAtMark means stay where you are, so the offset of 999 is ignored.
    ASSERT_EQ(SetFPos(refNum, fsAtMark, 999), noErr);
    ASSERT_EQ(GetFPos(refNum, &position), noErr);
    EXPECT_EQ(position, 5);
    EXPECT_EQ(SetFPos(refNum, fsFromStart, -1), posErr);
    ASSERT_EQ(GetFPos(refNum, &position), noErr);
    EXPECT_EQ(position, 5) << "a position before the start leaves the mark";
    EXPECT_EQ(SetFPos(refNum, fsFromStart, 20), eofErr);
    ASSERT_EQ(GetFPos(refNum, &position), noErr);
    EXPECT_EQ(position, 10) << "a position past the end puts the mark at the end";
    EXPECT_EQ(SetFPos(refNum, 7, 0), paramErr);
}

TEST_F(DataForkTest, WritesExtendTheFileAndSetEOFCutsIt) {
    const SInt16 refNum = open(fsRdWrPerm);
    // Writing starts at the end, so three bytes make the length 13. Cutting to 5 then pulls the
    // mark back from 13.
    ASSERT_EQ(SetFPos(refNum, fsFromLEOF, 0), noErr);
    long count = 3;
    ASSERT_EQ(FSWrite(refNum, &count, "abc"), noErr);
    EXPECT_EQ(count, 3);
    long length = 0;
    ASSERT_EQ(GetEOF(refNum, &length), noErr);
    EXPECT_EQ(length, 13);
    ASSERT_EQ(SetEOF(refNum, 5), noErr);
    long position = 0;
    ASSERT_EQ(GetFPos(refNum, &position), noErr);
    EXPECT_EQ(position, 5) << "the mark follows the end back";
    close(refNum);
    EXPECT_EQ(readFileText(volumeRoot() / "data"), "01234");
}

TEST_F(DataForkTest, AReadOnlyPathRefusesWrites) {
    const SInt16 refNum = open(fsRdPerm);
    long count = 1;
    EXPECT_EQ(FSWrite(refNum, &count, "x"), wrPermErr);
    // The count is set to what was written, here nothing, even when the call fails.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(SetEOF(refNum, 0), wrPermErr);
}

TEST_F(DataForkTest, ASecondWriterIsRefusedUnlessBothShare) {
    const SInt16 writer = open(fsRdWrPerm);
    EXPECT_EQ(open(fsWrPerm, opWrErr), 0);
    EXPECT_NE(open(fsRdPerm), 0) << "readers are always let in";
    const SInt16 current = open(fsCurPerm);
    long count = 1;
    EXPECT_EQ(FSWrite(current, &count, "x"), wrPermErr) << "the current permission settles for reading";
    close(writer);
    // The readers opened above are still open and do not stand in the way. A shared writer admits
    // further shared writers, but not one that wants the file to itself.
    const SInt16 shared = open(fsRdWrShPerm);
    EXPECT_NE(open(fsRdWrShPerm), 0);
    EXPECT_EQ(open(fsRdWrPerm, opWrErr), 0);
    close(shared);
}

TEST_F(DataForkTest, UnknownReferenceNumbersAndMissingFilesAreRefused) {
    long count = 1;
    char byte;
    EXPECT_EQ(FSRead(0, &count, &byte), rfNumErr);
    EXPECT_EQ(FSClose(12345), rfNumErr);
    const SInt16 refNum = open(fsRdPerm);
    close(refNum);
    EXPECT_EQ(FSClose(refNum), rfNumErr);

    FSSpec missing = fSpec;
    missing.name.assign("missing");
    // Starts at 7 to prove that a failed open sets the number to 0.
    SInt16 none = 7;
    EXPECT_EQ(FSpOpenDF(&missing, fsRdPerm, &none), fnfErr);
    EXPECT_EQ(none, 0);
    FSSpec folder;
    ASSERT_EQ(myMakeFSSpecFromPath(fRoot, &folder), noErr);
    EXPECT_EQ(FSpOpenDF(&folder, fsRdPerm, &none), notAFileErr);
}

TEST_F(DataForkTest, ReferenceNumbersAreNotReusedAtOnce) {
    const SInt16 first = open(fsRdPerm);
    close(first);
    const SInt16 second = open(fsRdPerm);
    // If a number came back at once, a caller still holding the closed one would reach another
    // file with it.
    EXPECT_NE(first, second);
}

} // namespace
