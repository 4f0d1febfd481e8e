/*
 * Drives a CFileObject through opening, writing, measuring, cutting, seeking, reading and closing,
 * and compares the outcome with real files on the fixture's disk. Constructing the object opens
 * nothing, so OpenFile has to come before the data calls, which otherwise answer rfNumErr. Byte
 * counts travel by reference: the caller passes the number wanted and gets back the number moved.
 * The last test swaps the shared gFileObjectFactory, which decides what makeFileObject builds.
 */
#include "utilities/files/FileObject.h"

#include "platform/toolbox/ResultCodes.h"
#include "utilities/files/FolderTreeFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using FileObjectTest = FolderTreeTest;

TEST_F(FileObjectTest, TheDefaultsAreTheProgramsTextFile) {
    const CFileObject file(specIn("Orders", "a.info"));
    EXPECT_EQ(file.GetFileType(), fourCC("TEXT"));
    EXPECT_EQ(file.GetFileCreator(), fourCC("KUVz"));
    EXPECT_EQ(file.GetDataPermission(), fsRdWrPerm);
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(FileObjectTest, WritesAndReadsTheDataFork) {
    writeFile("Orders/a.info");
    CFileObject file(specIn("Orders", "a.info"));
    ASSERT_EQ(file.OpenFile(), noErr);
    // Opening a file that is already open is accepted and answers noErr.
    EXPECT_EQ(file.OpenFile(), noErr);
    long count = 11;
    ASSERT_EQ(file.WriteData("hello world", count), noErr);
    EXPECT_EQ(count, 11);
    long length = 0;
    ASSERT_EQ(file.GetDataLength(length), noErr);
    EXPECT_EQ(length, 11);
    ASSERT_EQ(file.SetDataLength(5), noErr);
    ASSERT_EQ(file.SetDataMark(1), noErr);
    char buffer[16] = {};
    // Asks for 16 bytes when 4 are left: the file was cut to 5 bytes and the mark set to 1, so
    // bytes 1 to 4 remain. The read reports eofErr but still delivers them and sets count to 4.
    count = sizeof buffer;
    EXPECT_EQ(file.ReadData(buffer, count), eofErr);
    EXPECT_EQ(std::string(buffer, size_t(count)), "ello");
    EXPECT_EQ(file.CloseFile(), noErr);
    EXPECT_EQ(readFileText(disk() / "Orders/a.info"), "hello");
}

TEST_F(FileObjectTest, AClosedFileRefusesDataCalls) {
    writeFile("Orders/a.info", "abc");
    CFileObject file(specIn("Orders", "a.info"));
    char buffer[4];
    long count = 3;
    EXPECT_EQ(file.ReadData(buffer, count), rfNumErr);
    EXPECT_EQ(count, 0);
    // The failed read has set count to 0, so it is filled again before the write.
    count = 3;
    EXPECT_EQ(file.WriteData("xyz", count), rfNumErr);
    long length = 0;
    EXPECT_EQ(file.GetDataLength(length), rfNumErr);
    EXPECT_EQ(file.SetDataLength(0), rfNumErr);
    EXPECT_EQ(file.SetDataMark(0), rfNumErr);
    // Closing a file that was never opened is no error.
    EXPECT_EQ(file.CloseFile(), noErr);
    EXPECT_EQ(readFileText(disk() / "Orders/a.info"), "abc");
}

TEST_F(FileObjectTest, AMissingFileCannotBeOpened) {
    CFileObject file(specIn("Orders", "gone.info"));
    EXPECT_EQ(file.OpenFile(), fnfErr);
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(FileObjectTest, AReadOnlyObjectCannotWrite) {
    writeFile("Orders/a.info", "abc");
    CFileObject file(specIn("Orders", "a.info"), fourCC("TEXT"), fourCC("KUVz"), fsRdPerm);
    ASSERT_EQ(file.OpenFile(), noErr);
    long count = 3;
    // A read-only object opens normally; the refusal comes only with the write.
    EXPECT_EQ(file.WriteData("xyz", count), wrPermErr);
}

TEST_F(FileObjectTest, TheFactoryIsReplacedAndRestored) {
    const FSSpec spec = specIn("Orders", "a.info");
    const FileObjectFactory previous =
        gFileObjectFactory.install([](const FSSpec& s) { return std::make_unique<CFileObject>(s, fourCC("JPEG")); });
    EXPECT_EQ(makeFileObject(spec)->GetFileType(), fourCC("JPEG"));
    // Installing nullptr brings back the default maker, hence TEXT again below.
    gFileObjectFactory.install(nullptr);
    EXPECT_EQ(makeFileObject(spec)->GetFileType(), fourCC("TEXT"));
    gFileObjectFactory.install(previous);
}

} // namespace
