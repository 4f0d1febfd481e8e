/*
 * Spreads a window over its whole display and answers its clear buttons. TBaseWindow::DoEvent
 * passes presses of its buttons to the virtual HandleBaseButtons, so a subclass changes one button
 * by overriding that and handing the others on. TIdleWindow does so for 'but4': its idle pass
 * keeps the button's title in step with the Option key, and a press with the key held chooses a
 * folder and then posts a Return to the window. It is a cohandler of the application from
 * DoPostCreate until its destructor.
 */
#include "windows/shared/FullDisplayWindows.h"

#include "platform/files/FileSpecs.h"
#include "platform/framework/Application.h"
#include "platform/framework/FileDialogs.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/SittingFolderSettings.h"
#include "windows/shared/OptionKey.h"
#include "windows/shared/SharedWindows.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

#include <algorithm>

namespace {

constexpr OSType kButton1 = fourCC("but1");
constexpr OSType kButton4 = fourCC("but4");
constexpr OSType kImageNumber = fourCC("imag");
constexpr OSType kFolderField = fourCC("fldr");
constexpr OSType kCentred = fourCC("xxxx");
constexpr OSType kWideText = fourCC("text");

constexpr short kChooseFolderPrompt = 12;

OSType identifierOf(TEventHandler* source) {
    const auto* view = dynamic_cast<TView*>(source);
    return view ? view->GetIdentifier() : 0;
}

} // namespace

// --- TBaseWindow ---

void TBaseWindow::DoPostCreate() {
    TWindow::DoPostCreate();
    placeOnItsDisplay(*this);
    QWidget* widget = widgetOf(*this);
    if (!widget)
        return;
    const tGlobalRect display = fullDisplayOf(*widget);
    const QSize displaySize(display.width(), display.height());
    if (QWidget* centred = subviewPlacedByHand(*this, kCentred))
        centred->move(centredOnDisplay(displaySize, centred->size()));
    // The width runs from the text's own left edge: at x 100 on a display 1920 wide it becomes
    // 1820. A text that starts beyond the right edge gets 0, not a negative width.
    if (QWidget* text = subviewPlacedByHand(*this, kWideText))
        text->resize(std::max(0, displaySize.width() - text->x()), text->height());
}

void TBaseWindow::DoEvent(EventNumber, TEventHandler* source) {
    const OSType from = identifierOf(source);
    // The four codes differ only in their last character, so they are consecutive numbers and one
    // range test covers them. 'but2' and 'but3' pass it too and get -1 from the base handler. A
    // source that is not a view counts as 0, outside the range.
    if (from >= kButton1 && from <= kButton4)
        HandleBaseButtons(from);
}

int TBaseWindow::HandleBaseButtons(OSType identifier) {
    if (identifier == kButton1) {
        if (auto* number = findSubViewAs<TEditText>(*this, kImageNumber)) {
            number->SetText("0");
            number->SelectAll();
            if (QWidget* field = widgetOf(*number))
                field->setFocus(Qt::OtherFocusReason);
        }
        return 0;
    }
    if (identifier == kButton4) {
        if (auto* folder = findSubViewAs<TEditText>(*this, kFolderField)) {
            folder->SetText("");
            if (QWidget* field = widgetOf(*folder))
                field->setFocus(Qt::OtherFocusReason);
        }
        return 0;
    }
    return -1;
}

// --- TIdleWindow ---

TIdleWindow::~TIdleWindow() {
    // Taken off the application's cohandlers before the window is gone, or idle calls would reach
    // a destroyed object.
    if (gApplication)
        gApplication->InstallCohandler(this, false);
}

void TIdleWindow::DoPostCreate() {
    TBaseWindow::DoPostCreate();
    fOptionDown = false;
    SetIdleFreq(0);
    if (gApplication)
        gApplication->InstallCohandler(this, true);
}

bool TIdleWindow::DoIdle(IdlePhase phase) {
    if (phase != idleContinue)
        return false;
    auto* button = findSubViewAs<TButton>(*this, kButton4);
    const bool down = optionKeyHeld();
    // The title is set only when the key changes. The state starts as not held, so the title from
    // the resource stands until Option first goes down.
    if (button && down != fOptionDown) {
        fOptionDown = down;
        button->SetTitle(down ? "Select\xE2\x80\xA6" : "Clear");
    }
    return false;
}

int TIdleWindow::HandleBaseButtons(OSType identifier) {
    // The key is asked again here, as fOptionDown is only as fresh as the last idle pass.
    if (identifier != kButton4 || !optionKeyHeld())
        return TBaseWindow::HandleBaseButtons(identifier);
    std::filesystem::path start;
    FSSpec sittings;
    const tSittingDirectoryStruct& folders = *getMySittingDirectoryPrefs();
    // When the main sitting folder cannot be resolved, the start path stays empty and the chooser
    // is opened all the same.
    if (FSMakeFSSpec(folders.mainFolderVolume, folders.mainFolderID, Str255(""), &sittings) == noErr)
        (void)pathFromFSSpec(&sittings, &start);
    const tFileDialogAnswer chosen = chooseFolder(kChooseFolderPrompt, start);
    if (!chosen)
        return 0;
    if (auto* folder = findSubViewAs<TEditText>(*this, kFolderField)) {
        // Only the last part of the path is kept: a folder chosen as /Sittings/Smith puts "Smith"
        // in the field.
        folder->SetText(chosen->filename().string());
        if (QWidget* field = widgetOf(*folder))
            field->clearFocus();
    }
    // The window's default action follows, as if the operator pressed Return.
    if (QWidget* widget = widgetOf(*this)) {
        // Posted and not sent, so the Return is handled after this button's event has finished;
        // Qt's event queue then owns and frees both events.
        QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r"));
        QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r"));
    }
    return 0;
}
