#pragma once
// The basic controls: thin views over their widgets. Qt draws them, lays them out and takes the
// input; each class keeps its identifier and event number and sends the event up the handler
// chain (view → window → application) when the operator acts on it. A control's event number
// comes from the widget's dynamic property `eventNumber`, else its class's default below.
// Texts are UTF-8.

#include "platform/framework/Views.h"

#include <QStringList>

#include <string>
#include <vector>

class QImage;

// Event numbers the controls send unless their resource gives another.
enum : EventNumber {
    mButtonHit = 1,
    mCheckBoxHit = 2,
    mEditTextLeft = 3,
    mListSelection = 4,
    mPopupHit = 11, // a popup item was chosen; the popup tells which (1-based)
};

class TControl : public TView {
public:
    EventNumber GetEventNumber() const { return fEventNumber; }
    void SetEventNumber(EventNumber eventNumber) { fEventNumber = eventNumber; }
    bool IsEnabled() const;
    void SetEnabled(bool enabled);
    bool IsShown() const;
    void Show(bool shown);

    // Sends the control's event from the control up the chain.
    void SendEvent() { DoEvent(fEventNumber, this); }

    // Reads `eventNumber` and connects the widget's signals (ConnectWidget).
    void DoPostCreate() override;

protected:
    explicit TControl(EventNumber eventNumber) : fEventNumber(eventNumber) {}
    // Connects the widget's signals to the control; the base connects none.
    virtual void ConnectWidget() {}
    // Sends the event as one event of the application (for the widget's signals).
    void ReportOperatorAction();

private:
    EventNumber fEventNumber;
};

// A label (QLabel).
class TStaticText : public TControl {
public:
    TStaticText() : TControl(0) {}
    std::string GetText() const;
    void SetText(const std::string& text);
};

// A one-line editable text (QLineEdit); leaving it or Return sends its event when it has one.
class TEditText : public TControl {
public:
    TEditText() : TControl(0) {}
    std::string GetText() const;
    void SetText(const std::string& text);
    // Selects the whole text and takes the keyboard focus.
    void SelectAll();
    // The field's check when its window is validated (OK): 0 accepts the text, another code
    // refuses it and names the message the operator is shown (FieldValidation.h). The base
    // accepts any text.
    virtual short GetValidationError() { return 0; }
    virtual std::string GetValidationMessage(short code);

protected:
    void ConnectWidget() override;
};

// A push or tool button; a press sends the event and may end a modal pose.
class TButton : public TControl {
public:
    TButton() : TControl(mButtonHit) {}
    std::string GetTitle() const;
    void SetTitle(const std::string& title);
    // Presses the button as the operator would.
    void Press();

protected:
    void ConnectWidget() override;
};

class TCheckBox : public TButton {
public:
    TCheckBox() { SetEventNumber(mCheckBoxHit); }
    bool IsOn() const;
    void SetOn(bool on);
};

// A group of radio buttons (each a subview with its identifier). Choosing one sends the chosen
// button's identifier as the event number.
class TCluster : public TControl {
public:
    TCluster() : TControl(0) {}
    // The identifier of the chosen button; 0 when none is chosen.
    OSType GetChosen() const;
    void SetChosen(OSType identifier);

protected:
    void ConnectWidget() override;
};

// A radio button inside a cluster; the cluster reports for it.
class TRadio : public TButton {
public:
    TRadio() { SetEventNumber(0); }
    bool IsOn() const;
};

// A popup: a combo box, or a button whose menu holds the items of its property `menuItems`
// ("-" a separator, which still counts). Choosing an item sends mPopupHit; GetChosenItem is the
// item chosen, from 1.
class TPopup : public TControl {
public:
    TPopup() : TControl(mPopupHit) {}
    short GetChosenItem() const { return fChosenItem; }
    short CountItems() const;
    std::vector<std::string> GetItemTexts() const;
    void SetItemEnabled(short item, bool enabled);
    // Chooses the item as the operator would (the event is sent); out of range does nothing.
    void Choose(short item);
    // Shows the item as chosen without an event (a combo box's current item).
    void SetChosenItem(short item);

protected:
    void ConnectWidget() override;

private:
    short fChosenItem = 0;
};

class TProgressBar : public TControl {
public:
    TProgressBar() : TControl(0) {}
    long GetValue() const;
    void SetValue(long value);
    void SetMaximum(long maximum);
    long GetMaximum() const;
};

// A picture fitted into the view, keeping its proportions.
class TPictureView : public TControl {
public:
    TPictureView() : TControl(0) {}
    void SetPicture(const QImage& picture);
    bool HasPicture() const;

protected:
    void ConnectWidget() override;
};

// A scrolling area (QScrollArea) around the views inside it.
class TScroller : public TControl {
public:
    TScroller() : TControl(0) {}
    void ScrollTo(int x, int y);
};

// A list of texts (QListWidget); a change of the selection sends the event. Rows from 1.
class TListView : public TControl {
public:
    TListView() : TControl(mListSelection) {}
    void SetItems(const std::vector<std::string>& items);
    std::vector<std::string> GetItems() const;
    // The selected row; 0 when none is.
    short GetSelectedRow() const;
    void SelectRow(short row);

protected:
    void ConnectWidget() override;
};

// Registers the framework's own classes (TWindow, the controls above); safe to call again.
void registerFrameworkViewClasses();
