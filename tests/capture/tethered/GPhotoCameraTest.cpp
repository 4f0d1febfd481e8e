// The libgphoto2 camera with a real camera on USB; without one there is nothing to test.

#include "capture/tethered/GPhotoCamera.h"
#include "capture/tethered/DeliveryFile.h"
#include "capture/tethered/TetheredCameraHandler.h"
#include "support/LiveAllocations.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace vorn::tethered;

namespace {

TEST(GPhotoCamera, AnAttachedCameraTakesAPictureThatDownloadsWhole) {
    CGPhotoCamera camera;
    const tCameraStatus opened = camera.open();
    if (opened != tCameraStatus::ok)
        GTEST_SKIP() << "no camera attached: libgphoto2 found none it could open (status " << int(opened) << ")";
    EXPECT_FALSE(camera.model().empty());
    ASSERT_EQ(camera.capture(), tCameraStatus::ok);
    std::vector<tCameraItem> added;
    for (int wait = 0; wait < 30 && added.empty(); ++wait)
        ASSERT_EQ(camera.waitForEvents(std::chrono::seconds(1), added), tCameraStatus::ok);
    ASSERT_FALSE(added.empty()) << "the camera announced no picture";
    TempDir temp;
    CDeliveryFile file(temp / "picture", added.front().size);
    ASSERT_EQ(camera.download(added.front(), [&](std::uint64_t offset, const char* data,
                                                 std::size_t length) { return file.append(offset, data, length); }),
              tCameraStatus::ok);
    EXPECT_TRUE(file.finish()) << file.error();
    tSettingChoices iso;
    if (camera.readSetting(tCameraSetting::iso, iso) == tCameraStatus::ok && iso.current >= 0) {
        EXPECT_EQ(camera.writeSetting(tCameraSetting::iso, iso.current), tCameraStatus::ok);
    }
}

} // namespace

namespace {

// The Nikon and Canon inputs with no camera attached try to connect one at every poll, for as
// long as the station runs: each try must leave nothing behind. The backend is the one the
// input makes for its brand.
struct tBrandCase {
    const char* name;
    tTetheredBrand brand;
};

class GPhotoCameraWithNoCamera : public testing::TestWithParam<tBrandCase> {};

TEST_P(GPhotoCameraWithNoCamera, TriesToConnectLeaveNothingBehind) {
    const std::unique_ptr<MCameraBackend> camera = gTetheredBackendMaker.get()(GetParam().brand);
    ASSERT_TRUE(camera);
    for (int n = 0; n < 3; ++n)
        if (camera->open() == tCameraStatus::ok)
            GTEST_SKIP() << "a camera of the brand is attached to this machine";
    const std::size_t before = LiveAllocatedBytes();
    for (int n = 0; n < 30; ++n)
        EXPECT_EQ(camera->open(), tCameraStatus::notConnected);
    const std::size_t after = LiveAllocatedBytes();
    EXPECT_LE(after, before + 4096) << "live bytes grew over 30 tries from " << before << " to " << after;
}

INSTANTIATE_TEST_SUITE_P(Brands, GPhotoCameraWithNoCamera,
                         testing::Values(tBrandCase{"nikon", tTetheredBrand::nikon},
                                         tBrandCase{"canon", tTetheredBrand::canon}),
                         [](const testing::TestParamInfo<tBrandCase>& info) { return std::string(info.param.name); });

} // namespace
