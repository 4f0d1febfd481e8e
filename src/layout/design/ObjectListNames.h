#pragma once
// What the designer's object list shows for each object: its kind's name (string list 4111; a
// stamp's from 4114 by its kind), an image slot with its letter among the slots, a node with its
// image number, and in a template a file-name stamp with the letter of the slot it names.
// Headless: the list view asks here.

#include "layout/objects/LayoutObject.h"

#include <string>

inline constexpr short kObjectKindNamesID = 4111;
inline constexpr short kStampKindNamesID = 4114;

// The name of the object at `place` (0-based, drawing order) of the objects; `inTemplate` gives
// file-name stamps the letter of the nearest image slot before them ("?" when there is none).
// UTF-8.
std::string objectListName(const tLayoutObjectList& objects, size_t place, bool inTemplate);
// The letter of the slot that is the n-th image slot (from 1): 'A' for the first.
char slotLetter(int slotOrdinal);
