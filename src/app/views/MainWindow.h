#pragma once
// The main window: the photo station's home screen, made from view resource 1000. Its buttons
// and popups start sittings, open the review and utilities windows and run the batch jobs;
// Escape, Quit and the close box quit. What has no window yet is shown disabled.

#include "platform/framework/Views.h"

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
};

// "Vorn-Fenlark" and the input part for the input type (the configuration's name for 15).
std::string mainWindowTitle(short inputType, const std::string& configurationName);
