#pragma once
// The guard both window kits (WindowTestKit.h, OperatorSession.h) put around an operator's input.

#include <QWidget>

#include <functional>

namespace vorn::test {

// Delivers an operator's input to `target` (`deliver` sends the event) and fails the test when the
// target or a widget it lies in (its window; for a menu, the bar and the window it belongs to) is
// destroyed by a handler before the delivery is over: a command must not free the window, menu
// or control whose own handler is still on the stack. Qt's code would go on in the freed widget, a fault
// the sanitizers cannot see inside Qt and only a plain build shows, at random.
void deliverInput(QWidget& target, const std::function<void()>& deliver);

} // namespace vorn::test
