#pragma once
// The headless base of views and windows: an event handler with a four-character identifier
// whose next handler is its superview, and for a window the application. The window layer adds
// drawing, frames and controls to these classes; the open windows are kept front to back so
// that lookups by identifier and the "front window" work the same with and without a screen.

#include "platform/framework/EventHandler.h"

#include <vector>

class TWindow;

class TView : public TEventHandler {
public:
    explicit TView(OSType identifier = 0) : fIdentifier(identifier) {}

    OSType GetIdentifier() const { return fIdentifier; }
    void SetIdentifier(OSType identifier) { fIdentifier = identifier; }

    // The enclosing view (not owned); it becomes the next handler.
    TView* GetSuperView() const;
    void SetSuperView(TView* superView);

private:
    OSType fIdentifier;
    CHandlerRef fSuperView;
};

class TWindow : public TView {
public:
    // A new window is the front window; its next handler is the application.
    explicit TWindow(OSType identifier = 0);
    ~TWindow() override;

    bool IsShown() const { return fShown; }
    void Show(bool shown) { fShown = shown; }
    // Brings the window to the front.
    void Select();

private:
    bool fShown = false;
};

// The open windows, front first.
std::vector<TWindow*> windowsFrontToBack();
TWindow* frontWindow();
// The front-most open window with that identifier, or null.
TWindow* findWindowByIdentifier(OSType identifier);
