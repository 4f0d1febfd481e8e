#include "layout/design/DesignTools.h"

#include <gtest/gtest.h>

namespace {

TEST(DesignTools, EveryObjectToolMakesAnObjectOfItsKind) {
    const CLongRect_AC bounds{IntToFixed(10), IntToFixed(20), IntToFixed(110), IntToFixed(220)};
    for (OSType tool : designTools()) {
        const auto object = newObjectOfKind(tool, bounds);
        if (!isObjectTool(tool)) {
            EXPECT_EQ(object, nullptr) << toolName(tool);
            continue;
        }
        ASSERT_NE(object, nullptr) << toolName(tool);
        EXPECT_EQ(object->GetTypeCode(), tool) << toolName(tool);
        EXPECT_EQ(object->Bounds(), bounds) << toolName(tool);
        EXPECT_NE(toolName(tool), "Unknown Tool");
    }
    EXPECT_EQ(toolName(fourCC("zoom")), "Zoom Tool");
    EXPECT_EQ(toolName(fourCC("xxxx")), "Unknown Tool");
    EXPECT_EQ(newObjectOfKind(fourCC("xxxx"), bounds), nullptr);
}

} // namespace
