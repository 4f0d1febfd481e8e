/*
 * Checks the failure helpers by catching what they throw: the error code, the message number and
 * the decimal code in the text must come through, while noErr and a valid pointer must throw
 * nothing.
 */
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/ResultCodes.h"

#include <gtest/gtest.h>

namespace {

TFailure caught(void (*action)()) {
    try {
        action();
    } catch (const TFailure& failure) {
        return failure;
    }
    // Records the failure without ending the test, so the caller still needs an object to compare.
    ADD_FAILURE() << "nothing was thrown";
    return TFailure(noErr, 0);
}

TEST(Failure, CarriesTheCodeAndTheMessageNumber) {
    const TFailure failure = caught([] { Failure(paramErr, 0x12345678); });
    EXPECT_EQ(failure.GetError(), paramErr);
    EXPECT_EQ(failure.GetMessage(), 0x12345678);
    EXPECT_NE(std::string(failure.what()).find("-50"), std::string::npos);
}

TEST(Failure, FailOSErrThrowsOnlyForAnError) {
    EXPECT_NO_THROW(FailOSErr(noErr));
    EXPECT_EQ(caught([] { FailOSErr(fnfErr); }).GetError(), fnfErr);
}

TEST(Failure, FailNILThrowsMemFullForNull) {
    const int value = 0;
    EXPECT_NO_THROW(FailNIL(&value));
    EXPECT_EQ(caught([] { FailNIL(nullptr); }).GetError(), memFullErr);
}

} // namespace
