#include "Wiring.h"

#include "spooler/app/ProcessorWiring.h"
#include "spooler/app/SpoolerApplication.h"
#include "spooler/app/SpoolerStartup.h"
#include "windows/spooler/BackgroundPrintWindow.h"
#include "windows/spooler/SpoolerFrontRequests.h"
#include "windows/spooler/SpoolerPreferencesWindow.h"
#include "windows/spooler/SpoolerWindowsOnScreen.h"

#include <QApplication>
#include <QGuiApplication>

#include <string>
#include <vector>

namespace {

// On a display: the spooler's application with its control window; the job loop runs in its
// event loop.
int runOnScreen(int& argc, char** argv, const tSpoolerOptions& options) {
    // The widget application comes first, so the fonts and the event loop are its.
    QApplication qt(argc, argv);
    QApplication::setStyle("Fusion");
    const CProcessorWiring wiring;
    const CProcessorScreenWiring screen;
    startSpoolerProgram();
    tSpoolerSession session;
    if (!startServing(options, session))
        return 1;
    registerSpoolerViewClasses();
    CSpoolerWindowsOnScreen windows;
    TSpoolerApplication::tHooks hooks;
    hooks.windows = &windows;
    hooks.shiftHeldAtStart = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    hooks.stopRequested = &CProcessorScreenWiring::StopRequested;
    TSpoolerApplication application(session, hooks);
    const std::unique_ptr<TWindow> window = openSpoolerWindow(options.keepClearOf, options.behindWithoutRoom);
    if (!window)
        return 1;
    // The photo station's Spooler button asks for the window at this socket.
    const CSpoolerFrontRequests frontRequests;
    application.Run();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const tSpoolerOptions options = parseSpoolerArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (const int status = checkSpoolerOptions(options); status >= 0)
        return status;
    // A single pass over the jobs is for scripts: it needs no display.
    if (options.headless || options.once)
        return runVornProcessor(options);
    return runOnScreen(argc, argv, options);
}
