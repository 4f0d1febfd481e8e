/*
 * Exercises the resource calls on a small fork that the main fixture stores at "/prefs" and opens
 * before its tests run, so calls that act on the current file reach it without naming it. Outcomes
 * are read through ResError right after a call, before another call can replace the code. A change
 * is checked first through handles and lookups while the file is open, then through storedFork
 * once the file has been written. fStorage.writes counts the writes, so a refused change shows up
 * as a count of zero. Parameter rows hold functions instead of handles, because a handle can only
 * be made once the fixture has opened the file.
 */
#include "platform/resources/ResourceManager.h"

#include "ResourceFileTestSupport.h"
#include "platform/toolbox/TableRows.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace resource_test;
using table_rows::PrintTo;

// A file "/prefs" with a few resources, open and current.
class ResourceCallsTest : public ResourceFileTest {
protected:
    void SetUp() override {
        ResourceFileTest::SetUp();
        // The tests below rely on these details: three kPref ids with 128 taken and 129 free, one
        // resource without a name, one without bytes and with a negative id, and attributes on
        // 5000 only. Changing an entry shifts the expected counts, indexes and free ids.
        putFile("/prefs", makeFork({{kPref, 999, "Version", {0, 17}},
                                    {kPref, 5000, "", {1, 2, 3, 4}, resPurgeable | resLocked},
                                    {kPref, 128, "canvas", {9}},
                                    {kPict, -4, "", {}}}));
        fRefNum = openFile("/prefs");
    }

    SInt16 fRefNum = 0;
};

// --- Reading ---

TEST_F(ResourceCallsTest, Get1ResourceGivesTheBytesAsAResourceHandle) {
    Handle h = Get1Resource(kPref, 5000);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(ResError(), noErr);
    EXPECT_EQ(handleBytes(h), (Bytes{1, 2, 3, 4}));
    EXPECT_TRUE(isResourceHandle(h));
    EXPECT_EQ(Get1Resource(kPref, 5000), h) << "a loaded resource answers with the same handle";
    // A resource without bytes still gets a handle. Null therefore means not found, while a size
    // of 0 means found but empty.
    Handle empty = Get1Resource(kPict, -4);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(GetHandleSize(empty), 0u);
}

struct MissingCase {
    const char* name;
    std::function<Handle()> get;
};

class MissingResources : public ResourceCallsTest, public testing::WithParamInterface<MissingCase> {};

TEST_P(MissingResources, GiveNullAndResNotFound) {
    EXPECT_EQ(GetParam().get(), nullptr);
    EXPECT_EQ(ResError(), resNotFound);
}

// Index 0 and index 4 lie on either side of the valid range 1 to 3 for kPref. "Versio" shows that
// the start of a name is no match. The empty name finds nothing although resource 5000 has an
// empty name, so a nameless resource can be reached by id or index but not by name.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissingResources,
    testing::Values(
        MissingCase{"Get1ResourceOtherId", [] { return Get1Resource(kPref, 5001); }},
        MissingCase{"Get1ResourceOtherType", [] { return Get1Resource(fourCC("pref"), 5000); }},
        MissingCase{"GetResource", [] { return GetResource(kPref, 1); }},
        MissingCase{"Get1NamedResourceOtherName", [] { return Get1NamedResource(kPref, Str255("Versio")); }},
        MissingCase{"Get1NamedResourceOtherType", [] { return Get1NamedResource(kPict, Str255("Version")); }},
        MissingCase{"Get1NamedResourceEmptyName", [] { return Get1NamedResource(kPref, Str255("")); }},
        MissingCase{"Get1NamedResourceNullName", [] { return Get1NamedResource(kPref, nullptr); }},
        MissingCase{"Get1IndResourceZero", [] { return Get1IndResource(kPref, 0); }},
        MissingCase{"Get1IndResourcePastTheEnd", [] { return Get1IndResource(kPref, 4); }},
        MissingCase{"Get1IndResourceOtherType", [] { return Get1IndResource(fourCC("none"), 1); }}),
    table_rows::rowName);

TEST_F(ResourceCallsTest, NamesAreFoundWithoutRegardToCase) {
    Handle h = Get1NamedResource(kPref, Str255("vERSION"));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h, Get1Resource(kPref, 999));
}

TEST_F(ResourceCallsTest, IndexedResourcesComeInAscendingOrderOfId) {
    EXPECT_EQ(Count1Resources(kPref), 3);
    EXPECT_EQ(Count1Resources(kPict), 1);
    // Counting a type the file does not hold is a plain 0 with noErr, whereas asking for its first
    // resource by index gives resNotFound.
    EXPECT_EQ(Count1Resources(fourCC("none")), 0);
    EXPECT_EQ(ResError(), noErr);
    EXPECT_EQ(Get1IndResource(kPref, 1), Get1Resource(kPref, 128));
    EXPECT_EQ(Get1IndResource(kPref, 2), Get1Resource(kPref, 999));
    EXPECT_EQ(Get1IndResource(kPref, 3), Get1Resource(kPref, 5000));
}

TEST_F(ResourceCallsTest, Unique1IDIsTheSmallestFreeIdFrom128) {
    // Id 128 is taken and 129 is free. Filling 129 moves the answer to 130, and the higher ids 999
    // and 5000 have no influence. For kPict only -4 is in use, so the search stops at its starting
    // point.
    EXPECT_EQ(Unique1ID(kPref), 129);
    AddResource(newHandleWith({}), kPref, 129, nullptr);
    EXPECT_EQ(Unique1ID(kPref), 130);
    EXPECT_EQ(Unique1ID(kPict), 128) << "ids below 128 do not count";
}

// --- Adding ---

TEST_F(ResourceCallsTest, AddedResourcesBelongToTheFile) {
    Handle h = newHandleWith({5, 6});
    // From here the block belongs to the file, so the test must not dispose of it. Adding also
    // sets resChanged, which is why the later edit of the second byte reaches storage without a
    // call to ChangedResource.
    AddResource(h, kPref, 5012, Str255("Input Prefs"));
    EXPECT_EQ(ResError(), noErr);
    EXPECT_TRUE(isResourceHandle(h));
    EXPECT_EQ(Get1Resource(kPref, 5012), h);
    EXPECT_EQ(Get1NamedResource(kPref, Str255("Input Prefs")), h);
    EXPECT_EQ(GetResAttrs(h) & resChanged, resChanged);
    (*h)[1] = 60; // the bytes are taken when the file is written
    CloseResFile(fRefNum);
    // The expected attributes are 0: resChanged is a mark for the open file and is not stored with
    // the resource.
    EXPECT_EQ(storedFork("/prefs").resources.at({kPref, 5012}), (vorn::tForkResource{"Input Prefs", 0, {5, 60}}));
}

struct AddFailureCase {
    const char* name;
    std::function<Handle()> handle; // made after the file is set up; null for none
    SInt16 id;
    std::function<void()> prepare;
    OSErr expected;
};

class AddFailures : public ResourceCallsTest, public testing::WithParamInterface<AddFailureCase> {};

TEST_P(AddFailures, GiveTheirCodeAndChangeNothing) {
    // The preparation has to run before the handle is made, because it may close the files or
    // change the current one. A resource handle fetched earlier could be gone by the time
    // AddResource sees it.
    GetParam().prepare();
    Handle h = GetParam().handle();
    const bool wasResource = h && isResourceHandle(h);
    AddResource(h, kPref, GetParam().id, Str255("new"));
    EXPECT_EQ(ResError(), GetParam().expected);
    // A refused block stays with its caller, who has to free it. The handle that already was a
    // resource still belongs to its file, and disposing of it here would pull the block from under
    // that file.
    if (h && !wasResource) {
        EXPECT_FALSE(isResourceHandle(h));
        DisposeHandle(h);
    }
    // Closing writes back files with pending changes, so a count of 0 afterwards shows that the
    // refused call left no mark behind.
    vorn::closeAllResourceFiles();
    EXPECT_EQ(fStorage.writes, 0);
}

// Apart from "idTaken", the rows use id 1, which is free, so a duplicate id cannot be the reason
// for their failure. The read-only row closes "/prefs" first so that it is opened afresh with read
// permission alone, and it is the one row that expects wrPermErr.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddFailures,
    testing::Values(AddFailureCase{"nullHandle", [] { return Handle(nullptr); }, 1, [] {}, addResFailed},
                    AddFailureCase{"alreadyAResource", [] { return Get1Resource(kPref, 999); }, 1, [] {}, addResFailed},
                    AddFailureCase{"idTaken", [] { return newHandleWith({1}); }, 999, [] {}, addResFailed},
                    AddFailureCase{"noCurrentFile", [] { return newHandleWith({1}); }, 1, [] { UseResFile(0); },
                                   addResFailed},
                    AddFailureCase{"readOnlyFile", [] { return newHandleWith({1}); }, 1,
                                   [] {
                                       vorn::closeAllResourceFiles();
                                       EXPECT_NE(FSpOpenResFile("/prefs", kReadPermission), -1);
                                   },
                                   wrPermErr}),
    table_rows::rowName);

TEST_F(ResourceFileTest, AddingPastTheFormatsLimitsFails) {
    vorn::tResourceFork full;
    // Ids 0 to 5457 give 5458 resources. The id added afterwards, 6000, is free, so the refusal
    // comes from the size of the file and not from a clash of ids.
    for (SInt16 id = 0; id < 5458; ++id)
        full.resources[{kPref, id}] = {};
    putFile("/full", full);
    openFile("/full");
    Handle h = newHandleWith({1});
    AddResource(h, kPref, 6000, nullptr);
    EXPECT_EQ(ResError(), addResFailed);
    EXPECT_EQ(Count1Resources(kPref), 5458);
    DisposeHandle(h);
}

// --- Changing, releasing, detaching, removing ---

TEST_F(ResourceCallsTest, WriteResourceWritesTheForkAtOnce) {
    Handle h = Get1Resource(kPref, 128);
    WriteResource(h);
    EXPECT_EQ(fStorage.writes, 0) << "an unchanged resource is not written";
    (*h)[0] = 10;
    // An edit through the handle goes unnoticed until it is marked. The first WriteResource found
    // no mark and wrote nothing; this mark lets the second one write, and the write then clears
    // it.
    ChangedResource(h);
    WriteResource(h);
    EXPECT_EQ(ResError(), noErr);
    EXPECT_EQ(fStorage.writes, 1);
    EXPECT_EQ(storedFork("/prefs").resources.at({kPref, 128}).data, Bytes{10});
    EXPECT_EQ(GetResAttrs(h) & resChanged, 0);
}

TEST_F(ResourceCallsTest, ReleasingAChangedResourceKeepsItsBytesForTheFile) {
    Handle h = Get1Resource(kPref, 128);
    (*h)[0] = 11;
    ChangedResource(h);
    // The handle must not be used after this call. The next lookup has to give 11, the marked
    // edit, and not the 9 that was stored when the file was opened.
    ReleaseResource(h);
    EXPECT_EQ(ResError(), noErr);
    Handle again = Get1Resource(kPref, 128);
    EXPECT_EQ(handleBytes(again), Bytes{11});
    CloseResFile(fRefNum);
    EXPECT_EQ(storedFork("/prefs").resources.at({kPref, 128}).data, Bytes{11});
}

TEST_F(ResourceCallsTest, ReleasingFreesTheHandleAndTheFileKeepsTheResource) {
    // The released handle is not compared with the new one, since a freed block's address may be
    // handed out again. Equal bytes are enough to show that the resource can still be loaded.
    ReleaseResource(Get1Resource(kPref, 5000));
    EXPECT_EQ(ResError(), noErr);
    Handle again = Get1Resource(kPref, 5000);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(handleBytes(again), (Bytes{1, 2, 3, 4}));
}

struct ReleaseCase {
    const char* name;
    bool makeHandle;
    bool markAsResource;
    OSErr expected;
};

class ReleasingHandlesOfNoFile : public ResourceCallsTest, public testing::WithParamInterface<ReleaseCase> {};

TEST_P(ReleasingHandlesOfNoFile, KeepTheirEarlierBehaviour) {
    Handle h = GetParam().makeHandle ? NewHandle(8) : nullptr;
    if (GetParam().markAsResource)
        HSetResourceFlag(h, true);
    ReleaseResource(h);
    EXPECT_EQ(ResError(), GetParam().expected);
    // Only the plain block may be touched again. The marked block counts as released once the call
    // reports noErr, so reading its size or disposing of it would use a handle that is no longer
    // valid.
    if (h && !GetParam().markAsResource) {
        EXPECT_EQ(GetHandleSize(h), 8u) << "a plain block is not the resource layer's to free";
        DisposeHandle(h);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReleasingHandlesOfNoFile,
                         testing::Values(ReleaseCase{"nullHandle", false, false, nilHandleErr},
                                         ReleaseCase{"plainBlock", true, false, resNotFound},
                                         ReleaseCase{"markedBlockOfNoFile", true, true, noErr}),
                         table_rows::rowName);

TEST_F(ResourceCallsTest, DetachingHandsTheBlockToTheCaller) {
    Handle h = Get1Resource(kPref, 999);
    (*h)[1] = 18;
    ChangedResource(h);
    // After this there are two separate blocks: the caller keeps the old one, and the file loads
    // another when asked. The mark set just before makes the file keep 18 as its second byte; the
    // fixture had stored 17.
    DetachResource(h);
    EXPECT_EQ(ResError(), noErr);
    EXPECT_FALSE(isResourceHandle(h));
    // Called for its error code alone; the attributes it returns are of no interest here.
    GetResAttrs(h);
    EXPECT_EQ(ResError(), resNotFound) << "the block no longer stands for the resource";
    Handle again = Get1Resource(kPref, 999);
    EXPECT_NE(again, h);
    EXPECT_EQ(handleBytes(again), (Bytes{0, 18})) << "bytes marked as changed stay with the file";
    CloseResFile(fRefNum);
    EXPECT_EQ(handleBytes(h), (Bytes{0, 18})) << "closing the file leaves a detached block alone";
    DisposeHandle(h);
}

TEST_F(ResourceCallsTest, RemovingTakesTheResourceOutOfTheFile) {
    Handle h = Get1Resource(kPref, 128);
    RemoveResource(h);
    EXPECT_EQ(ResError(), noErr);
    EXPECT_FALSE(isResourceHandle(h));
    EXPECT_EQ(Get1Resource(kPref, 128), nullptr);
    EXPECT_EQ(Count1Resources(kPref), 2);
    // Removing hands the block back to the caller, as detaching does, so it has to be freed here
    // even though the resource has left the file.
    DisposeHandle(h);
    CloseResFile(fRefNum);
    EXPECT_FALSE(storedFork("/prefs").resources.contains({kPref, 128}));
}

TEST_F(ResourceCallsTest, RemovingNeedsAResourceOfTheCurrentFile) {
    Handle h = Get1Resource(kPref, 128);
    putFile("/other", {});
    // Opening makes "/other" current, while the handle still belongs to "/prefs". Removal looks at
    // the current file only, so it fails although the handle is a valid resource.
    openFile("/other");
    RemoveResource(h);
    EXPECT_EQ(ResError(), rmvResFailed);
    Handle plain = NewHandle(1);
    RemoveResource(plain);
    EXPECT_EQ(ResError(), rmvResFailed);
    DisposeHandle(plain);
    UseResFile(fRefNum);
    EXPECT_EQ(Get1Resource(kPref, 128), h);
}

// --- Information ---

TEST_F(ResourceCallsTest, GetResInfoTellsIdTypeAndName) {
    SInt16 id = 0;
    ResType type = 0;
    Str255 name("old");
    GetResInfo(Get1Resource(kPref, 999), &id, &type, name);
    EXPECT_EQ(ResError(), noErr);
    EXPECT_EQ(id, 999);
    EXPECT_EQ(type, kPref);
    EXPECT_EQ(name.text(), "Version");
    // Null is accepted for a result the caller does not want. The name buffer still holds
    // "Version" from the first call, so reading an empty name afterwards proves that it was
    // overwritten.
    GetResInfo(Get1Resource(kPref, 5000), nullptr, nullptr, name);
    EXPECT_EQ(name.text(), "");
    EXPECT_EQ(GetResAttrs(Get1Resource(kPref, 5000)), resPurgeable | resLocked);
}

TEST_F(ResourceCallsTest, InformationCallsOnAPlainBlockGiveResNotFound) {
    Handle plain = NewHandle(2);
    SInt16 id = 7;
    GetResInfo(plain, &id, nullptr, nullptr);
    EXPECT_EQ(ResError(), resNotFound);
    EXPECT_EQ(id, 7);
    // A result of 0 is also what a resource without attributes gives, so a caller needs ResError
    // to tell the two apart.
    EXPECT_EQ(GetResAttrs(plain), 0);
    EXPECT_EQ(ResError(), resNotFound);
    for (void (*call)(Handle) : {ChangedResource, WriteResource, DetachResource}) {
        call(plain);
        EXPECT_EQ(ResError(), resNotFound);
    }
    DisposeHandle(plain);
}

TEST_F(ResourceCallsTest, SetResInfoRenumbersAndRenames) {
    Handle h = Get1Resource(kPref, 128);
    SetResInfo(h, 130, Str255("renamed"));
    EXPECT_EQ(ResError(), noErr);
    EXPECT_EQ(Get1Resource(kPref, 130), h);
    EXPECT_EQ(Get1Resource(kPref, 128), nullptr);
    // A null name means keep the present one. The resource goes from 128 through 130 to 131 with
    // the same handle, and is stored under 131 as "renamed" with its byte 9.
    SetResInfo(h, 131, nullptr);
    EXPECT_EQ(ResError(), noErr);
    CloseResFile(fRefNum);
    EXPECT_EQ(storedFork("/prefs").resources.at({kPref, 131}), (vorn::tForkResource{"renamed", 0, {9}}));
}

TEST_F(ResourceCallsTest, SetResInfoRefusesAnIdThatIsTaken) {
    Handle h = Get1Resource(kPref, 128);
    // The taken id makes the whole call fail: the new name is not applied either, and nothing is
    // marked for writing. A partly applied change would show as the name "x" or as a write on
    // closing.
    SetResInfo(h, 999, Str255("x"));
    EXPECT_EQ(ResError(), addResFailed);
    Str255 name;
    SInt16 id = 0;
    GetResInfo(h, &id, nullptr, name);
    EXPECT_EQ(id, 128);
    EXPECT_EQ(name.text(), "canvas");
    CloseResFile(fRefNum);
    EXPECT_EQ(fStorage.writes, 0);
}

TEST_F(ResourceFileTest, ChangesToAReadOnlyFileAreRefused) {
    putFile("/a", makeFork({{kPref, 1, "", {1}}}));
    openFile("/a", kReadPermission);
    Handle h = Get1Resource(kPref, 1);
    RemoveResource(h);
    EXPECT_EQ(ResError(), wrPermErr);
    SetResInfo(h, 2, Str255("x"));
    EXPECT_EQ(ResError(), wrPermErr);
    // Reading stays possible in a read-only file, and the two refusals leave the resource under
    // its old id with the same handle.
    EXPECT_EQ(Get1Resource(kPref, 1), h);
}

} // namespace
