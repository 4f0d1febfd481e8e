#include "windows/shared/OptionKey.h"

#include <QGuiApplication>

namespace {

bool keyboardHoldsAlt() {
    return QGuiApplication::instance() && (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier);
}

} // namespace

constinit vorn::Installed<OptionKeySource> gOptionKeySource{keyboardHoldsAlt};
