#pragma once
// What print drawing reads of the world outside the layout: the current image and folder of
// the input handler, the package being printed, the sitting's date and time, the customer's
// database record and order file, and the current canvas's fill mode. The print request
// installs the real source; without one, texts that depend on it come out empty and the date
// and time are the present ones.

#include "platform/toolbox/Installed.h"
#include "platform/toolbox/PascalString.h"
#include "settings/ColorAdjustRecords.h"

#include <string>

class MPrintSituation {
public:
    virtual ~MPrintSituation() = default;

    // The current image's file name and an identity for it that tells two images apart (its
    // full path); empty without a current image.
    virtual Str255 CurrentImageFileName() const { return {}; }
    virtual std::string CurrentImageKey() const { return {}; }
    virtual Str255 CurrentFolderName() const { return {}; }
    virtual Str255 PackageName() const { return {}; }
    virtual long PackageQuantity() const { return 0; }
    // The number of items of the package being printed.
    virtual long PackageItemCount() const { return 0; }
    virtual long TotalNumberOfSheets() const { return 0; }
    // The sitting's date and time texts; the present ones while no sitting is started.
    virtual void SittingDateAndTime(Str255& date, Str255& time) const;
    // Field n of the customer's record in the student database: false when the database is not
    // available; true otherwise, with `result` unchanged when the customer has no record.
    virtual bool DatabaseField(const Str255& imageFileName, short field, Str255& result) const;
    // Text field n (1 to 20) of the customer's order file beside the current image; false when
    // the file cannot be read.
    virtual bool CustomerOrderField(const Str255& imageFileName, short field, Str255& result) const;
    // The fill mode of the canvas being printed (1 every slot shows the current image).
    virtual short CurrentFillMode() const { return 0; }
    // The colour values of the sepia-tone settings.
    virtual myImageColorAdjustInfo SepiaToneValues() const { return {}; }
};

// The installed source (borrowed; tests), else the default one.
extern vorn::Installed<const MPrintSituation*> gPrintSituation;
const MPrintSituation& printSituation();
