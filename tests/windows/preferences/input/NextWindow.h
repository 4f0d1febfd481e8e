#pragma once
// Answers the window a panel poses next, once it is posing: `work` gets it (the front window).
// A window posed so can be saved as a screenshot too.

#include "platform/framework/Views.h"
#include "windows/framework/Widgets.h"
#include "support/WindowTestKit.h"

#include <QTimer>
#include <QWidget>

#include <string>

#include <gtest/gtest.h>

#include <functional>

inline void answerNextWindow(std::function<void(TWindow&)> work) {
    QTimer::singleShot(0, [work = std::move(work)] {
        TWindow* posed = frontWindow();
        ASSERT_NE(posed, nullptr);
        work(*posed);
    });
}

inline void screenshotOf(TWindow& window, const std::string& name) {
    vorn::test::processEvents();
    const std::filesystem::path path = vorn::test::screenshotFolder() / (name + ".png");
    QWidget* top = widgetOf(window);
    if (!top || !top->grab().save(QString::fromStdString(path.string())))
        ADD_FAILURE() << "cannot save the screenshot " << path;
}
