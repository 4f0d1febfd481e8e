#pragma once
// The station's alerts and progress windows open over the window that asked, as its questions do,
// clear of its bar and buttons: the progress of Apply This Image's Colour to All and the message
// of Fine Adjustment with its setting off over the review window, the quit question over the main
// window. From a review window holding captures; on the offscreen platform at each display size
// and on the virtual display.

#include "support/KeptRecord.h"
#include "support/OperatorSession.h"
#include "support/PlacementChecks.h"

#include "platform/framework/Views.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "windows/framework/Widgets.h"

#include <gtest/gtest.h>

#include <QSize>
#include <QWidget>

#include <functional>
#include <string>

namespace vorn::test::placement {

inline QWidget* shownWindow(OSType identifier) {
    TWindow* window = findWindowByIdentifier(identifier);
    QWidget* widget = window ? widgetOf(*window) : nullptr;
    return widget && widget->isVisible() ? widget : nullptr;
}

// `untilItStands`: waits until the alert stands where the display shows it (a window manager frames
// and places it late), before it is measured; none where it stands as it shows. `coverOnTheDisplay`:
// what the progress window covers as the display has it, which a window manager framing it may not
// yet have told the program as it goes.
inline void expectAlertsAndProgressOverTheWindowThatAsked(
    COperatorSession& vornX, QSize display, const std::function<void(const QWidget&)>& untilItStands = {},
    const std::function<QRect(const QWidget&)>& coverOnTheDisplay = [](const QWidget& top) { return coverOf(top); }) {
    const OSType kOK = fourCC("ok  ");
    // The colour adjustment on: its record is what Apply This Image's Colour to All gives.
    vorn::test::CKeptRecord oneUp(getMyNewOneUpPrefs());
    oneUp->useCoreImageColorAdjust = 1;
    const CProgressWindowsSeen progress([&](QWidget& window) {
        if (const QWidget* review = shownWindow(station::kReview))
            expectCoverOverWindow(coverOnTheDisplay(window), window, *review, display,
                                  "the progress of Apply This Image's Colour to All");
        else
            ADD_FAILURE() << "the progress window showed without the review window";
    });
    const OSType applyToAll = fourCC("apco");
    vornX.whenPosed(applyToAll, [&] { vornX.click(applyToAll, kOK); });
    vornX.activate(station::kReview);
    vornX.chooseMenu("Review", "Apply This Image's Colour to All");
    vornX.settle();
    EXPECT_GE(progress.Seen(), 1) << "no progress window showed";

    oneUp->useCoreImageColorAdjust = 0;
    vornX.answerEveryAlert(1054, "The camera hot folder still holds images", "Keep");
    const struct {
        const char* name;
        short alert;
        const char* message;
        const char* button;
        OSType over;
        std::function<void()> ask;
    } alerts[] = {
        {"Fine Adjustment's message", 1001, "Preference NOT Turned ON", "OK", station::kReview,
         [&] { vornX.click(station::kReview, fourCC("colr")); }},
        {"the quit question", 1000, "Do you want to quit", "Cancel", station::kMain,
         [&] {
             vornX.activate(station::kReview);
             vornX.key(Qt::Key_Escape);
             ASSERT_TRUE(vornX.waitForWindow(station::kMain));
             vornX.activate(station::kMain);
             // On a real display the main window takes the keys when the display has shown it,
             // which a loaded machine does late: the operator's Escape comes after.
             ASSERT_TRUE(vornX.runUntil([] {
                 const QWidget* main = shownWindow(station::kMain);
                 return main && main->isActiveWindow();
             })) << "the main window never took the keys";
             vornX.key(Qt::Key_Escape);
         }},
    };
    for (const auto& alert : alerts) {
        SCOPED_TRACE(alert.name);
        bool asked = false;
        vornX.whileAlertIsUp(
            alert.alert, alert.message,
            [&] {
                asked = true;
                const QWidget* box = alertShown();
                const QWidget* over = shownWindow(alert.over);
                ASSERT_TRUE(box && over) << "the alert or the window that asked is not shown";
                if (untilItStands)
                    untilItStands(*box);
                expectOverWindow(*box, *over, display, alert.name);
                vornX.screenshotOfDisplay("alert-" + std::to_string(alert.alert) + "-" + std::to_string(display.width()));
            },
            alert.button);
        alert.ask();
        vornX.settle();
        EXPECT_TRUE(asked) << alert.name << " was not shown";
    }
}

} // namespace vorn::test::placement
