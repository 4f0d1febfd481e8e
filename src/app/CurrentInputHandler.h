#pragma once
// The application's one input handler, chosen by the input type of the input settings (7 Kodak,
// 17 Nikon, 18 Canon, any other the hot-folder and card handler). With it go the print path's
// view of the sitting (the slot picture source over its image list) and the watch that keeps the
// current-image cache in step with that list.

class TVORNFileHandler;

// Destroys the current handler, makes the one of the input settings' type, makes it current and
// gives it the rotation of the input settings. The new handler, or null (reported).
TVORNFileHandler* initializeInputHandler();

// Whether a current handler exists and was made for the input type the input settings name now.
// The settings change under it when the input is changed in the preferences during a sitting; the
// handler follows them between sittings.
bool inputHandlerServesInputSettings();

// Destroys the current handler, if any, and clears both current pointers. The handler goes
// through its own virtual destructor: the input type a caller remembers may no longer be the
// one the handler was made for, so it is accepted and not used.
void destroyFileHandler(short inputType);

// Counts the handlers made and destroyed here, so that what is remembered about one handler is
// never taken for its successor's.
unsigned inputHandlerGeneration();
