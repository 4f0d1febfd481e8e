#pragma once
// Edits an operator makes in a designer window, for tests that cannot include the designer's
// views beside the drop page's (both name their zoom tool).

#include <cstddef>

class TDesignWindow;

// The layout's first object alone selected and duplicated. Answers how many objects the layout
// has then, 0 when the layout is not marked changed.
size_t duplicateFirstObject(TDesignWindow& designer);
