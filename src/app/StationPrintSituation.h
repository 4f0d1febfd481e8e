#pragma once
// What the station's print drawing and job writing read of the sitting: the current image of the
// current input handler, the customer's record in the open student database, else the
// customer's order file beside the image. Database texts are resolved with it before a job is
// written, so the spooler prints the student's own words.

#include "layout/drawing/PrintSituation.h"

class TStationPrintSituation final : public MPrintSituation {
public:
    Str255 CurrentImageFileName() const override;
    std::string CurrentImageKey() const override;
    bool DatabaseField(const Str255& imageFileName, short field, Str255& result) const override;
    bool CustomerOrderField(const Str255& imageFileName, short field, Str255& result) const override;
};
