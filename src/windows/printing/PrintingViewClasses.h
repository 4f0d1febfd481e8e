#pragma once
// The view classes of the printing windows, registered by name for their view resources.

// Safe to call again.
void registerPrintingViewClasses();
