#pragma once
// The choices of printing the canvas for every customer in their window (view 1189): 'grou' one
// customer at a time, 'rad1' all customers or 'rad2' those whose order changed after the date
// and time typed in 'date' (YYYY-MM-DD) and 'time' (HH:MM), which open on now. A date or time
// that cannot be read is said and asked again. The program's wiring installs it.

#include "app/CustomerCanvasPrinting.h"

#include <optional>
#include <string>

std::optional<tCustomerCanvasChoice> askCustomerCanvasOnScreen();

// Classic seconds of a local date and time typed as YYYY-MM-DD and HH:MM; nothing when either
// cannot be read as such.
std::optional<UInt32> typedDateTime(const std::string& date, const std::string& time);
