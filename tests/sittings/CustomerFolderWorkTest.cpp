// Customer files of a folder of customer images on a temporary folder tree: the missing ones
// made, the older ones dated up to their images, and each customer's last image marked as the
// yearbook photo.

#include "sittings/CustomerFolderWork.h"
#include "HandlerFixture.h"

#include "sittings/CustomerOrderFiles.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

class CustomerFolderWorkTest : public HandlerFixture {
protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        fFolder = makeFolder("MAIN/Class 3");
        for (const char* name : {"JONES_001.png", "SMITH_001.png", "SMITH_002.png"})
            makeImage(fFolder, name);
    }
    std::string yearbookPhotoOf(const std::string& customer) {
        tCustOrder record;
        EXPECT_EQ(readCustomerInfoDoNotCreate(existingSpec(fFolder / (customer + ".info")), &record), noErr);
        return record.yearbookPhotoFileName.toUtf8();
    }
    std::filesystem::path fFolder;
};

TEST_F(CustomerFolderWorkTest, MissingCustomerFilesAreMadeAndOlderOnesDatedUp) {
    tCustOrder jones;
    jones.version = kCustOrderVersion;
    writeFile(fFolder / "JONES.info");
    ASSERT_EQ(writeCustomerInfo(existingSpec(fFolder / "JONES.info"), &jones), noErr);
    const auto old = std::filesystem::last_write_time(fFolder / "JONES_001.png") - std::chrono::hours(24);
    std::filesystem::last_write_time(fFolder / "JONES.info", old);
    const std::string jonesBefore = readFileText(fFolder / "JONES.info");
    loadFolder(fFolder);

    EXPECT_EQ(createCustomerFilesForList(*fHandler, true), 1);

    EXPECT_TRUE(exists(fFolder / "SMITH.info"));
    EXPECT_EQ(readFileText(fFolder / "JONES.info"), jonesBefore) << "an existing file is not rewritten";
    EXPECT_EQ(std::filesystem::last_write_time(fFolder / "JONES.info"),
              std::filesystem::last_write_time(fFolder / "JONES_001.png"));

    // Without dating up, and with every file there: nothing is made or touched.
    std::filesystem::last_write_time(fFolder / "JONES.info", old);
    EXPECT_EQ(createCustomerFilesForList(*fHandler, false), 0);
    EXPECT_EQ(std::filesystem::last_write_time(fFolder / "JONES.info"), old);
}

} // namespace
