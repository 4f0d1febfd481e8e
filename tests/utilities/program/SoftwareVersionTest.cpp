/*
 * Checks that both version calls return 0 and give the same non-empty text, the one
 * vornVersionString returns.
 */
#include "utilities/program/SoftwareVersion.h"

#include "platform/toolbox/PascalString.h"
#include "platform/toolbox/Version.h"

#include <gtest/gtest.h>

namespace {

TEST(SoftwareVersion, IsTheBuildVersion) {
    Str255 text;
    EXPECT_EQ(GetSoftwareVersion(text), 0);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.text(), vornVersionString());
    Str255 second;
    EXPECT_EQ(GetSoftwareVersion2(second), 0);
    EXPECT_EQ(second, text);
}

} // namespace
