#pragma once
// The windows a student's start asks besides the student dialog: window 1298 when the dialog was
// cancelled and no student is known ('rtry' tries again, 'rtrn' or Escape go back to the main
// window), and window 1811, the first customer number of the student's pictures in 'stno'
// (1 to 32767; a number the field refuses keeps the window open).

#include <optional>

inline constexpr short kNoStudentViewID = 1298;
inline constexpr short kFirstCustomerNumberViewID = 1811;

// True when the operator tries again.
bool askRetryForStudentOnScreen();
// The number left with OK; none when cancelled.
std::optional<long> askFirstCustomerNumberOnScreen(long current);
