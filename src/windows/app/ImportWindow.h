#pragma once
// The import window (view resource 1125, 'impw'), posed by the utilities window's Import: 'addi'
// adds images or folders of images to the list 'list'; Import ('ok  ') copies them into a new
// folder of the main images folder named in 'name' and closes, or says why it did not and stays.
// However it closes, nothing stays listed.

#include "platform/framework/Views.h"
#include "windows/framework/WindowWidgets.h"

class TImportWindow : public TWindow, public MChecksBeforeOK {
public:
    ~TImportWindow() override;
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    bool CheckBeforeOK() override;

private:
    void ShowList();
};
