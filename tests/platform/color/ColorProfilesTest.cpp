#include "platform/color/ColorProfiles.h"

#include "platform/color/TestProfiles.h"
#include "platform/toolbox/ResultCodes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

std::vector<UInt8> displayBytes() { return testprofiles::rgbProfile("Test Display", cmDisplayClass, 1.0); }

struct tBadProfileCase {
    const char* name;
    std::vector<UInt8> bytes;
};

std::vector<tBadProfileCase> badProfileCases() {
    std::vector<UInt8> wrongMagic = displayBytes();
    wrongMagic[36] = 'x';
    std::vector<UInt8> truncated = displayBytes();
    truncated.resize(truncated.size() / 2); // the header still claims the whole size
    std::vector<UInt8> lyingSize = displayBytes();
    lyingSize[0] = 0x7F; // a declared size far beyond the bytes
    std::vector<UInt8> headerOnly = displayBytes();
    headerOnly.resize(100);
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
    CMProfileRef profile = reinterpret_cast<CMProfileRef>(1);
    EXPECT_EQ(CMOpenProfileMemory(GetParam().bytes, &profile), cmProfileError);
    EXPECT_EQ(profile, nullptr);

    TempDir dir;
    testprofiles::writeBytes(dir / "bad.icc", GetParam().bytes);
    profile = reinterpret_cast<CMProfileRef>(1);
    EXPECT_EQ(CMOpenProfileFile(dir / "bad.icc", &profile), cmProfileError);
    EXPECT_EQ(profile, nullptr);
}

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

    EXPECT_EQ(CMOpenProfileFile(dir / "missing.icc", &opened), fnfErr);
    EXPECT_EQ(CMOpenProfileFile(dir.path(), &opened), fnfErr) << "a folder is not a profile file";
}

TEST(ColorProfiles, BuiltInSRGBIsTheDefaultRGBProfileOnly) {
    CMProfileRef opened = nullptr;
    ASSERT_EQ(CMGetDefaultProfileBySpace(cmRGBData, &opened), noErr);
    tOwnedProfile srgb(opened);
    EXPECT_EQ(CMGetProfileDataSpace(opened), OSType(cmRGBData));
    EXPECT_FALSE(CMGetProfileDescription(opened).empty());

    EXPECT_EQ(CMGetDefaultProfileBySpace(cmGrayData, &opened), cmProfileNotFound);
    EXPECT_EQ(opened, nullptr);
}

TEST(ColorProfiles, BytesRoundTripAndClonesOutliveTheOriginal) {
    const std::vector<UInt8> bytes = displayBytes();
    CMProfileRef first = nullptr;
    ASSERT_EQ(CMOpenProfileMemory(bytes, &first), noErr);
    CMProfileRef clone = CMCloneProfileRef(first);
    CMCloseProfile(first);
    tOwnedProfile kept(clone);

    std::vector<UInt8> copied;
    ASSERT_EQ(CMCopyProfileBytes(clone, &copied), noErr);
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

} // namespace
