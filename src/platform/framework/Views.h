#pragma once
// The headless base of views and windows: an event handler with a four-character identifier
// whose next handler is its superview, and for a window the application. A view owns its
// subviews and finds them by identifier; the open windows are kept front to back so that lookups
// by identifier and the "front window" work the same with and without a screen.
//
// The window framework (windows/framework) gives a view its widget: the view owns it and
// deletes it with itself. Here the widget is only a QObject, so the models never see a widget
// header; showing, raising and titling go through the widget's Qt properties.

#include "platform/framework/EventHandler.h"

#include <QPointer>

#include <memory>
#include <string>
#include <vector>

class QObject;
class TWindow;

class TView : public TEventHandler {
public:
    explicit TView(OSType identifier = 0) : fIdentifier(identifier) {}
    ~TView() override;

    OSType GetIdentifier() const { return fIdentifier; }
    void SetIdentifier(OSType identifier) { fIdentifier = identifier; }

    // The enclosing view (not owned); it becomes the next handler.
    TView* GetSuperView() const;
    void SetSuperView(TView* superView);
    // The window the view lies in (the view itself for a window); null when it lies in none.
    TWindow* GetWindow();

    // Subviews are owned by their superview and freed with it; answers the view added.
    TView* AddSubView(std::unique_ptr<TView> view);
    std::unique_ptr<TView> RemoveSubView(TView* view);
    std::vector<TView*> GetSubViews() const;
    // This view or the first view below it (depth first, in the order they were added) with the
    // identifier; null when there is none.
    TView* FindSubView(OSType identifier);

    // Called once the view's fields and subviews are in place (a view built from a view
    // resource); the base does nothing.
    virtual void DoPostCreate() {}

    // The view's widget (owned), or null for a view without one.
    QObject* GetWidgetObject() const { return fWidget.data(); }
    void SetWidgetObject(QObject* widget);

private:
    OSType fIdentifier;
    CHandlerRef fSuperView;
    std::vector<std::unique_ptr<TView>> fSubViews;
    QPointer<QObject> fWidget;
};

class TWindow : public TView {
public:
    // A new window is the front window; its next handler is the application.
    explicit TWindow(OSType identifier = 0);
    ~TWindow() override;

    bool IsShown() const { return fShown; }
    void Show(bool shown);
    // Brings the window to the front (a window that must never come forward does nothing).
    virtual void Select();
    // The screen made the window the active one: it goes to the front of the list.
    void NoteActivated();
    // The title, UTF-8.
    std::string GetTitle() const { return fTitle; }
    void SetTitle(const std::string& title);
    // What the close box does; the base hides the window (its owner frees it).
    virtual void Close();

private:
    bool fShown = false;
    std::string fTitle;
};

// The open windows, front first.
std::vector<TWindow*> windowsFrontToBack();
// The same, held weakly, for a walk whose work may free windows: a freed one reads as null.
std::vector<CHandlerRef> windowReferencesFrontToBack();
TWindow* frontWindow();
// The front-most open window with that identifier, or null.
TWindow* findWindowByIdentifier(OSType identifier);
