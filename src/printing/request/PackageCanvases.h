#pragma once
// What a package's validation asks of the station: the canvas a package item names (from the
// printer type's canvas table, its template looked for in the templates folder) and how many
// images of the current sitting are marked.

#include "settings/Packages.h"

class TPackageCanvases final : public MPackageValidationHooks {
public:
    tPackageItemCanvas canvasOfItem(SInt16 printerType, SInt16 slot) override;
    short numberOfMarkedImages() override;
};
