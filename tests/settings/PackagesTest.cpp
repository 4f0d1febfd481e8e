/*
 * Checks how print packages are turned into bytes, kept in the user defaults, validated, and
 * exchanged through property list files. The plain tests work on byte vectors alone, while the
 * fixture tests swap in a memory backend and collect the shown messages. A header value holds the
 * package count and each package has a value of its own under a numbered key, so many cases damage
 * one of the two and watch the other. Packages normally enter through the fixture's helper, which
 * appends at the count plus one. The command tests add queued answers for the file dialogs, which
 * must be in place before the load or save call that uses them.
 */
#include "settings/Packages.h"
#include "settings/PackagesExchange.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/files/SideFiles.h"
#include "platform/framework/FileDialogs.h"
#include "platform/framework/Menus.h"
#include "platform/resources/ResourceFile.h"
#include "platform/resources/ResourceManager.h"
#include "platform/toolbox/FourCharCode.h"
#include "settings/OlderSettingsResources.h"
#include "settings/SettingsExchange.h"
#include "support/TempDir.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>

namespace {

// Each item triple fills the first three fields of an item, and the item count follows from the
// list. The list must fit the record's fixed item array, since the loop does not check it. The
// price 19.5 has an exact float form, so tests may compare it with plain equality after a round
// trip.
tPrintPackage makePackage(const char* name, const char* upc, std::vector<std::array<SInt16, 3>> items = {}) {
    tPrintPackage p;
    p.name.assign(name);
    p.upc.assign(upc);
    p.price = 19.5f;
    p.itemCount = SInt16(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        p.items[i] = {items[i][0], items[i][1], items[i][2], {}};
    return p;
}

class PackagesTest : public ::testing::Test {
protected:
    // The constructor body runs after all members are built, so the backend already exists when it
    // is installed, although it is declared further down.
    PackagesTest() { fOldBackend = setUserDefaultsBackend(&fBackend); }
    // Putting the former backend back here matters because the body runs before the members are
    // destroyed. The global setting therefore never points at a dead fBackend.
    ~PackagesTest() override { setUserDefaultsBackend(fOldBackend); }

    // Appends behind the last package and raises the count. The fatal assertion only leaves this
    // helper, so the calling test goes on after a failed write.
    void add(const tPrintPackage& p) {
        // writePackage takes a pointer to a record that is not const, so it gets a copy and the
        // caller's record stays as it was.
        tPrintPackage copy = p;
        ASSERT_TRUE(writePackage(&copy, short(GetNumberOfPackages() + 1), true));
    }
    // Writes a raw value past the package functions, which lets a test empty a package or damage
    // the header while the rest of the store stays intact.
    static void store(const std::string& key, tDefaultsData value) { WriteToMyUserDefaults(value, key, true); }

    CMemoryUserDefaultsBackend fBackend;
    ShownMessages fMessages;

private:
    MUserDefaultsBackend* fOldBackend = nullptr;
};

// Pins the fixed offsets of the 224 byte record. Each item number takes two bytes with the high
// byte first, so item 0 starts at 34 and its values 3 and 7 show up at 35 and 37. The byte at 206
// is the UPC's length, 3 for "123".
TEST(PackageRecord, RawLayoutAndSwap) {
    tPrintPackage p = makePackage("Gold", "123", {{3, 7, 2}});
    std::vector<unsigned char> raw = recordBytes(p, ByteOrder::big);
    ASSERT_EQ(raw.size(), 224u);
    EXPECT_EQ(raw[33], 1) << "item count, big-endian at 32";
    EXPECT_EQ(raw[35], 3) << "printer type of item 0 at 34";
    EXPECT_EQ(raw[37], 7);
    EXPECT_EQ(raw[206], 3) << "UPC at 206";
    // Swapping turns the count 0x0001 into 0x0100, and a second swap must restore it, so the
    // function is its own inverse.
    swap_PackageStructure(&p);
    EXPECT_EQ(p.itemCount, 0x0100);
    swap_PackageStructure(&p);
    EXPECT_EQ(p.itemCount, 1);
}

TEST(PackageStream, ValueLayoutAndRoundTrip) {
    tPrintPackage p = makePackage("Gold", "0123456789ABCDE", {{3, 7, 2}, {5, 40, 1}});
    p.cdFlag = 1;
    const std::vector<unsigned char> value = packageValue(p);
    // The name takes only its length byte and its characters, so the total varies with it: 1 + 4
    // for "Gold". The count takes 2, and the items always take 60, which is ten items of three 2
    // byte numbers, even though only two are used here. The UPC closes the value with 16 bytes, a
    // length and 15 characters.
    ASSERT_EQ(value.size(), 1u + 4 + 2 + 60 + 4 + 8 + 16);
    // The count sits right behind the name, here at 1 + 4 = 5. A longer name would move it.
    EXPECT_EQ(value[5], 2) << "item count little-endian";
    tPrintPackage back;
    ASSERT_TRUE(packageFromValue(value, &back));
    EXPECT_EQ(back.name.text(), "Gold");
    EXPECT_EQ(back.items[1].canvasSlot, 40);
    EXPECT_EQ(back.upc.text(), "0123456789ABCDE");
    EXPECT_EQ(back.price, 19.5f);
    EXPECT_EQ(back.cdFlag, 1);
}

// The 15 digit UPC is written first so that the shorter one has old characters to leave behind. In
// the last 16 bytes the length and "12" take three, and the other 13 must be zero, so that equal
// packages give equal values.
TEST(PackageStream, BytesBehindTheUpcAreZero) {
    tPrintPackage p = makePackage("A", "123456789012345");
    p.upc.assign("12");
    const std::vector<unsigned char> value = packageValue(p);
    for (size_t i = value.size() - 13; i < value.size(); ++i)
        EXPECT_EQ(value[i], 0) << i;
}

// A refused value must not change the output record at all, not even the fields in front of the
// bad one. The record therefore starts as "kept" and is checked after each attempt.
TEST(PackageStream, UnsoundValuesLeaveTheRecordUntouched) {
    const std::vector<unsigned char> good = packageValue(makePackage("Gold", "1", {{1, 1, 1}}));
    struct Case {
        const char* name;
        std::vector<unsigned char> value;
    };
    std::vector<unsigned char> longName = good;
    longName[0] = 32;
    std::vector<unsigned char> badCount = good;
    // With the four letter name, bytes 5 and 6 are the item count. Eleven is one more than the ten
    // items a value has room for.
    badCount[5] = 11;
    std::vector<unsigned char> negativeCount = good;
    // Both bytes at 0xFF read as -1 in a signed 16 bit count, which a check against the upper
    // limit alone would let through.
    negativeCount[5] = 0xFF;
    negativeCount[6] = 0xFF;
    std::vector<unsigned char> extra = good;
    extra.push_back(0);
    const Case cases[] = {
        {"empty", {}},
        {"ends early", {good.begin(), good.end() - 1}},
        {"one byte long", extra},
        {"name of 32", longName},
        {"eleven items", badCount},
        {"negative count", negativeCount},
    };
    for (const Case& c : cases) {
        tPrintPackage kept = makePackage("kept", "9");
        EXPECT_FALSE(packageFromValue(c.value, &kept)) << c.name;
        EXPECT_EQ(kept.name.text(), "kept") << c.name;
        EXPECT_EQ(kept.upc.text(), "9") << c.name;
    }
}

// An impossible UPC length is milder than the faults above: the package is still accepted, but its
// UPC becomes empty. The length byte is the first of the last 16, hence size - 16, and 16 is one
// above the 15 characters that fit.
TEST(PackageStream, UpcLengthAbove15ReadsEmpty) {
    std::vector<unsigned char> value = packageValue(makePackage("Gold", "1"));
    value[value.size() - 16] = 16;
    tPrintPackage p;
    ASSERT_TRUE(packageFromValue(value, &p));
    EXPECT_TRUE(p.upc.empty());
}

// The header is exactly eight bytes, low byte first, which is why "pack" appears as "kcap" and the
// highest number 3 as 3, 0. Seven and nine bytes are both refused, as is a changed code.
TEST(PackageHeader, ValueAndChecks) {
    tPackageIdStruct header{kPackageIdSignature, fourCC("pack"), 3};
    const std::vector<unsigned char> value = packageIdValue(header);
    EXPECT_EQ(value, (std::vector<unsigned char>{0xC6, 0x22, 'k', 'c', 'a', 'p', 3, 0}));
    tPackageIdStruct back;
    ASSERT_TRUE(packageIdFromValue(value, &back));
    EXPECT_EQ(back.highest, 3);
    for (size_t cut : {size_t(7), size_t(9)}) {
        std::vector<unsigned char> wrong = value;
        wrong.resize(cut);
        EXPECT_FALSE(packageIdFromValue(wrong, &back)) << cut;
    }
    std::vector<unsigned char> badCode = value;
    badCode[2] = 'x';
    EXPECT_FALSE(packageIdFromValue(badCode, &back));
}

// Asking for the count creates the header when there is none, so the first UPC search has to come
// before it to cover a store without a header. Both searches give -1, with and without one.
TEST_F(PackagesTest, EmptyStoreCreatesTheHeader) {
    EXPECT_EQ(getPackageNumberFromUPC(Str255("1")), -1) << "no header";
    EXPECT_EQ(GetNumberOfPackages(), 0);
    EXPECT_TRUE(ReadFromMyUserDefaults(kPackageIdKey));
    EXPECT_EQ(getPackageNumberFromUPC(Str255("1")), -1);
}

TEST_F(PackagesTest, AddReadAndPersist) {
    add(makePackage("Gold", "111", {{3, 7, 2}, {3, 8, 4}}));
    add(makePackage("Silver", "222"));
    // Installing the backend again before reading is what makes this a check of persistence, as
    // the packages must still be found in the store afterwards.
    setUserDefaultsBackend(&fBackend);
    EXPECT_EQ(GetNumberOfPackages(), 2);
    EXPECT_EQ(GetMyPackageName(1).text(), "Gold");
    EXPECT_EQ(GetMyPackageUPC(2).text(), "222");
    EXPECT_EQ(GetPackagePrice(1), 19.5f);
    // This adds up the third number of each item, 2 + 4 = 6, and is not the count of item entries,
    // which would be 2.
    EXPECT_EQ(getNumberOfItemsInPackage(1), 6);
}

// Valid numbers run from 1 to the count. With one package stored, 2 is the first number past the
// end and 0 the last before the start. GetPackage leaves its output alone for these, while the
// other getters return zero or an empty name.
TEST_F(PackagesTest, NumbersOutsideTheCountGiveNothing) {
    add(makePackage("Gold", "111", {{3, 7, 2}}));
    for (short n : {short(0), short(-1), short(2), short(100)}) {
        tPrintPackage p = makePackage("kept", "");
        EXPECT_FALSE(GetPackage(n, &p)) << n;
        EXPECT_EQ(p.name.text(), "kept") << n;
        EXPECT_EQ(GetPackagePrice(n), 0.0f) << n;
        EXPECT_EQ(getNumberOfItemsInPackage(n), 0) << n;
        EXPECT_TRUE(GetMyPackageName(n).empty()) << n;
    }
}

// Package 2 is inside the count but its value is empty. Being in range is therefore not enough,
// and GetPackage has to report failure and keep the caller's record.
TEST_F(PackagesTest, MissingPackageIsNoSuccess) {
    add(makePackage("Gold", "111"));
    add(makePackage("Silver", "222"));
    store(packageKey(2), {});
    tPrintPackage p = makePackage("kept", "");
    EXPECT_FALSE(GetPackage(2, &p));
    EXPECT_EQ(p.name.text(), "kept");
}

// The last argument decides whether a write may raise the count. Number 1 fails in an empty store
// without it, succeeds with it, and can then be overwritten without it because the count is now 1.
// A header of three bytes instead of eight stops even that overwrite.
TEST_F(PackagesTest, WritePackageReportsFailure) {
    tPrintPackage p = makePackage("Gold", "1");
    EXPECT_FALSE(writePackage(&p, 0, true));
    EXPECT_FALSE(writePackage(&p, 1, false)) << "beyond the count without raising it";
    EXPECT_TRUE(writePackage(&p, 1, true));
    EXPECT_TRUE(writePackage(&p, 1, false));
    store(kPackageIdKey, {1, 2, 3});
    EXPECT_FALSE(writePackage(&p, 1, false)) << "damaged header";
}

// The search runs upward, so "111" finds package 1 and not package 4. It compares case and takes a
// full 15 character UPC, and an empty UPC matches nothing.
TEST_F(PackagesTest, UpcSearch) {
    add(makePackage("A", "111"));
    add(makePackage("B", "123456789012345"));
    add(makePackage("C", "abc"));
    add(makePackage("D", "111"));
    EXPECT_EQ(getPackageNumberFromUPC(Str255("123456789012345")), 2);
    EXPECT_EQ(GetMyPackageUPC(2).text(), "123456789012345");
    EXPECT_EQ(getPackageNumberFromUPC(Str255("111")), 1) << "first wins";
    EXPECT_EQ(getPackageNumberFromUPC(Str255("ABC")), -1) << "case counts";
    EXPECT_EQ(getPackageNumberFromUPC(Str255("")), -1);
    // A missing package 2 is skipped, never compared with the record read before it.
    store(packageKey(2), {});
    EXPECT_EQ(getPackageNumberFromUPC(Str255("123456789012345")), -1);
    EXPECT_EQ(getPackageNumberFromUPC(Str255("abc")), 3);
}

// Deleting 2 of 3 copies C from 3 to 2 and lowers the count to 2. The value under key 3 is not
// removed, so readers must go by the count and not by which keys exist. Deleting in an empty store
// reports failure.
TEST_F(PackagesTest, DeleteMovesTheLaterPackagesDown) {
    add(makePackage("A", "1"));
    add(makePackage("B", "2"));
    add(makePackage("C", "3"));
    ASSERT_TRUE(DeletePackage(2));
    EXPECT_EQ(GetNumberOfPackages(), 2);
    EXPECT_EQ(GetMyPackageName(2).text(), "C");
    EXPECT_TRUE(ReadFromMyUserDefaults(packageKey(3))) << "the old value stays beyond the count";
    ASSERT_TRUE(DeletePackage(1));
    ASSERT_TRUE(DeletePackage(1));
    EXPECT_EQ(GetNumberOfPackages(), 0);
    EXPECT_FALSE(DeletePackage(1));
}

// Moving down has to carry the gap along. After deleting A, B goes from 2 to 1, and the missing
// package 3 must leave 2 missing as well, or B's old value would stay there as a duplicate.
TEST_F(PackagesTest, DeleteOverAMissingPackageLeavesNoStaleCopy) {
    add(makePackage("A", "1"));
    add(makePackage("B", "2"));
    add(makePackage("C", "3"));
    store(packageKey(3), {});
    ASSERT_TRUE(DeletePackage(1));
    EXPECT_EQ(GetMyPackageName(1).text(), "B");
    EXPECT_TRUE(GetMyPackageName(2).empty()) << "not a second copy of B";
}

// Characters such as "-", "(", "/", "<", ";", "!" and "^" have special meaning in classic menu
// item strings, so names must be added literally. The "stale" item shows that preparing replaces
// the old contents.
TEST_F(PackagesTest, PopupMenuShowsNamesAsTyped) {
    MenuRef menu = NewMenu(kPackageMenuID, Str255("Packages"));
    menu->appendItem("stale");
    add(makePackage("-Gold", "1"));
    add(makePackage("Big (A)/<B>;!^0", "2"));
    PreparePackagePopupMenu();
    EXPECT_EQ(menu->itemTexts(), (std::vector<std::string>{"-Gold", "Big (A)/<B>;!^0"}));
    DisposePackagePopupMenu();
    EXPECT_EQ(GetMenuHandle(kPackageMenuID), nullptr);
    // The menu is gone by now, so this call only has to return without throwing.
    PreparePackagePopupMenu();
}

// Gives the same answer for whatever item is asked about, so a test sets the canvas and the number
// of marked images directly and needs no real canvases.
class TSittingHooks final : public MPackageValidationHooks {
public:
    tPackageItemCanvas canvas{true, true, 0, 0};
    short marked = 0;
    tPackageItemCanvas canvasOfItem(SInt16, SInt16) override { return canvas; }
    short numberOfMarkedImages() override { return marked; }
};

// The canvas and marked count feed the hooks, the image number goes to validatePackage, and the
// last two fields are the expected result and the exact messages shown.
struct ValidationCase {
    const char* name;
    tPackageItemCanvas canvas;
    short marked;
    short imageNumber;
    short expected;
    std::vector<std::string> messages;
};

class ValidatePackageTest : public PackagesTest, public ::testing::WithParamInterface<ValidationCase> {
protected:
    ValidatePackageTest() { fOldHooks = gPackageValidationHooks.install(&fHooks); }
    // This runs before the base class destructor and before fHooks is destroyed, so the global
    // hook pointer is reset while the object still exists.
    ~ValidatePackageTest() override { gPackageValidationHooks.install(fOldHooks); }
    TSittingHooks fHooks;
    MPackageValidationHooks* fOldHooks = nullptr;
};

TEST_P(ValidatePackageTest, Item) {
    const ValidationCase& c = GetParam();
    add(makePackage("P", "1", {{3, 7, 1}}));
    fHooks.canvas = c.canvas;
    fHooks.marked = c.marked;
    EXPECT_EQ(validatePackage(1, c.imageNumber), c.expected);
    EXPECT_EQ(fMessages.texts(), c.messages);
}

// The third canvas value picks the rule: 1 needs a chosen image, so image number 0 fails and 4
// passes, and 2 needs at least as many marked images as the fourth value. Two of three fails,
// while three of three passes. The message uses "image" for a minimum of 1 and "images" for 3. The
// case names become parts of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValidatePackageTest,
    ::testing::Values(
        ValidationCase{"passes", {true, true, 0, 0}, 0, 0, 1, {}},
        ValidationCase{"template_missing",
                       {true, false, 0, 0},
                       0,
                       1,
                       -1,
                       {"This package contains an item that points to an invalid template file\u2026"}},
        ValidationCase{"two_marked_of_three",
                       {true, true, 2, 3},
                       2,
                       1,
                       -1,
                       {"This package contains an item that requires at least 3 images to be marked\u2026"}},
        ValidationCase{"none_marked_of_one",
                       {true, true, 2, 1},
                       0,
                       1,
                       -1,
                       {"This package contains an item that requires at least 1 image to be marked\u2026"}},
        ValidationCase{"three_marked_of_three", {true, true, 2, 3}, 3, 1, 1, {}},
        ValidationCase{"no_image_chosen", {true, true, 1, 0}, 0, 0, -1, {"An image needs to be selected\u2026"}},
        ValidationCase{"image_chosen", {true, true, 1, 0}, 0, 4, 1, {}}),
    [](const ::testing::TestParamInfo<ValidationCase>& info) { return std::string(info.param.name); });

// An empty package has its own result and shows no message, unlike a real failure. Two packages
// exist, so 3 lies past the end and 0 before the start.
TEST_F(PackagesTest, ValidateEdgeNumbersAndEmptyPackage) {
    TSittingHooks hooks;
    MPackageValidationHooks* old = gPackageValidationHooks.install(&hooks);
    add(makePackage("Empty", "1"));
    add(makePackage("Bad slot", "2", {{3, 41, 1}}));
    EXPECT_EQ(validatePackage(1, 1), kPackageIsEmpty);
    EXPECT_TRUE(fMessages.texts().empty());
    EXPECT_EQ(validatePackage(2, 1), -1) << "slot 41 does not exist";
    EXPECT_EQ(validatePackage(3, 1), -1);
    EXPECT_EQ(validatePackage(0, 1), -1);
    EXPECT_EQ(fMessages.texts().back(), "Package Number 0 does not exist\u2026");
    gPackageValidationHooks.install(nullptr);
    EXPECT_EQ(validatePackage(2, 1), -1) << "nothing to check against";
    // The hooks object is local, so the former hooks must be back before the test ends.
    gPackageValidationHooks.install(old);
}

// More than 99 packages are stored to show that three digit numbers are exported too. The total is
// 102 packages plus the header, the canvases and the media settings, with the unrelated key left
// out.
TEST_F(PackagesTest, ExportHoldsEveryPackageAndTheCanvases) {
    for (int n = 1; n <= 102; ++n)
        add(makePackage(("P" + std::to_string(n)).c_str(), ""));
    WriteToMyUserDefaults(tDefaultsArray(40, tDefaultsData(8, 1)), "OutputCanvases 03", false);
    WriteToMyUserDefaults(tDefaultsData(4, 2), "mediaPrefs 3", false);
    WriteToMyUserDefaults(tDefaultsData(4, 2), "unrelatedKey", false);
    const tPropertyListDictionary root = CopyPackagePreferencesToDictionary();
    ASSERT_EQ(root.size(), 1u);
    const auto& packages = std::get<tPropertyListDictionary>(root.at(kPackagesDictionaryKey).value);
    EXPECT_TRUE(packages.contains("Package 101"));
    EXPECT_TRUE(packages.contains("Package 102"));
    EXPECT_TRUE(packages.contains("OutputCanvases 03"));
    EXPECT_TRUE(packages.contains("mediaPrefs 3"));
    EXPECT_FALSE(packages.contains("unrelatedKey"));
    EXPECT_EQ(packages.size(), 102u + 3);
}

// Nine entries go in, three are taken and six are skipped without stopping the import. The skipped
// ones include a package of three bytes, a key with a leading zero although its value is sound, a
// canvas array of 39 entries where 40 pass, an unknown key and a text value. The unknown key must
// not reach the store.
TEST_F(PackagesTest, ImportTakesOnlySoundKnownKeys) {
    tPropertyListDictionary packages;
    packages[kPackageIdKey] = propertyListValue(packageIdValue({kPackageIdSignature, fourCC("pack"), 1}));
    packages["Package 1"] = propertyListValue(packageValue(makePackage("Imported", "77")));
    packages["Package 2"] = propertyListValue(tDefaultsData{1, 2, 3});
    packages["Package 02"] = propertyListValue(packageValue(makePackage("X", "")));
    packages["OutputCanvases 03"] = propertyListValue(tDefaultsArray(40, tDefaultsData(8, 1)));
    packages["OutputCanvases 04"] = propertyListValue(tDefaultsArray(39, tDefaultsData(8, 1)));
    packages["mediaPrefs 45"] = propertyListValue(tDefaultsData(4, 1));
    packages["settingsPasswordHash"] = propertyListValue(tDefaultsData(4, 1));
    packages["Package 3"] = tPropertyListValue{std::string("text")};
    const tPackageImportReport report = importPackageDictionary(packages);
    EXPECT_EQ(report.imported, (std::vector<std::string>{"OutputCanvases 03", "Package 1", kPackageIdKey}));
    EXPECT_EQ(report.skipped.size(), 6u);
    EXPECT_EQ(GetMyPackageName(1).text(), "Imported");
    EXPECT_FALSE(ReadFromMyUserDefaults("settingsPasswordHash"));
}

TEST_F(PackagesTest, FileRoundTripWithCreator) {
    TempDir folder;
    add(makePackage("Gold", "111"));
    const auto file = folder / "Vorn v14 Packages on 2026-01-01.plist";
    ASSERT_EQ(SaveToNewPackagePreferencesFile(file), noErr);
    tFinderInfo info;
    ASSERT_EQ(readFinderInfo(file, &info), noErr);
    EXPECT_EQ(info.creator, fourCC("KUVz"));

    // A second, empty backend makes sure that "Gold" can only come from the file.
    CMemoryUserDefaultsBackend other;
    setUserDefaultsBackend(&other);
    EXPECT_TRUE(LoadFromNewPackagesPreferencesFile(file));
    EXPECT_EQ(GetMyPackageName(1).text(), "Gold");
    EXPECT_TRUE(fMessages.texts().empty());
    // The local backend is destroyed at the end of this test, before the fixture's destructor
    // runs, so the fixture's own must be installed again first.
    setUserDefaultsBackend(&fBackend);
}

// A different creator code only leads to a message, and the import still goes ahead and returns
// true.
TEST_F(PackagesTest, ForeignCreatorWarnsAndImports) {
    TempDir folder;
    add(makePackage("Gold", "111"));
    const auto file = folder / "p.plist";
    ASSERT_EQ(SaveToNewPackagePreferencesFile(file), noErr);
    tFinderInfo info;
    info.creator = fourCC("ttxt");
    ASSERT_EQ(writeFinderInfo(file, info), noErr);
    EXPECT_TRUE(LoadFromNewPackagesPreferencesFile(file));
    EXPECT_EQ(fMessages.texts(), std::vector<std::string>{"This Preference File Was NOT Created with this App???"});
}

// The package is valid but lies at the top level of the file, not inside the packages dictionary,
// so nothing may be imported.
TEST_F(PackagesTest, FileWithoutThePackagesDictionaryIsRefused) {
    TempDir folder;
    const auto file = folder / "settings.plist";
    tPropertyListDictionary root;
    root["Package 1"] = propertyListValue(packageValue(makePackage("X", "")));
    ASSERT_EQ(writePropertyListFile(file, root, ePropertyListFormat::xml), noErr);
    EXPECT_FALSE(LoadFromNewPackagesPreferencesFile(file));
    EXPECT_FALSE(LoadFromNewPackagesPreferencesFile(folder / "absent.plist"));
    EXPECT_FALSE(ReadFromMyUserDefaults("Package 1"));
}

} // namespace

namespace {

// The dialog object is shared by the whole process. Resetting it on both sides keeps queued
// answers and recorded requests from passing between tests.
class PackageCommandsTest : public PackagesTest {
protected:
    PackageCommandsTest() { THeadlessFileDialogs::shared().reset(); }
    ~PackageCommandsTest() override { THeadlessFileDialogs::shared().reset(); }
};

// Cancelling has its own result code and shows no message, so the user gets no error for it. The
// recorded request also shows what the dialog was offered.
TEST_F(PackageCommandsTest, SaveCancelledWritesAndShowsNothing) {
    THeadlessFileDialogs::shared().queueCancel();
    EXPECT_EQ(SaveToNewPackagePreferencesFile(), userCanceledErr);
    EXPECT_TRUE(fMessages.texts().empty());
    const auto asked = THeadlessFileDialogs::shared().saveRequests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].proposedName, defaultPackagesFileName());
    EXPECT_EQ(asked[0].startFolder, defaultPreferencesFolder());
    EXPECT_EQ(asked[0].requiredExtension, "plist");
}

TEST_F(PackageCommandsTest, ProposedNameCarriesTheDate) {
    std::tm day{};
    day.tm_year = 126;
    day.tm_mon = 0;
    day.tm_mday = 2;
    // Noon keeps the date stable if mktime shifts the time by an hour for daylight saving. The
    // year counts from 1900 and the month from 0, so 126 and 0 mean January 2026.
    day.tm_hour = 12;
    EXPECT_EQ(defaultPackagesFileName(std::mktime(&day)), "Vorn v14 Packages on 2026-01-02");
}

// The failed save may show messages of its own, but never the confirmation.
TEST_F(PackageCommandsTest, SaveConfirmsOnlyAWrittenFile) {
    TempDir folder;
    add(makePackage("Gold", "111"));
    THeadlessFileDialogs::shared().queueChoice(folder / "missing folder" / "p");
    EXPECT_NE(SaveToNewPackagePreferencesFile(), noErr);
    for (const std::string& text : fMessages.texts())
        EXPECT_NE(text, "Preference File Saved at:");
    // Without clearing, messages from the failed save could spoil the exact comparison below.
    THeadlessAlerts::shared().clearShown();

    // The choice has no extension, and the file must appear as "p.plist".
    THeadlessFileDialogs::shared().queueChoice(folder / "p");
    EXPECT_EQ(SaveToNewPackagePreferencesFile(), noErr);
    EXPECT_TRUE(std::filesystem::exists(folder / "p.plist"));
    EXPECT_EQ(fMessages.texts(), std::vector<std::string>{"Preference File Saved at:"});
}

TEST_F(PackageCommandsTest, LoadUsesTheChosenFileAndCancelDoesNothing) {
    TempDir folder;
    add(makePackage("Gold", "111"));
    ASSERT_EQ(SaveToNewPackagePreferencesFile(folder / "p.plist"), noErr);
    CMemoryUserDefaultsBackend other;
    setUserDefaultsBackend(&other);
    THeadlessFileDialogs::shared().queueCancel();
    EXPECT_FALSE(LoadFromNewPackagesPreferencesFile());
    // The key is read directly because GetNumberOfPackages would create the header and hide
    // whether the cancelled load wrote one.
    EXPECT_FALSE(ReadFromMyUserDefaults(kPackageIdKey));
    THeadlessFileDialogs::shared().queueChoice(folder / "p.plist");
    EXPECT_TRUE(LoadFromNewPackagesPreferencesFile());
    EXPECT_EQ(GetMyPackageName(1).text(), "Gold");
    setUserDefaultsBackend(&fBackend);
}

// Older settings files keep the packages as resources, the header under 7000 and package 1 under
// 7001. The same load command must recognise such a file and take its packages, while a plain text
// file is refused.
TEST_F(PackageCommandsTest, LoadTakesAnOlderSettingsFilesPackages) {
    TempDir folder;
    const auto file = folder / "VORN-X v13 Prefs";
    FSpCreateResFile(file, fourCC("KUVz"), fourCC("pref"), 0);
    const SInt16 refNum = FSpOpenResFile(file, 3);
    ASSERT_GT(refNum, 0);
    tPackageIdStruct header;
    header.highest = 1;
    const auto headerBytes = packageIdValue(header);
    SaveStruct(headerBytes.data(), 7000, "header", long(headerBytes.size()), fourCC("Pref"));
    SaveStoredRecord(makePackage("Older", "7"), 7001, "package", fourCC("Pref"));
    // Closing the resource file writes the added resources out, so it has to happen before the
    // file is examined and loaded.
    CloseResFile(refNum);
    EXPECT_TRUE(isOlderSettingsFile(file));

    THeadlessFileDialogs::shared().queueChoice(file);
    EXPECT_TRUE(LoadFromNewPackagesPreferencesFile());
    EXPECT_EQ(GetMyPackageName(1).text(), "Older");

    const auto text = folder / "notes.txt";
    std::FILE* f = std::fopen(text.c_str(), "w");
    ASSERT_TRUE(f);
    std::fputs("not a settings file", f);
    std::fclose(f);
    EXPECT_FALSE(isOlderSettingsFile(text));
    EXPECT_FALSE(LoadFromNewPackagesPreferencesFile(text));
}

} // namespace
