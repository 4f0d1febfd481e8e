#pragma once
// Registers the window and view classes of the sitting folder windows.

void registerSittingViewClasses();
