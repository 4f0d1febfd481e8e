// The libgphoto2 camera with a real camera on USB; without one there is nothing to test.

#include "capture/tethered/GPhotoCamera.h"
#include "capture/tethered/DeliveryFile.h"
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
