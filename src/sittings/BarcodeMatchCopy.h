#pragma once
// Copying a barcode sitting's images out of the temporary folder by its match list
// "BarcodeMatchedList.txt", which the barcode application writes: one record per line, fields
// split by the database settings' delimiter; field 1 the image's file name in the temporary
// folder, fields 2 to 4 the naming fields of its copy ("0007_0012_0345_001.JPG").
//
// The list comes from another program, so its fields are taken only as plain name parts: a
// record whose file name or naming fields hold a path separator, "..", a control character or
// a leading dot, or are longer than a name can be, is refused. Every record that is refused or
// whose image cannot be copied is reported, and the run's result tells the caller, which must
// then keep the temporary folder: its images may be the only copies.

#include "platform/files/FileTypes.h"
#include "platform/toolbox/MacTypes.h"
#include "utilities/naming/ImageNumberSearch.h"

#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kBarcodeMatchListName = "BarcodeMatchedList.txt";
inline constexpr short kCopyFilesCommandNumber = 1327;

// One record of the list (Mac OS Roman), fields beyond the fourth dropped.
struct tBarcodeMatch {
    std::string fileName;
    std::string namingFields[3];
};

// The records of a list's bytes: lines end in CR, LF or CR LF; empty lines are skipped; the
// text is taken as UTF-8 when it is valid UTF-8, else as Mac OS Roman.
std::vector<tBarcodeMatch> parseBarcodeMatchList(std::string_view bytes, char delimiter);

// Why a record was refused; empty when it can be used.
std::string barcodeMatchProblem(const tBarcodeMatch& match);

// The base name of a record's copy: each naming field padded on the left with "0" to the field
// width; field 2 alone when `threeFields` is false, else fields 2, 3 and 4 joined by "_".
std::string barcodeMatchBaseName(const tBarcodeMatch& match, bool threeFields, short fieldWidth = 4);

struct tBarcodeCopyResult {
    bool listFound = false; // false: no list in the source folder (reported), nothing copied
    int copied = 0;
    int failed = 0; // refused records, missing images, failed copies, an unreadable list
    // False while images of the temporary folder may be its only copies.
    bool complete() const { return listFound && failed == 0; }
};

class TCopyFilesCommand {
public:
    // Both folders in their folder form (own id in parID).
    TCopyFilesCommand(const FSSpec& source, const FSSpec& destination);

    // Copies every listed image into the destination under its new name (the number counts up
    // from 1 over the whole run, three digits, until the name is free), adding each copy to the
    // image list (null: the current input handler's); images are never moved or deleted.
    tBarcodeCopyResult DoIt(MFoundImageSink* imageList = nullptr);

    short fStartNumber = 1;
    short fDigitCount = 3;
    bool fNumberFlag = true;
    short fFieldWidth = 4;

private:
    FSSpec fSource;
    FSSpec fDestination;
};
