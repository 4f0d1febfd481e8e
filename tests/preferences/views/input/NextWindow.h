#pragma once
// Answers the window a panel poses next, once it is posing: `work` gets it (the front window).

#include "platform/framework/Views.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

inline void answerNextWindow(std::function<void(TWindow&)> work) {
    QTimer::singleShot(0, [work = std::move(work)] {
        TWindow* posed = frontWindow();
        ASSERT_NE(posed, nullptr);
        work(*posed);
    });
}
