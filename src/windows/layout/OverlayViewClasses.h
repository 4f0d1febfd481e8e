#pragma once
// The overlay strips', overlay windows' and category windows' classes, for their view resources.

// Registers them by name; safe to call again.
void registerOverlayViewClasses();
