/*
 * Chooses, makes and installs the input handler that fits the input type in the preferences.
 * Makers are registered by kind; createInputHandler picks one, falling back to the hot folder and
 * card, and recreateCurrentInputHandler keeps the result in gOwnedHandler and makes it current.
 * The current handler and the sitting hooks are plain pointers to what is owned here, so disposal
 * takes them back before the object goes.
 */
#include "capture/InputHandlerSelection.h"

#include "capture/CameraHandler.h"
#include "capture/DummyCameraHandler.h"
#include "preferences/general/InputSettings.h"
#include "sittings/SittingHooks.h"
#include "utilities/operator/UserMessages.h"

#include <array>
#include <string>

namespace {

constexpr short kKodakBrand = 1;

std::array<InputHandlerMaker, 4>& makers() {
    // Made at first use, so a maker can be registered even while other globals are still being set
    // up. The kind is the index, so its values must stay within 0 to 3.
    static std::array<InputHandlerMaker, 4> registered;
    return registered;
}

InputHandlerMaker& makerFor(tInputHandlerKind kind) { return makers()[size_t(kind)]; }

const char* cameraName(tInputHandlerKind kind) {
    switch (kind) {
    case tInputHandlerKind::kodak:
        return "Kodak";
    case tInputHandlerKind::nikon:
        return "Nikon";
    case tInputHandlerKind::canon:
        return "Canon";
    case tInputHandlerKind::hotFolderAndCard:
        break;
    }
    return "";
}

// The handler made by recreateCurrentInputHandler and its camera side.
std::unique_ptr<TVORNFileHandler> gOwnedHandler;
// Does not own the camera; it is cleared together with the handler it came with.
TCameraHandler* gOwnedCamera = nullptr;

} // namespace

tInputHandlerKind inputHandlerKindFor(short inputType) {
    switch (inputType) {
    case kInputTypeKodakTethered:
        return tInputHandlerKind::kodak;
    case kInputTypeNikon:
        return tInputHandlerKind::nikon;
    case kInputTypeCanon:
        return tInputHandlerKind::canon;
    default:
        return tInputHandlerKind::hotFolderAndCard;
    }
}

InputHandlerMaker registerInputHandlerMaker(tInputHandlerKind kind, InputHandlerMaker maker) {
    // The earlier maker is handed back, so that a caller can put it in place again later.
    InputHandlerMaker before = std::move(makerFor(kind));
    makerFor(kind) = std::move(maker);
    return before;
}

tInputHandlerPair createInputHandler(short inputType) {
    // The hot-folder and card handler serves every other input; it is there unless replaced.
    if (!makerFor(tInputHandlerKind::hotFolderAndCard))
        registerHotFolderHandlerMaker();
    tInputHandlerKind kind = inputHandlerKindFor(inputType);
    if (kind != tInputHandlerKind::hotFolderAndCard && !makerFor(kind)) {
        const std::string text = std::string("The ") + cameraName(kind) +
                                 " camera cannot be used yet; images come from the hot folder or card instead.";
        DisplayNormalMessage(text.c_str());
        // The kind itself changes, so the camera set-up further down is skipped for the
        // replacement.
        kind = tInputHandlerKind::hotFolderAndCard;
    }
    const InputHandlerMaker& maker = makerFor(kind);
    tInputHandlerPair made = maker ? maker() : tInputHandlerPair();
    if (!made.handler) {
        DisplayNormalMessage("No input handler could be created; images cannot be taken in.");
        return {};
    }
    if (made.camera && kind != tInputHandlerKind::hotFolderAndCard) {
        // The brand is set before ICameraHandler runs; the other kinds go without this call.
        if (kind == tInputHandlerKind::kodak)
            made.camera->SetCameraBrand(kKodakBrand);
        made.camera->ICameraHandler();
    }
    return made;
}

void disposeCurrentInputHandler() {
    // Hooks or a handler that someone else has installed since are left alone; only our own are
    // withdrawn.
    if (gOwnedCamera && getSittingStartHooks() == gOwnedCamera)
        gSittingStartHooks.install(nullptr);
    if (gOwnedHandler && getCurrentInputHandler() == gOwnedHandler.get())
        setCurrentInputHandler(nullptr);
    gOwnedCamera = nullptr;
    gOwnedHandler.reset();
}

TVORNFileHandler* recreateCurrentInputHandler() {
    // The old handler goes before the new one is made, so a failure below leaves no current
    // handler rather than the former one.
    disposeCurrentInputHandler();
    tInputHandlerPair made = createInputHandler(getMyInputPrefs()->inputType);
    if (!made.handler)
        return nullptr;
    gOwnedHandler = std::move(made.handler);
    gOwnedCamera = made.camera;
    setCurrentInputHandler(gOwnedHandler.get());
    // For a handler without a camera side this installs null, so no hooks are in place.
    gSittingStartHooks.install(gOwnedCamera);
    return gOwnedHandler.get();
}
