// A script command that brings the photo station to the front, on the offscreen display.

#include "windows/app/ScriptCommandHostOnScreen.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

namespace {

TEST(ScriptCommandHostOnScreen, TheStationComesToTheFrontWithTheRightWindowTakingTheKeys) {
    vorn::test::ensureWidgetApplication();
    TScriptCommandHostOnScreen host;
    QWidget main, palette, hidden;
    palette.setWindowFlags(Qt::Tool);
    main.show();
    palette.show();
    vorn::test::processEvents();

    // Nothing of the station active (the companion program was in front): a window that is not
    // a palette takes the keys, and a hidden window stays hidden.
    QApplication::setActiveWindow(nullptr);
    EXPECT_EQ(QApplication::activeWindow(), nullptr);
    host.BringStationToFront();
    vorn::test::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &main);
    EXPECT_FALSE(hidden.isVisible());

    // A question waiting for the operator's answer takes them, even from the window active last.
    QWidget question;
    question.setWindowModality(Qt::ApplicationModal);
    question.show();
    vorn::test::processEvents();
    main.activateWindow();
    vorn::test::processEvents();
    host.BringStationToFront();
    vorn::test::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &question);
}

} // namespace
