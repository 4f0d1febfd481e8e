/*
 * Follows resource files from opening or creating them, through writing back, to closing, with
 * fStorage standing in for the disk. A test stores a file, opens it, and uses the number it gets
 * for later calls. Opening makes a file current, and lookups start there and may go on to files
 * opened earlier. Changes stay in memory until UpdateResFile, which keeps the file open, or
 * CloseResFile, which takes it out of the chain. Setting readError or writeError makes the storage
 * fail on demand, which shows what survives a failure.
 */
#include "platform/resources/ResourceFile.h"

#include "ResourceFileTestSupport.h"
#include "platform/toolbox/TableRows.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace resource_test;
using table_rows::PrintTo;

// --- Opening ---

struct OpenFailureCase {
    const char* name;
    std::function<void(CTestStorage&)> prepare;
    OSErr expected;
};

class OpenFailures : public ResourceFileTest, public testing::WithParamInterface<OpenFailureCase> {};

// A failed open returns -1 and must not disturb the current file. Nothing was open before, so
// CurResFile stays 0.
TEST_P(OpenFailures, GiveMinusOneAndTheirCode) {
    GetParam().prepare(fStorage);
    EXPECT_EQ(FSpOpenResFile("/prefs", kReadWritePermission), -1);
    EXPECT_EQ(ResError(), GetParam().expected);
    EXPECT_EQ(CurResFile(), 0);
}

// A file without a resource fork gives the same code as no file at all, while a fork whose bytes
// make no valid map gives mapReadErr. The last row stores a valid fork, so that the storage error
// is the only possible cause of its failure.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenFailures,
    testing::Values(OpenFailureCase{"missingFile", [](CTestStorage&) {}, resFNotFound},
                    OpenFailureCase{"fileWithoutResourceFork",
                                    [](CTestStorage& s) {
                                        s.files.put("/prefs", {fourCC("KUVz"), fourCC("JPEG"), {}});
                                    },
                                    resFNotFound},
                    OpenFailureCase{"forkThatIsNoResourceFork",
                                    [](CTestStorage& s) {
                                        s.files.put("/prefs", {0, 0, Bytes(300, 0xFF)});
                                    },
                                    mapReadErr},
                    OpenFailureCase{"storageFails",
                                    [](CTestStorage& s) {
                                        s.files.put("/prefs", {0, 0, vorn::emptyResourceForkBytes()});
                                        s.readError = ioErr;
                                    },
                                    ioErr}),
    table_rows::rowName);

// --- A stored resource read past the chain ---

struct StoredReadCase {
    const char* name;
    std::function<void(CTestStorage&)> prepare;
    OSErr expected;
    // Compared only when noErr is expected; the failure rows leave it empty.
    Bytes bytes;
};

class StoredReads : public ResourceFileTest, public testing::WithParamInterface<StoredReadCase> {};

TEST_P(StoredReads, AnswerTheStoredBytesOrWhyNot) {
    GetParam().prepare(fStorage);
    // The 9 is a marker: a failed read must leave the caller's buffer as it was, so finding
    // anything else, even an empty buffer, fails the test.
    Bytes read{9};
    EXPECT_EQ(vorn::readStoredResource("/image", kPref, 5002, read), GetParam().expected);
    EXPECT_EQ(read, GetParam().expected == noErr ? GetParam().bytes : Bytes{9}) << "untouched unless read";
    EXPECT_EQ(CurResFile(), 0) << "nothing is opened";
}

// In "otherResourcesOnly" the fork is valid but holds id 5001 where 5002 is asked for. That gives
// resNotFound, and so differs from the resFNotFound of a missing file or fork.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredReads,
    testing::Values(StoredReadCase{"present",
                                   [](CTestStorage& s) {
                                       s.files.put("/image", {0, 0, encode(makeFork({{kPref, 5002, "", {1, 2, 3}}}))});
                                   },
                                   noErr, Bytes{1, 2, 3}},
                    StoredReadCase{"missingFile", [](CTestStorage&) {}, resFNotFound, {}},
                    StoredReadCase{"fileWithoutResourceFork",
                                   [](CTestStorage& s) { s.files.put("/image", {0, 0, {}}); }, resFNotFound, {}},
                    StoredReadCase{"otherResourcesOnly",
                                   [](CTestStorage& s) {
                                       s.files.put("/image", {0, 0, encode(makeFork({{kPref, 5001, "", {1}}}))});
                                   },
                                   resNotFound, {}},
                    StoredReadCase{"forkThatIsNoResourceFork",
                                   [](CTestStorage& s) { s.files.put("/image", {0, 0, Bytes(300, 0xFF)}); },
                                   mapReadErr, {}},
                    StoredReadCase{"storageFails",
                                   [](CTestStorage& s) {
                                       s.files.put("/image", {0, 0, encode(makeFork({{kPref, 5002, "", {1}}}))});
                                       s.readError = ioErr;
                                   },
                                   ioErr, {}}),
    table_rows::rowName);

// A file open in the chain keeps its unwritten changes to itself: the stored read sees what was
// written last, and leaves the chain and the current file as they were.
TEST_F(ResourceFileTest, AStoredReadSeesWhatWasWrittenNotWhatIsOpen) {
    putFile("/image", makeFork({{kPref, 5002, "", {1}}}));
    const SInt16 open = openFile("/image");
    Handle held = Get1Resource(kPref, 5002);
    (*held)[0] = 2;
    ChangedResource(held);
    Bytes read;
    // At this point memory holds 2 and storage holds 1, and the stored read must give 1. Only
    // after UpdateResFile do both agree on 2.
    EXPECT_EQ(vorn::readStoredResource("/image", kPref, 5002, read), noErr);
    EXPECT_EQ(read, Bytes{1});
    EXPECT_EQ(CurResFile(), open);
    UpdateResFile(open);
    EXPECT_EQ(vorn::readStoredResource("/image", kPref, 5002, read), noErr);
    EXPECT_EQ(read, Bytes{2});
}

TEST_F(ResourceFileTest, OpeningMakesTheFileCurrent) {
    putFile("/a", makeFork({{kPref, 1, "", {1}}}));
    putFile("/b", {});
    const SInt16 a = openFile("/a");
    EXPECT_EQ(CurResFile(), a);
    const SInt16 b = openFile("/b");
    EXPECT_NE(a, b);
    EXPECT_EQ(CurResFile(), b);
    EXPECT_EQ(ResError(), noErr);
}

TEST_F(ResourceFileTest, OpeningAnOpenFileGivesItsNumberAndMakesItCurrent) {
    putFile("/a", {});
    putFile("/b", {});
    const SInt16 a = openFile("/a");
    openFile("/b");
    // The path is reduced to "/a" before it is compared with the open files; otherwise one file
    // could be open twice, with two sets of changes. As "/b" was current until now, the call also
    // has to switch the current file.
    EXPECT_EQ(FSpOpenResFile("/x/../a", kReadWritePermission), a);
    EXPECT_EQ(CurResFile(), a);
}

TEST_F(ResourceFileTest, ANumberIsNotHandedOutAgainAtOnce) {
    putFile("/a", {});
    const SInt16 first = openFile("/a");
    CloseResFile(first);
    // If the number came back at once, a caller still holding the old one would reach the newly
    // opened file without noticing.
    EXPECT_NE(openFile("/a"), first);
}

// --- Creating ---

TEST_F(ResourceFileTest, CreatingGivesANewFileItsTypeCreatorAndAnEmptyMap) {
    FSpCreateResFile("/new", fourCC("KUVz"), fourCC("pref"), -1);
    EXPECT_EQ(ResError(), noErr);
    const auto* file = fStorage.files.find("/new");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->creator, fourCC("KUVz"));
    EXPECT_EQ(file->fileType, fourCC("pref"));
    EXPECT_EQ(file->resourceFork, vorn::emptyResourceForkBytes());
    // The new fork must be more than present: it has to open as a valid file that holds no
    // resources.
    openFile("/new");
    EXPECT_EQ(Count1Resources(kPref), 0);
}

TEST_F(ResourceFileTest, CreatingAForkKeepsTheTypeAndCreatorOfAnExistingFile) {
    fStorage.files.put("/image.jpg", {fourCC("8BIM"), fourCC("JPEG"), {}});
    // The file exists but its fork is empty, which counts as having none. The call therefore adds
    // an empty map and ignores the type and creator it was given.
    FSpCreateResFile("/image.jpg", fourCC("KUVz"), fourCC("pref"), -1);
    EXPECT_EQ(ResError(), noErr);
    const auto* file = fStorage.files.find("/image.jpg");
    EXPECT_EQ(file->creator, fourCC("8BIM"));
    EXPECT_EQ(file->fileType, fourCC("JPEG"));
    EXPECT_EQ(file->resourceFork, vorn::emptyResourceForkBytes());
}

struct ExistingForkCase {
    const char* name;
    std::function<Bytes()> fork;
};

class CreatingOverAFork : public ResourceFileTest, public testing::WithParamInterface<ExistingForkCase> {};

// A fork with any bytes in it is left alone, even when those bytes are no valid map, as in the
// second row. Creating never replaces data that is already there.
TEST_P(CreatingOverAFork, LeavesItAloneWithDupFNErr) {
    const Bytes fork = GetParam().fork();
    fStorage.files.put("/file", {0, 0, fork});
    FSpCreateResFile("/file", fourCC("KUVz"), fourCC("pref"), -1);
    EXPECT_EQ(ResError(), dupFNErr);
    EXPECT_EQ(fStorage.files.find("/file")->resourceFork, fork);
}

INSTANTIATE_TEST_SUITE_P(Cases, CreatingOverAFork,
                         testing::Values(ExistingForkCase{"resourceMap",
                                                          [] {
                                                              return encode(makeFork({{kPref, 1, "", {1}}}));
                                                          }},
                                         ExistingForkCase{"bytesThatAreNoMap", [] { return Bytes(40, 0x11); }}),
                         table_rows::rowName);

// --- Writing back ---

TEST_F(ResourceFileTest, AnUnchangedFileIsNeverWritten) {
    putFile("/a", makeFork({{kPref, 1, "", {1}}}));
    const SInt16 a = openFile("/a");
    Handle h = Get1Resource(kPref, 1);
    (*h)[0] = 9; // changed, but never marked as changed
    // Both ways of writing back are tried, and neither may pick up the edit. Storage keeps 1 while
    // the block in memory holds 9.
    UpdateResFile(a);
    CloseResFile(a);
    EXPECT_EQ(ResError(), noErr);
    EXPECT_EQ(fStorage.writes, 0);
    EXPECT_EQ(storedFork("/a").resources.at({kPref, 1}).data, Bytes{1});
}

TEST_F(ResourceFileTest, ClosingWritesAChangedFileBack) {
    putFile("/a", makeFork({{kPref, 1, "one", {1}}, {kPict, 3, "", {3}}}));
    const SInt16 a = openFile("/a");
    AddResource(newHandleWith({7, 7}), kPref, 5000, Str255("Resize Prefs"));
    Handle one = Get1Resource(kPref, 1);
    // Growing a block may move it, so the bytes are reached through the handle again afterwards. A
    // pointer taken before this call could be out of date.
    SetHandleSize(one, 3);
    (*one)[1] = 0;
    (*one)[2] = 42;
    ChangedResource(one);
    CloseResFile(a);
    EXPECT_EQ(ResError(), noErr);
    EXPECT_EQ(fStorage.writes, 1);
    // The kPict resource was never loaded or touched, yet it has to survive the rewrite of the
    // whole fork. The added and the grown resource both arrive in the single write counted above.
    EXPECT_EQ(storedFork("/a"),
              makeFork({{kPref, 1, "one", {1, 0, 42}}, {kPref, 5000, "Resize Prefs", {7, 7}}, {kPict, 3, "", {3}}}));
}

TEST_F(ResourceFileTest, UpdatingWritesAndKeepsTheFileOpen) {
    putFile("/a", makeFork({{kPref, 1, "", {1}}}));
    const SInt16 a = openFile("/a");
    Handle h = Get1Resource(kPref, 1);
    (*h)[0] = 2;
    ChangedResource(h);
    EXPECT_EQ(GetResAttrs(h) & resChanged, resChanged);
    UpdateResFile(a);
    EXPECT_EQ(ResError(), noErr);
    EXPECT_EQ(storedFork("/a").resources.at({kPref, 1}).data, Bytes{2});
    EXPECT_EQ(GetResAttrs(h) & resChanged, 0) << "an update clears the changed mark";
    // The handle stays valid across an update, so callers can go on using it. With the mark
    // cleared, closing finds nothing to do and the count stays at 1.
    EXPECT_EQ(Get1Resource(kPref, 1), h);
    CloseResFile(a);
    EXPECT_EQ(fStorage.writes, 1) << "nothing changed after the update";
}

TEST_F(ResourceFileTest, AFailedUpdateKeepsTheChangesForTheNextOne) {
    putFile("/a", makeFork({{kPref, 1, "", {1}}}));
    const SInt16 a = openFile("/a");
    AddResource(newHandleWith({5}), kPref, 2, nullptr);
    fStorage.writeError = dskFulErr;
    UpdateResFile(a);
    EXPECT_EQ(ResError(), dskFulErr);
    // The failed write leaves the old fork in storage and the changed mark in place, which is why
    // the close below writes the resource once the error is lifted.
    EXPECT_FALSE(storedFork("/a").resources.contains({kPref, 2}));
    fStorage.writeError = noErr;
    CloseResFile(a);
    EXPECT_EQ(ResError(), noErr);
    EXPECT_TRUE(storedFork("/a").resources.contains({kPref, 2}));
}

TEST_F(ResourceFileTest, AFailedWriteOnClosingIsReportedAndTheFileIsClosed) {
    putFile("/a", {});
    const SInt16 a = openFile("/a");
    AddResource(newHandleWith({5}), kPref, 2, nullptr);
    fStorage.writeError = wrPermErr;
    // Unlike a failed update, a failed close cannot be tried again: the error is reported, but the
    // number is already unknown when UseResFile asks for it. A caller who must not lose changes
    // should update first and close after that succeeds.
    CloseResFile(a);
    EXPECT_EQ(ResError(), wrPermErr);
    UseResFile(a);
    EXPECT_EQ(ResError(), resFNotFound);
}

TEST_F(ResourceFileTest, ReadOnlyFilesRefuseChangesAndAreNotWritten) {
    putFile("/a", makeFork({{kPref, 1, "", {1}}}));
    const SInt16 a = openFile("/a", kReadPermission);
    Handle h = Get1Resource(kPref, 1);
    ChangedResource(h);
    EXPECT_EQ(ResError(), wrPermErr);
    // The refusal must also leave the resource unmarked, or closing would try to write a file
    // opened for reading only.
    EXPECT_EQ(GetResAttrs(h) & resChanged, 0);
    CloseResFile(a);
    EXPECT_EQ(fStorage.writes, 0);
}

TEST_F(ResourceFileTest, OpeningAgainForWritingAllowsChanges) {
    putFile("/a", makeFork({{kPref, 1, "", {1}}}));
    openFile("/a", kReadPermission);
    // The file is already open for reading, and asking for write permission raises the permission
    // of that open file. The change is then accepted and written on closing.
    const SInt16 a = openFile("/a", kReadWritePermission);
    ChangedResource(Get1Resource(kPref, 1));
    EXPECT_EQ(ResError(), noErr);
    CloseResFile(a);
    EXPECT_EQ(fStorage.writes, 1);
}

TEST_F(ResourceFileTest, AForkWhoseMapIsReadOnlyIsNotChanged) {
    putFile("/a", makeFork({{kPref, 1, "", {1}}}, mapReadOnly));
    // Write permission on opening is not enough, as the mapReadOnly attribute in the fork itself
    // also blocks changes. The refused block stays with the test, which disposes of it.
    openFile("/a", kReadWritePermission);
    Handle h = newHandleWith({1});
    AddResource(h, kPref, 2, nullptr);
    EXPECT_EQ(ResError(), wrPermErr);
    DisposeHandle(h);
}

// --- The chain and the current file ---

TEST_F(ResourceFileTest, ClosingTheCurrentFileMakesTheOneOpenedBeforeItCurrent) {
    putFile("/a", {});
    putFile("/b", {});
    putFile("/c", {});
    const SInt16 a = openFile("/a");
    const SInt16 b = openFile("/b");
    const SInt16 c = openFile("/c");
    CloseResFile(c);
    EXPECT_EQ(CurResFile(), b);
    UseResFile(a);
    // The chain is now "/a", then "/b", with "/a" chosen as current. Closing "/b" must not move
    // the current file, which changes on closing only when the closed file was the current one.
    CloseResFile(b);
    EXPECT_EQ(CurResFile(), a) << "closing another file leaves the current one";
    CloseResFile(a);
    EXPECT_EQ(CurResFile(), 0);
}

struct UnknownNumberCase {
    const char* name;
    void (*call)(SInt16);
};

class UnknownNumbers : public ResourceFileTest, public testing::WithParamInterface<UnknownNumberCase> {};

TEST_P(UnknownNumbers, GiveResFNotFound) {
    putFile("/a", {});
    const SInt16 a = openFile("/a");
    // Only one file is open, so a number 100 higher belongs to none. The call must fail without
    // touching the current file.
    GetParam().call(SInt16(a + 100));
    EXPECT_EQ(ResError(), resFNotFound);
    EXPECT_EQ(CurResFile(), a);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnknownNumbers,
                         testing::Values(UnknownNumberCase{"UseResFile", UseResFile},
                                         UnknownNumberCase{"CloseResFile", CloseResFile},
                                         UnknownNumberCase{"UpdateResFile", UpdateResFile}),
                         table_rows::rowName);

TEST_F(ResourceFileTest, NoFileCurrentFindsNothing) {
    putFile("/a", makeFork({{kPref, 1, "", {1}}}));
    openFile("/a");
    // 0 is accepted as a choice of no file, not refused as an unknown number. Lookups then find
    // nothing although "/a" is still open.
    UseResFile(0);
    EXPECT_EQ(ResError(), noErr);
    EXPECT_EQ(Get1Resource(kPref, 1), nullptr);
    EXPECT_EQ(GetResource(kPref, 1), nullptr);
    EXPECT_EQ(ResError(), resNotFound);
}

TEST_F(ResourceFileTest, GetResourceSearchesFromTheCurrentFileDownTheChain) {
    putFile("/a", makeFork({{kPref, 1, "", {'a', 1}}, {kPref, 2, "", {'a', 2}}}));
    putFile("/b", makeFork({{kPref, 1, "", {'b', 1}}, {kPref, 3, "", {'b', 3}}}));
    const SInt16 a = openFile("/a");
    openFile("/b");
    // Id 1 is in both files, id 2 only in "/a" and id 3 only in "/b". The first byte of each
    // resource names its file, so the bytes show where a lookup ended.
    EXPECT_EQ(handleBytes(GetResource(kPref, 1)), (Bytes{'b', 1})) << "the current file comes first";
    EXPECT_EQ(handleBytes(GetResource(kPref, 2)), (Bytes{'a', 2})) << "then the file opened before it";
    EXPECT_EQ(Get1Resource(kPref, 2), nullptr) << "Get1Resource looks in the current file only";
    // With "/a" current, the search starts below "/b". Id 1 now comes from "/a", and id 3 is out
    // of reach although its file is still open.
    UseResFile(a);
    EXPECT_EQ(handleBytes(GetResource(kPref, 1)), (Bytes{'a', 1}));
    EXPECT_EQ(GetResource(kPref, 3), nullptr) << "files opened after the current one are not searched";
    EXPECT_EQ(ResError(), resNotFound);
}

TEST_F(ResourceFileTest, ClosingAllWritesEveryChangedFile) {
    putFile("/a", {});
    putFile("/b", {});
    openFile("/a");
    AddResource(newHandleWith({1}), kPref, 1, nullptr);
    openFile("/b");
    AddResource(newHandleWith({2}), kPref, 2, nullptr);
    // "/a" stopped being current when "/b" was opened, but its change must be written as well.
    // Both files have to be in storage once the chain is empty.
    vorn::closeAllResourceFiles();
    EXPECT_TRUE(vorn::resourceChain().empty());
    EXPECT_TRUE(storedFork("/a").resources.contains({kPref, 1}));
    EXPECT_TRUE(storedFork("/b").resources.contains({kPref, 2}));
}

} // namespace
