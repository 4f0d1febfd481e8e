#pragma once
// A key pressed on the screen as the review window's key decisions know it: the classic
// character and virtual key code (the function keys, Home, End, the page keys, keypad Enter and
// Clear included, which the framework's own key events leave out).

#include "review/ReviewKeys.h"

#include <optional>

class QKeyEvent;

// None for a key held with Control or Meta (a command key) or one the review window has no
// use for by code or character.
std::optional<tReviewKey> reviewKeyOf(const QKeyEvent& event);
