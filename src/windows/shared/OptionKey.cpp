#include "windows/shared/OptionKey.h"

#include "windows/framework/ButtonKeys.h"

#include <QGuiApplication>

namespace {

// Alt that pressed a button's letter is not the Option key: the key presses it as a click does.
bool keyboardHoldsAlt() {
    return QGuiApplication::instance() && (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier) &&
           !altIsAButtonsKey();
}

} // namespace

// Not a question: the keyboard answers on a display; tests install their own.
constinit vorn::Installed<OptionKeySource> gOptionKeySource{keyboardHoldsAlt};
