#pragma once
// Registration of the preview-window, output-file, resizing, prompt-for-images, chroma-key
// mode, customer-order, preview-image, graphics-folder, sepiatone, old-time-photo and
// slide-show settings with the settings store and the older settings file.

// Registers every one of these records (again: replaces the registrations) and makes the
// old-time-photo toning read its values from the old-time-photo settings.
void registerGeneralPreferenceRecordsC();

// The chroma-key mode settings alone: written at once when a node's settings become the
// defaults; read again (without the repair) when its panel takes the factory property list.
void myWriteChromaKeyPrefs(bool synchronize);
void myReadChromaKeyPrefs();
