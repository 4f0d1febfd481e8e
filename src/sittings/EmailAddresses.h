#pragma once
// Customers' e-mail addresses kept with their images for the later upload.

#include <string_view>

// Whether an operator's or customer's text is acceptable as an e-mail address: none of
// / \ " ' + = , ; : in it, a letter last, no ".@" or "@.", no "www" after the "@", and an "@" and
// a "." in more than five characters.
bool isValidEmailAddress(std::string_view address);
