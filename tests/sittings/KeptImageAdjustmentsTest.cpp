// The fine adjustment an image keeps, read by the decode and thumbnail workers: they must get the
// record the last write left without waiting for the event thread, which may be busy for long.

#include "sittings/KeptImageAdjustments.h"

#include "SittingFilesFixture.h"
#include "platform/framework/EventThread.h"
#include "platform/resources/ResourceManager.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "settings/OlderSettingsResources.h"
#include "sittings/ImageAdjustmentDefaults.h"
#include "sittings/PerImageRecordFiles.h"
#include "support/TestCoreApplication.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace {

using namespace std::chrono_literals;

// Long enough that only a worker waiting for the event thread runs into it.
constexpr auto kEventThreadBusyAtMost = 10s;

vorn::tImageAdjustments greyAndBrighter() {
    vorn::tImageAdjustments values;
    values[vorn::tAdjustment::saturation] = 0;
    values[vorn::tAdjustment::brightness] = 0.25;
    return values;
}

class KeptImageAdjustmentsTest : public FileCopyFixture {
protected:
    void SetUp() override {
        FileCopyFixture::SetUp();
        fImagePath = makeFolder("sitting") / "SMITH_001.jpg";
        writeFile(fImagePath, "jpeg data");
        fImage = existingSpec(fImagePath);
    }

    void keep(const vorn::tImageAdjustments& values) {
        myCocoaImageColorAdjustInfo record;
        setRecordValues(record, values);
        ASSERT_EQ(saveColorAdjustToFile(fImage, &record), noErr);
    }

    // What a worker reads while the event thread is held in an event of its own until the read is
    // done: nothing when the worker could not read without it (the hold then ran out).
    std::optional<vorn::tImageAdjustments> readByAWorkerWhileTheEventThreadIsBusy() {
        std::mutex mutex;
        std::condition_variable changed;
        bool busy = false, read = false, readInTime = false;
        vorn::tImageAdjustments values;
        QTimer::singleShot(0, [&] {
            std::unique_lock lock(mutex);
            busy = true;
            changed.notify_all();
            readInTime = changed.wait_for(lock, kEventThreadBusyAtMost, [&] { return read; });
        });
        vorn::runOffEventThread([&] {
            {
                std::unique_lock lock(mutex);
                changed.wait_for(lock, kEventThreadBusyAtMost, [&] { return busy; });
            }
            const vorn::tImageAdjustments got = keptImageAdjustments(fImage);
            const std::lock_guard lock(mutex);
            values = got;
            read = true;
            changed.notify_all();
        });
        if (!readInTime)
            return std::nullopt;
        return values;
    }

    CTestCoreApplication fApplication;
    ShownMessages fMessages;
    std::filesystem::path fImagePath;
    FSSpec fImage;
};

TEST_F(KeptImageAdjustmentsTest, AWorkerReadsTheLatestRecordWhileTheEventThreadIsBusy) {
    ScopedSetting<SInt16> on(getMyNewOneUpPrefs()->useCoreImageColorAdjust, 1);
    EXPECT_EQ(readByAWorkerWhileTheEventThreadIsBusy(), vorn::tImageAdjustments{}) << "no record yet";

    keep(greyAndBrighter());
    EXPECT_EQ(readByAWorkerWhileTheEventThreadIsBusy(), greyAndBrighter());
    EXPECT_EQ(keptImageAdjustments(fImage), greyAndBrighter()) << "the event thread reads the same";

    // Written again: the next read sees the new record, nothing older.
    vorn::tImageAdjustments warmer = greyAndBrighter();
    warmer[vorn::tAdjustment::saturation] = 1.5;
    keep(warmer);
    EXPECT_EQ(readByAWorkerWhileTheEventThreadIsBusy(), warmer);
    EXPECT_TRUE(fMessages.texts().empty());
}

// The worker's read follows the same rules as the event thread's: the switch off reads neutral
// values, and so does a record that is not one of ours, which is reported.
TEST_F(KeptImageAdjustmentsTest, AWorkerReadsNeutralValuesWhereTheEventThreadWould) {
    {
        ScopedSetting<SInt16> on(getMyNewOneUpPrefs()->useCoreImageColorAdjust, 1);
        keep(greyAndBrighter());
    }
    EXPECT_EQ(readByAWorkerWhileTheEventThreadIsBusy(), vorn::tImageAdjustments{}) << "the switch off";

    ScopedSetting<SInt16> on(getMyNewOneUpPrefs()->useCoreImageColorAdjust, 1);
    FSpCreateResFile(fImagePath, 0, 0, 0);
    const SInt16 fork = FSpOpenResFile(fImagePath, fsRdWrPerm);
    ASSERT_NE(fork, -1);
    const std::vector<unsigned char> shortRecord(20, 0x7F);
    SaveStruct(shortRecord.data(), kCocoaColorAdjustResID, "damaged", long(shortRecord.size()), kImageRecordResType);
    CloseResFile(fork);
    vorn::tImageAdjustments read = greyAndBrighter();
    vorn::runOffEventThread([&] { read = keptImageAdjustments(fImage); });
    EXPECT_EQ(read, vorn::tImageAdjustments{});
    EXPECT_EQ(fMessages.texts().size(), 1u);
    EXPECT_EQ(keptImageAdjustments(fImage), vorn::tImageAdjustments{});
    EXPECT_EQ(fMessages.texts().size(), 2u) << "the event thread reports it as well";
}

} // namespace
