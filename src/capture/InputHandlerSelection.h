#pragma once
// The choice of the application's input handler by the input type of the input settings:
// 7 the Kodak camera, 17 the Nikon camera, 18 the Canon camera, any other the hot-folder and
// card handler. Each handler family registers its maker; a camera type whose maker is not
// registered falls back to the hot-folder and card handler and says so.

#include "sittings/VORNFileHandler.h"

#include <functional>
#include <memory>

class TCameraHandler;

// Which maker serves an input type.
enum class tInputHandlerKind { hotFolderAndCard, kodak, nikon, canon };
tInputHandlerKind inputHandlerKindFor(short inputType);

// A maker returns the new handler (file side) with its camera side, or null when it cannot.
struct tInputHandlerPair {
    std::unique_ptr<TVORNFileHandler> handler;
    TCameraHandler* camera = nullptr; // the same object's camera side
};
using InputHandlerMaker = std::function<tInputHandlerPair()>;
// Returns the maker registered before for that kind; an empty maker unregisters.
InputHandlerMaker registerInputHandlerMaker(tInputHandlerKind kind, InputHandlerMaker maker);

// Makes the handler of the input type (a fallback as above); the hot-folder and card handler's
// own maker is registered when none is. Null (reported) when the maker makes nothing. A
// tethered camera's handler gets ICameraHandler, the Kodak one its brand 1 first.
tInputHandlerPair createInputHandler(short inputType);

// The application's input handler, kept here until the application object owns it: destroys
// the current one (uninstalling it as the current input handler and sitting-start hooks), makes
// the one of the input settings' type and installs it. The new handler, or null.
TVORNFileHandler* recreateCurrentInputHandler();
// Destroys the handler made by recreateCurrentInputHandler, if any.
void disposeCurrentInputHandler();
