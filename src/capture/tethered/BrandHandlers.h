#pragma once
// The tethered Nikon (input type 17) and Canon (input type 18) handlers. They differ only in
// what they are called, the extension of a picture before the camera names one, and that a
// Nikon capture is added to the print counts (kind 8) where a Canon one is not.

#include "capture/tethered/TetheredCameraHandler.h"

class TNikonCameraHandler : public TTetheredCameraHandler {
public:
    TNikonCameraHandler() : TTetheredCameraHandler(tTetheredBrand::nikon, "Nikon", ".NEF", true) {}
};

class TMyCanonCameraHandler : public TTetheredCameraHandler {
public:
    TMyCanonCameraHandler() : TTetheredCameraHandler(tTetheredBrand::canon, "Canon", ".JPG", false) {}
};
