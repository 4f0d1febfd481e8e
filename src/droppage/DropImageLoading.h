#pragma once
// What showing another image in a node of the drop page brings about beyond the page: the
// school photography window keeps its order in step with the images shown, the page's
// editable and database texts are read again (the student of the new image may have a record
// in the student database), and a load can print at once: with Command and Option held, and
// in the composed-page modes (5 and 6) as the barcode application's settings ask.
//
// The page runs these steps for every image a node takes, by a drag, a page fill or a capture.
// The window side carries them out; the page decides what is to happen.

#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

struct tBarcodeAppPrefs;
struct tRecordStruct;

namespace vorn {

class TDropNode;

// The prints a load asks for: the canvas as the review window prints it (each of Command-Option
// and the automatic canvas print ask once), and a package for the image (0 for none).
struct tDropLoadPrints {
    short canvasPrints = 0;
    short package = 0;
    bool operator==(const tDropLoadPrints&) const = default;
};

// The prints of a load in the review window's `windowMode`; `landscape` chooses the package.
tDropLoadPrints dropPrintsOnLoad(short windowMode, bool commandOptionHeld, const tBarcodeAppPrefs& barcode,
                                 bool landscape);

// A picture wider than high is a landscape image.
bool dropPictureIsLandscape(const TDropNode& node);

class MDropImageLoading {
public:
    virtual ~MDropImageLoading() = default;
    // The school photography window's preview of the image leaving a node ends: its quantities
    // are stored as the image's order.
    virtual void EndSchoolPreview(short position) { (void)position; }
    // It begins for the image now shown, the window shown or hidden with the node's selection.
    virtual void BeginSchoolPreview(short position, bool nodeSelected) { (void)position, (void)nodeSelected; }
    // The page's editable and database texts take their texts again.
    virtual void ResetEditTexts() {}
    // Whether Command and Option are held as the image is shown.
    virtual bool CommandOptionHeld() { return false; }
    // The review window prints the canvas, or the package, for the image just shown.
    virtual void PrintCanvas() {}
    virtual void PrintPackage(short package) { (void)package; }
};

// The fields the page's database texts show for the image of `fileName`: when the database
// settings ask for it, the record is emptied and takes fields 1 to 20 of the image's customer in
// the open student database (`findStringAndCopyToDatabaseStructure`): true when the customer has
// one. Otherwise false and the record is left as it was.
bool lookUpDropDatabaseRecord(const Str255& fileName, tRecordStruct& record);

} // namespace vorn
