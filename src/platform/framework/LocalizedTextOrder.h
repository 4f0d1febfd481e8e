#pragma once
// The localised text order of names in lists: letters compare first, case and accents only
// break ties (the international order of the user's language; without one, a neutral Latin
// order, since the plain byte order of the "C" locale would put "Zoe" before "adam").

#include <string_view>

// -1, 0 or 1 as `a` sorts before, equal to or after `b`; both Mac OS Roman.
int compareLocalizedText(std::string_view macRomanA, std::string_view macRomanB);
