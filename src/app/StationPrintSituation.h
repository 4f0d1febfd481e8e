#pragma once
// What the station's print drawing and job writing read of the sitting: the sitting's date and
// time, the current image and folder of the current input handler, the package it prints, the
// customer's record in the open student database, else the customer's order file beside the
// image; the current canvas's fill mode and the sepia-tone settings. Database texts are
// resolved with it before a job is written, so the spooler prints the student's own words.

#include "layout/drawing/PrintSituation.h"

class TStationPrintSituation final : public MPrintSituation {
public:
    Str255 CurrentImageFileName() const override;
    std::string CurrentImageKey() const override;
    Str255 CurrentFolderName() const override;
    Str255 PackageName() const override;
    long PackageQuantity() const override;
    long PackageItemCount() const override;
    long TotalNumberOfSheets() const override;
    void SittingDateAndTime(Str255& date, Str255& time) const override;
    bool DatabaseField(const Str255& imageFileName, short field, Str255& result) const override;
    bool CustomerOrderField(const Str255& imageFileName, short field, Str255& result) const override;
    short CurrentFillMode() const override;
    myImageColorAdjustInfo SepiaToneValues() const override;
};
