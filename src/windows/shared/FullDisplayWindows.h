#pragma once
// The full-display windows that put a question to the operator or a customer (docs/WINDOWS.md,
// "Base windows"): the image number and the folder name of the image selection and the kiosk are
// these, posed by the sittings' windows and the program's alike, so they live below both.

#include "platform/framework/Views.h"
#include "windows/framework/Controls.h"

// A full-display window: 'but1' clears the image number 'imag' and selects it, 'but4' clears the
// folder field 'fldr' and gives it the keys; 'xxxx' is centred on the display, 'text' reaches its
// right edge. Events of other sources are not the window's: they go nowhere.
class TBaseWindow : public TWindow {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    // 0 when the button was handled, -1 otherwise.
    virtual int HandleBaseButtons(OSType identifier);
};

// A base window whose 'but4' reads "Select…" while Option is held (it then chooses a folder for
// 'fldr' and acts as Return) and "Clear" otherwise; it idles on every pass to see the key.
class TIdleWindow : public TBaseWindow {
public:
    ~TIdleWindow() override;
    void DoPostCreate() override;
    bool DoIdle(IdlePhase phase) override;
    int HandleBaseButtons(OSType identifier) override;

private:
    bool fOptionDown = false;
};
