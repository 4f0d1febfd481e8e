/*
 * Turns a Qt key event into the toolbox's form, one character byte and a set of modifier flags.
 * keyEventOf joins the two halves: characterOf tries fixed codes first and the typed text last,
 * while modifiersOf maps each flag on its own.
 */
#include "windows/framework/KeyTranslation.h"

#include "platform/toolbox/MacRoman.h"

#include <QKeyEvent>

#include <cctype>

UInt16 modifiersOf(Qt::KeyboardModifiers modifiers) {
    UInt16 flags = 0;
    // The control key plays the command key's part on this platform.
    if (modifiers & Qt::ControlModifier)
        flags |= cmdKey;
    if (modifiers & Qt::ShiftModifier)
        flags |= shiftKey;
    if (modifiers & Qt::AltModifier)
        flags |= optionKey;
    if (modifiers & Qt::MetaModifier)
        flags |= controlKey;
    return flags;
}

UInt16 clickModifiersOf(Qt::KeyboardModifiers modifiers) {
    // Shift goes before the mapping, so Shift+Alt gives optionKey alone, while Shift+Control still
    // gives both flags.
    if (modifiers & Qt::AltModifier)
        modifiers &= ~Qt::ShiftModifier;
    return modifiersOf(modifiers);
}

unsigned char characterOf(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Return:
        return 13;
    case Qt::Key_Enter:
        return 3;
    case Qt::Key_Left:
        return 28;
    case Qt::Key_Right:
        return 29;
    case Qt::Key_Up:
        return 30;
    case Qt::Key_Down:
        return 31;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Delete:
        return 127;
    default:
        break;
    }
    const QString text = event.text();
    // With Control held the text is a control character; a command key names its letter.
    const bool controlText = !text.isEmpty() && text.at(0).unicode() < 0x20;
    // Ctrl+S arrives as text 0x13, so the letter is taken from the key code instead: 's', or 'S'
    // with Shift held.
    if ((text.isEmpty() || controlText) && event.key() >= 0x20 && event.key() <= 0x7E) {
        const char key = char(event.key());
        return (event.modifiers() & Qt::ShiftModifier) ? key : char(std::tolower(key));
    }
    if (text.isEmpty())
        return 0;
    // Just the first code point counts; one without a Mac OS Roman equivalent gives 0.
    return unicodeToMacRoman(text.toUcs4().value(0)).value_or(0);
}

tKeyEvent keyEventOf(const QKeyEvent& event) { return tKeyEvent{characterOf(event), modifiersOf(event.modifiers())}; }
