#include "windows/shared/OptionKey.h"

#include <QGuiApplication>

namespace {

bool keyboardHoldsAlt() {
    return QGuiApplication::instance() && (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier);
}

} // namespace

// Not a question: the keyboard answers on a display; tests install their own.
constinit vorn::Installed<OptionKeySource> gOptionKeySource{keyboardHoldsAlt};
