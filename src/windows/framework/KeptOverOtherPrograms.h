#pragma once
// A window kept over every other program's window on the display (a window manager's frames and
// menus, a spooler's window) and under the program's own windows that stand over it (the questions
// it asks), whatever maps or restacks meanwhile. Raising it once is not enough: without a window
// manager a window mapped later comes over it, and a window manager stacks the windows it manages
// among themselves. A connection of its own to the display follows the root's children; when
// another program's window that covers part of it stands over it, it goes over that window, and a
// window of the program's own that should stand over it and does not is raised (through the window
// manager where one manages it), or the window goes under it where nothing else would come over it
// then. Without an X display it does nothing. Event thread only.

#include "windows/framework/LaterOnce.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QSocketNotifier;
class QWidget;
struct xcb_connection_t;

class CKeptOverOtherPrograms : public QObject {
public:
    // The program's shown top-level windows that stand over it, asked again at each change.
    using tStandingOver = std::function<std::vector<QWidget*>()>;

    // `top`: a top-level window no window manager manages (override-redirect), shown.
    CKeptOverOtherPrograms(QWidget& top, tStandingOver standingOver);
    ~CKeptOverOtherPrograms() override;
    CKeptOverOtherPrograms(const CKeptOverOtherPrograms&) = delete;
    CKeptOverOtherPrograms& operator=(const CKeptOverOtherPrograms&) = delete;

    // Puts the windows in order once the events being handled are over.
    void RestackLater();

private:
    void ReadEvents();
    void Restack();

    QPointer<QWidget> fTop;
    tStandingOver fStandingOver;
    xcb_connection_t* fConnection = nullptr;
    QSocketNotifier* fNotifier = nullptr;
    CLaterOnce fRestack{*this, [this] { Restack(); }};
};
