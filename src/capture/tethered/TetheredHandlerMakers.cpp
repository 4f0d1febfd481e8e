/*
 * Registers a maker for the Nikon and the Canon handler, each giving the owned handler together
 * with its camera side.
 */
#include "capture/InputHandlerSelection.h"
#include "capture/tethered/BrandHandlers.h"

namespace {

template <class Handler> tInputHandlerPair makeHandler() {
    auto handler = std::make_unique<Handler>();
    // Taken before the move, which leaves handler null.
    TCameraHandler* camera = handler.get();
    return {std::move(handler), camera};
}

} // namespace

void registerTetheredHandlerMakers() {
    registerInputHandlerMaker(tInputHandlerKind::nikon, makeHandler<TNikonCameraHandler>);
    registerInputHandlerMaker(tInputHandlerKind::canon, makeHandler<TMyCanonCameraHandler>);
}
