/*
 * Exercises opening, copying, comparing and keeping of colour profiles, with small profiles built
 * in memory by testprofiles. The usual path is bytes, then an open from memory or from a file in a
 * TempDir, then a reference handed to a tOwnedProfile, then questions about class, space or
 * description. Kept profiles are state shared by the whole process, so the tests that count them
 * begin with forgetKeptColorProfiles.
 */
#include "platform/color/ColorProfiles.h"

#include "platform/color/TestProfiles.h"
#include "platform/toolbox/ResultCodes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

std::vector<UInt8> displayBytes() { return testprofiles::rgbProfile("Test Display", cmDisplayClass, 1.0); }

struct tBadProfileCase {
    const char* name;
    std::vector<UInt8> bytes;
};

std::vector<tBadProfileCase> badProfileCases() {
    std::vector<UInt8> wrongMagic = displayBytes();
    // Bytes 36 to 39 of an ICC header hold the signature 'acsp'. Spoiling its first letter leaves
    // the declared size correct, so the signature alone is wrong.
    wrongMagic[36] = 'x';
    std::vector<UInt8> truncated = displayBytes();
    truncated.resize(truncated.size() / 2); // the header still claims the whole size
    std::vector<UInt8> lyingSize = displayBytes();
    // The size field is big-endian in bytes 0 to 3, so 0x7F in front claims at least 0x7F000000
    // bytes, about two billion.
    lyingSize[0] = 0x7F; // a declared size far beyond the bytes
    std::vector<UInt8> headerOnly = displayBytes();
    // An ICC header takes 128 bytes, so 100 bytes end inside it, though the signature at byte 36
    // is still there.
    headerOnly.resize(100);
    // The tag count follows the 128-byte header, so the fill below also turns the count into
    // 0xFFFFFFFF.
    std::vector<UInt8> noTags = displayBytes();
    // Header intact, tag table garbage: the engine itself must refuse it.
    for (size_t i = 128; i < noTags.size(); ++i)
        noTags[i] = 0xFF;
    return {{"empty", {}},
            {"jpegStart", {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F'}},
            {"headerOnly", headerOnly},
            {"wrongMagic", wrongMagic},
            {"truncated", truncated},
            {"declaredSizeTooLarge", lyingSize},
            {"garbageTagTable", noTags}};
}

class NotAProfile : public testing::TestWithParam<tBadProfileCase> {};

TEST_P(NotAProfile, IsRefusedFromMemoryAndFromAFile) {
    // A non-null dummy that is never followed: the null check below can pass only if the failing
    // call cleared the pointer itself.
    CMProfileRef profile = reinterpret_cast<CMProfileRef>(1);
    EXPECT_EQ(CMOpenProfileMemory(GetParam().bytes, &profile), cmProfileError);
    EXPECT_EQ(profile, nullptr);

    TempDir dir;
    testprofiles::writeBytes(dir / "bad.icc", GetParam().bytes);
    // The memory call left the pointer null, so the dummy is set again to make the second check
    // mean something.
    profile = reinterpret_cast<CMProfileRef>(1);
    EXPECT_EQ(CMOpenProfileFile(dir / "bad.icc", &profile), cmProfileError);
    EXPECT_EQ(profile, nullptr);
}

// The case names become part of the test names, where GoogleTest takes letters and digits but no
// spaces, and they have to be unique.
INSTANTIATE_TEST_SUITE_P(Bytes, NotAProfile, testing::ValuesIn(badProfileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ColorProfiles, FileProfileTellsItsClassSpaceAndDescription) {
    TempDir dir;
    testprofiles::writeBytes(dir / "display.icc", displayBytes());
    CMProfileRef opened = nullptr;
    ASSERT_EQ(CMOpenProfileFile(dir / "display.icc", &opened), noErr);
    tOwnedProfile profile(opened);
    EXPECT_EQ(CMGetProfileClass(opened), OSType(cmDisplayClass));
    EXPECT_EQ(CMGetProfileDataSpace(opened), OSType(cmRGBData));
    EXPECT_EQ(CMGetProfileDescription(opened), "Test Display");

    // `opened` is reused for the failing calls; the reference from the successful open stays with
    // `profile`.
    EXPECT_EQ(CMOpenProfileFile(dir / "missing.icc", &opened), fnfErr);
    EXPECT_EQ(CMOpenProfileFile(dir.path(), &opened), fnfErr) << "a folder is not a profile file";
}

TEST(ColorProfiles, BuiltInSRGBIsTheDefaultRGBProfileOnly) {
    CMProfileRef opened = nullptr;
    ASSERT_EQ(CMGetDefaultProfileBySpace(cmRGBData, &opened), noErr);
    tOwnedProfile srgb(opened);
    EXPECT_EQ(CMGetProfileDataSpace(opened), OSType(cmRGBData));
    EXPECT_FALSE(CMGetProfileDescription(opened).empty());

    // `opened` still points to the sRGB profile on entry, so the null check shows that this
    // failure clears it too.
    EXPECT_EQ(CMGetDefaultProfileBySpace(cmGrayData, &opened), cmProfileNotFound);
    EXPECT_EQ(opened, nullptr);
}

TEST(ColorProfiles, BytesRoundTripAndClonesOutliveTheOriginal) {
    const std::vector<UInt8> bytes = displayBytes();
    CMProfileRef first = nullptr;
    ASSERT_EQ(CMOpenProfileMemory(bytes, &first), noErr);
    CMProfileRef clone = CMCloneProfileRef(first);
    // The original goes before the clone is first used, so everything below depends on the clone
    // holding the profile by itself.
    CMCloseProfile(first);
    tOwnedProfile kept(clone);

    std::vector<UInt8> copied;
    ASSERT_EQ(CMCopyProfileBytes(clone, &copied), noErr);
    // The copy has to be the very bytes that were opened, not an equivalent profile written out
    // anew.
    EXPECT_EQ(copied, bytes);
    EXPECT_EQ(CMGetProfileDescription(clone), "Test Display");

    CMProfileRef again = nullptr;
    ASSERT_EQ(CMOpenProfileMemory(copied, &again), noErr);
    tOwnedProfile reopened(again);
    EXPECT_TRUE(CMProfilesAreEqual(clone, again));

    CMProfileRef srgb = nullptr;
    ASSERT_EQ(CMGetDefaultProfileBySpace(cmRGBData, &srgb), noErr);
    tOwnedProfile other(srgb);
    EXPECT_FALSE(CMProfilesAreEqual(clone, srgb));
}

// Opening a profile again, from its file or from the same bytes, finds the one kept open; a
// file changed since is read afresh.
TEST(ColorProfiles, OpenProfilesAreKeptByFileAndContentUntilTheFileChanges) {
    forgetKeptColorProfiles();
    TempDir dir;
    const std::filesystem::path file = dir / "printer.icc";
    testprofiles::writeBytes(file, testprofiles::rgbProfile("Printer One", cmOutputClass, 1.8));
    // EXPECT is used because GoogleTest's ASSERT macros need a function returning void. The
    // description is made before `profile` is destroyed, so it is read while the reference is
    // still held.
    const auto descriptionOf = [&](const std::filesystem::path& path) {
        CMProfileRef opened = nullptr;
        EXPECT_EQ(CMOpenProfileFile(path, &opened), noErr);
        tOwnedProfile profile(opened);
        return CMGetProfileDescription(opened);
    };
    EXPECT_EQ(descriptionOf(file), "Printer One");
    // Serves as the baseline: the opens that follow must leave this count as it is.
    const std::size_t kept = keptColorProfileCount(); // by content and by file
    EXPECT_EQ(descriptionOf(file), "Printer One");
    std::vector<UInt8> bytes;
    {
        CMProfileRef opened = nullptr;
        ASSERT_EQ(CMOpenProfileFile(file, &opened), noErr);
        tOwnedProfile profile(opened);
        ASSERT_EQ(CMCopyProfileBytes(opened, &bytes), noErr);
    }
    CMProfileRef fromMemory = nullptr;
    ASSERT_EQ(CMOpenProfileMemory(bytes, &fromMemory), noErr);
    // This reference is held across the rewrite of the file below, to show that the old profile
    // lives on for whoever has it open.
    tOwnedProfile sameBytes(fromMemory);
    EXPECT_EQ(keptColorProfileCount(), kept) << "the same file and bytes were kept again";

    // Same size, other bytes, a later change: the kept profile no longer answers for the file.
    testprofiles::writeBytes(file, testprofiles::rgbProfile("Printer Two", cmOutputClass, 1.8));
    // Both descriptions have 11 letters, so the size gives no hint of the change. Moving the time
    // two seconds on makes it visible even where both writes fall within one tick of the file
    // system's clock.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(2));
    EXPECT_EQ(descriptionOf(file), "Printer Two");
    EXPECT_EQ(CMGetProfileDescription(fromMemory), "Printer One") << "a reference open keeps its profile";
    forgetKeptColorProfiles();
}

TEST(ColorProfiles, KeepsOnlyTheMostRecentlyUsedProfiles) {
    forgetKeptColorProfiles();
    // Each number gives another description and so other bytes, which makes every profile a
    // separate entry; five more than the limit are opened.
    for (std::size_t i = 0; i < kKeptColorProfiles + 5; ++i) {
        CMProfileRef opened = nullptr;
        ASSERT_EQ(
            CMOpenProfileMemory(testprofiles::rgbProfile("Profile " + std::to_string(i), cmDisplayClass, 2.2), &opened),
            noErr);
        // Closed at once, so the count below is of kept profiles and not of references still open.
        CMCloseProfile(opened);
    }
    EXPECT_EQ(keptColorProfileCount(), kKeptColorProfiles);
    forgetKeptColorProfiles();
    EXPECT_EQ(keptColorProfileCount(), 0u);
}

TEST(ColorProfiles, OneFileOpenedOnSeveralThreadsAtOnceGivesOneProfile) {
    forgetKeptColorProfiles();
    TempDir dir;
    testprofiles::writeBytes(dir / "display.icc", displayBytes());
    std::vector<CMProfileRef> opened(6, nullptr);
    // The results start at 1, which is not noErr, so a thread that stored nothing would show. Both
    // vectors have their full size before the threads start, and each thread writes only its own
    // element, so no lock is needed here.
    std::vector<OSErr> results(opened.size(), 1);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < opened.size(); ++t)
        threads.emplace_back([&, t] { results[t] = CMOpenProfileFile(dir / "display.icc", &opened[t]); });
    // The results may be read only after the joins, which order the threads' writes before the
    // checks.
    for (std::thread& thread : threads)
        thread.join();
    for (std::size_t t = 0; t < opened.size(); ++t) {
        tOwnedProfile profile(opened[t]);
        EXPECT_EQ(results[t], noErr);
        EXPECT_EQ(CMGetProfileDescription(opened[t]), "Test Display");
    }
    // Six opens of one file must share their entries: two in total, not two per thread.
    EXPECT_EQ(keptColorProfileCount(), 2u) << "one entry by content and one by file";
    forgetKeptColorProfiles();
}

} // namespace
