#pragma once
// The main window: the photo station's home screen, made from view resource 1000. Its title names
// the current input; its buttons and popups start sittings, open images for review, run the batch
// jobs and open the utilities windows and the about box; Escape, Quit and the close box quit.
// Files and folders dropped on it from the file manager are opened for review.
//
// What each control does is one table in MainWindow.cpp (a button by its identifier, a popup item
// by its popup and number). The ways into review and the batches are enabled while there is an
// input handler, whose list they fill; an action that goes through a menu command is enabled
// exactly when the application's menu set-up enables that command.

#include "platform/framework/Views.h"
#include "windows/framework/DataDrag.h"

#include <memory>
#include <string>

inline constexpr short kMainWindowViewID = 1000;

class TMainWindow : public TWindow {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void DoKeyEvent(const tKeyEvent& event) override;
    // The close box quits, as Quit does.
    void Close() override;

    // The title by the current input type; the 'sste' text for the input types of list 4003.
    void UpdateTitle();
    // Starts a sitting of the current input: a card sitting for input type 1, else a direct one.
    void doStartSittingSwitch();
    // Enables the controls as what they do is available now (the menu set-up, the preview-images
    // setting); the station calls it whenever it shows the window.
    void UpdateControls();

private:
    // Files and folders dropped from the file manager open as the desktop opens them (OpenOld).
    std::unique_ptr<TSimpleDragHandler> fFileDrop;
};

// "Vorn-Fenlark" and the input part for the input type (the configuration's name for 15).
std::string mainWindowTitle(short inputType, const std::string& configurationName);
