/*
 * Flushes a mounted volume and then an unset reference number, and checks that only the failure
 * beeps and shows a message.
 */
#include "utilities/files/VolumeFlush.h"

#include "platform/framework/KeyEvents.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/files/FileErrors.h"
#include "utilities/files/FolderTreeFixture.h"

#include <gtest/gtest.h>

namespace {

using VolumeFlushTest = FolderTreeTest;

TEST_F(VolumeFlushTest, AMountedVolumeFlushesQuietly) {
    resetSysBeepCount();
    EXPECT_EQ(flushOneVolume(diskRefNum()), noErr);
    EXPECT_EQ(sysBeepCount(), 0);
    EXPECT_TRUE(fMessages.texts().empty());
}

TEST_F(VolumeFlushTest, AFailureBeepsAndSaysWhatAndWhy) {
    resetSysBeepCount();
    EXPECT_EQ(flushOneVolume(kUnsetVolumeRefNum), nsvErr);
    EXPECT_EQ(sysBeepCount(), 1);
    // The expected texts are looked up by entry number, so empty entries would match each other;
    // the next line rules that out for the first.
    EXPECT_EQ(fMessages.texts(), ShownMessages::entries(4100, {9, fileErrorMessageEntry(nsvErr)}));
    EXPECT_FALSE(fMessages.texts().front().empty());
}

} // namespace
