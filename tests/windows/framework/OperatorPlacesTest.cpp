#include "windows/framework/OperatorPlaces.h"

#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMoveEvent>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

#include <initializer_list>
#include <iterator>
#include <string>

namespace {

// The frame's top left from the inside's under openbox: its left edge and title bar.
const QPoint kFrameEdge(1, 20);

// A shown floating window, framed by a window manager, that the program moves and the window
// system reports moves of.
class CFramedWindow {
public:
    CFramedWindow() { fTop.show(); }

    // The program sets the inside's place: Qt sends the move with the frame's.
    void asked(QPoint place) { note(place, place - kFrameEdge, false); }
    // The window system reports where the inside stands now.
    void reported(QPoint place) { note(place, place, true); }

    // As a window is made at a place remembered as the operator's: asked for, then taken as theirs.
    void remembered(QPoint place) {
        asked(place);
        takeAsTheOperatorsPlace(fTop);
    }

    bool atTheOperatorsPlace() const { return standsWhereTheOperatorPutIt(fTop); }
    QPoint place() const { return fTop.geometry().topLeft(); }

private:
    void note(QPoint inside, QPoint moved, bool spontaneous) {
        QMoveEvent move(moved, fTop.geometry().topLeft());
        if (spontaneous)
            QSpontaneKeyEvent::setSpontaneous(&move);
        fTop.setGeometry(QRect(inside, fTop.size()));
        noteFloatingWindowMove(fTop, move);
    }

    QWidget fTop{nullptr, Qt::Tool};
};

struct tReports {
    std::string name;
    std::initializer_list<QPoint> asked, reported;
    bool operators;
    // The last place asked for is the operator's, remembered from an earlier run.
    bool remembered = false;
};

// The rule tries a window at its alignment and moves it on aside; the reports come later. Only a
// place no request explains is the operator's.
TEST(OperatorPlaces, TheReportsOfTheProgramsOwnMovesOfAFramedWindowAreNotTheOperators) {
    vorn::test::ensureWidgetApplication();
    const QPoint aligned(1000, 713), aside(1000, 275), dragged(640, 300);
    for (const tReports& reports : {
             tReports{"each asked place reported", {aligned, aside}, {aligned, aside}, false},
             tReports{"the first asked place reported, the next not yet", {aligned, aside}, {aligned}, false},
             tReports{"dragged after the reports", {aligned, aside}, {aligned, aside, dragged}, true},
             // Framing it, openbox may report the inside at the display's corner first.
             tReports{"a place in between reported before the asked one", {aside}, {QPoint(0, 0), aside}, false},
             tReports{"the operator's remembered place reported", {dragged}, {dragged}, true, true},
             tReports{"a place in between reported before the operator's remembered one",
                      {dragged},
                      {QPoint(0, 0), dragged},
                      true,
                      true},
             // A report may come twice, or after a later one.
             tReports{"reported out of order and twice", {aligned, aside}, {aside, aligned, aside}, false},
             tReports{"dragged while an asked place is awaited", {aligned, aside}, {aligned, dragged}, true},
         }) {
        SCOPED_TRACE(reports.name);
        CFramedWindow window;
        for (QPoint place : reports.asked)
            if (reports.remembered && place == *std::prev(reports.asked.end()))
                window.remembered(place);
            else
                window.asked(place);
        for (QPoint place : reports.reported)
            window.reported(place);
        EXPECT_EQ(window.atTheOperatorsPlace(), reports.operators);
    }
}

// Qt takes each report as where the window stands: the window ends where the program asked last,
// or where the operator dragged it.
TEST(OperatorPlaces, AWindowEndsAtThePlaceAskedLastWhateverOrderTheReportsComeIn) {
    vorn::test::ensureWidgetApplication();
    const QPoint aligned(1000, 713), aside(1000, 275), dragged(640, 300);
    struct tEnd {
        const char* name;
        std::initializer_list<QPoint> reported;
        QPoint standsAt;
    };
    for (const tEnd& end : {tEnd{"reported in order", {aligned, aside}, aside},
                            tEnd{"the earlier place reported last", {aside, aligned}, aside},
                            tEnd{"dragged after the reports", {aligned, aside, dragged}, dragged}}) {
        SCOPED_TRACE(end.name);
        CFramedWindow window;
        window.asked(aligned);
        window.asked(aside);
        for (QPoint place : end.reported)
            window.reported(place);
        QCoreApplication::processEvents();
        EXPECT_EQ(window.place(), end.standsAt);
    }
}

} // namespace
