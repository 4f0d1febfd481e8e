#pragma once
// Validating a window's fields: OK accepts a window only when every field it shows accepts its
// text (TEditText::GetValidationError). The first field that refuses is reported to the
// operator in the message alert (1001) with the field's message for its code, and selected so
// that the operator can correct it; the window stays open.

#include "platform/framework/Views.h"

#include <string>
#include <string_view>

class TEditText;

// The string list of the fields' messages: entries 1 to 6 by code, then those the fields name.
inline constexpr short kValidationMessagesID = 4122;
enum : short {
    kNotANumberMessage = 7,
    kNotADateMessage = 8,
    kNotATimeMessage = 9,
    kApostropheMessage = 10,
    kLeadingDashMessage = 11,
    kNotAWholeNumberMessage = 12,
};

// Entry `entry` of the messages, ^0 replaced by `parameter` (UTF-8).
std::string validationMessage(short entry, std::string_view parameter = {});

// Checks the enabled, shown fields of the window in their order; false when one refused (it
// was reported and selected).
bool validateWindowFields(TWindow& window);
void reportValidationError(TEditText& field, short code);
// The first enabled, shown field at or below `view` that refuses its text, with its code in
// `code`; null when every field accepts.
TEditText* findRefusingField(TView& view, short& code);
