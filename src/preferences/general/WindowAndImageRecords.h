#pragma once
// The settings records of the preview-window, output-file, resizing, prompt-for-images,
// chroma-key mode, customer-order, preview-image, graphics-folder, sepiatone, old-time-photo and
// slide-show subjects, in the settings store and the older settings file.

// Registers them (again: replaces their registrations) and makes the old-time-photo toning read
// its values from the old-time-photo settings.
void registerWindowAndImageRecords();

// The chroma-key mode settings alone: written at once when a node's settings become the
// defaults; read again (without the repair) when its panel takes the factory property list.
void myWriteChromaKeyPrefs(bool synchronize);
void myReadChromaKeyPrefs();
