#pragma once
// A student's school sitting as the operator starts it from the main window, with school
// photography on: Start Sitting, the student's name typed into the student dialog and taken with
// OK, then the demo's captures taken.

#include "support/OperatorSession.h"

#include "platform/toolbox/FourCharCode.h"

#include <gtest/gtest.h>

#include <string>

namespace vorn::test {

// Fails the test (fatally) when the sitting did not start or brought fewer than `captures`.
inline void startStudentSitting(COperatorSession& vornX, const std::string& student, long captures) {
    constexpr OSType dialog = fourCC("stnm");
    vornX.whenPosed(dialog, [&vornX, student] {
        vornX.click(dialog, fourCC("barc"));
        vornX.type(student);
        vornX.click(dialog, fourCC("ok  "));
    });
    vornX.click(station::kMain, fourCC("stsi"));
    ASSERT_TRUE(vornX.waitForWindow(station::kReview));
    ASSERT_GE(vornX.feedCaptures(), captures);
}

} // namespace vorn::test
