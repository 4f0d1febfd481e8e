/*
 * Owns the main window and reports whether it is shown or in front. Constructing the object
 * registers the view classes, so that the window can be made from its resource by class name; the
 * open command makes it once and afterwards only shows and selects it.
 */
#include "app/views/StationWindowsOnScreen.h"

#include "app/CommandPoster.h"
#include "app/views/MainWindow.h"
#include "app/views/ProgressWindow.h"
#include "platform/framework/windows/Controls.h"
#include "platform/framework/windows/ViewClasses.h"
#include "platform/framework/windows/ViewResources.h"

void registerStationViewClasses() {
    registerFrameworkViewClasses();
    registerViewClass<TMainWindow>("TMainWindow");
    registerViewClass<TProgressWindow>("TProgressWindow");
}

TStationWindowsOnScreen::TStationWindowsOnScreen() { registerStationViewClasses(); }

TStationWindowsOnScreen::~TStationWindowsOnScreen() = default;

bool TStationWindowsOnScreen::MainWindowShown() { return fMainWindow && fMainWindow->IsShown(); }

bool TStationWindowsOnScreen::MainWindowIsFront() { return fMainWindow && frontWindow() == fMainWindow.get(); }

bool TStationWindowsOnScreen::PerformWindowCommand(long command) {
    if (command != cOpenMainWindow)
        return false;
    if (!fMainWindow) {
        std::unique_ptr<TWindow> made = NewTemplateWindow(kMainWindowViewID);
        auto* main = dynamic_cast<TMainWindow*>(made.get());
        if (!main)
            return false;
        // The cast succeeded, so ownership moves from made to fMainWindow. After a failed cast
        // made still owns the window and destroys it on return.
        made.release();
        fMainWindow.reset(main);
    }
    ShowMainWindow();
    return true;
}

void TStationWindowsOnScreen::ShowMainWindow() {
    if (!fMainWindow)
        return;
    fMainWindow->Show(true);
    fMainWindow->Select();
}
