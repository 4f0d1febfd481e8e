// The checks a print request runs on every template it will print: editable texts need their
// texts, file overlays a category, group photos their files in the sitting folder. Each kind is
// counted per template, per package and per order, and one entry point picks the scope from the
// kind of print.
#include "printing/request/GeneralPrintHandler.h"

#include "layout/files/TemplateFile.h"
#include "layout/files/TemplateQueries.h"
#include "layout/graphics/GroupPhotoFiles.h"
#include "platform/framework/Alerts.h"
#include "platform/framework/KeyEvents.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "preferences/printers/GeneralPrintingSettings.h"
#include "printing/handlers/PrintHandler.h"
#include "printing/host/PrintRequestHost.h"
#include "settings/Packages.h"
#include "settings/PredefinedTexts.h"
#include "settings/ReviewWindowModes.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/files/FileExistence.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>
#include <functional>
#include <string>

namespace {

constexpr short kGroupPhotoMissingAlert = 1074;
constexpr short kStopItem = 2;
constexpr short kMaxTemplateTexts = 50;

// An order is in neither this group nor the canvas group; the entry points test for it separately.
bool isPackageScope(short what) {
    return what == cPrint_Package || what == cPrint_PackageForAllImages || what == cPrint_PackageForMarkedImages ||
           what == cPrint_SessionPackage;
}
bool isCanvasScope(short what) { return what == cPrint_Canvas || what == cPrint_SessionCanvas; }

// Only the name is filled in; the volume and folder keep their defaults, and the lookup goes by
// name.
FSSpec templateFileNamed(const Str63& name) {
    FSSpec file;
    file.name = name;
    return file;
}

// The sum of the positive counts of the templates of the package's items (type 0 adds nothing).
short sumOverPackage(short number, const std::function<short(const FSSpec&)>& count) {
    // An unknown package counts as 0, the same as a package whose templates hold nothing of the
    // kind.
    tPrintPackage package;
    if (!GetPackage(number, &package))
        return 0;
    long total = 0;
    // The stored item count is clamped to the array, so a negative or oversized value cannot lead
    // the loop outside the items.
    for (short i = 0; i < std::clamp<short>(package.itemCount, 0, kMaxPackageItems); ++i) {
        const tPrintPackageItem& item = package.items[i];
        tNewCanvasSizesVersion14 canvas;
        if (item.printerType == 0 || !GetCanvasDravo(item.printerType, item.canvasSlot, &canvas))
            continue;
        // A count of -1 stands for an unreadable template and is raised to 0, so it cannot cancel
        // a find elsewhere: counts of 2, -1 and 3 give 5, not 4.
        total += std::max<short>(count(templateFileNamed(canvas.templateFileName)), 0);
    }
    // The sum is held at SHRT_MAX because a larger one could turn negative in a short, and the
    // entry points take a value below 1 as nothing found.
    return short(std::min<long>(total, SHRT_MAX));
}

// An entry's quantity only decides whether its package is counted, not how often. Quantities 3 and
// 0 for packages that count 2 and 4 give 2. A package named by two entries with positive
// quantities is counted twice.
short sumOverOrder(const tStudentOrderStruct* order, const std::function<short(short)>& count) {
    if (!order)
        return 0;
    long total = 0;
    for (const auto& entry : order->entries)
        if (entry.quantity > 0)
            total += std::max<short>(count(entry.packageNumber), 0);
    return short(std::min<long>(total, SHRT_MAX));
}

// Reads a 'tmpl' by name from the templates folder; false when it could not be read.
bool readTemplateObjects(const FSSpec& file, tLayoutObjectList& objects) {
    // The existence check works on a copy, so the read still gets the spec as it was passed in.
    // When the check fails, no read is tried.
    FSSpec located = file;
    return IsExistingTemplateFile(&located) && ReadLayoutObjectsFromFileToList(kTemplateFileType, file, &objects);
}

// The folder of the sitting's first image (folder form); unset without images.
bool firstImageFolder(FSSpec& folder) {
    const TVORNFileHandler* sitting = getCurrentInputHandler();
    const TImageFileObject* first = sitting ? sitting->GetImage(1) : nullptr;
    if (!first)
        return false;
    const FSSpec file = first->GetFileSpec();
    // The empty name is what makes this spec stand for the folder and not for the image file in
    // it.
    folder = FSSpec{file.vRefNum, file.parID, {}};
    return true;
}

} // namespace

// --- Editable texts ---

short TGeneralPrintHandler::ValidateForEditableTextForTemplate(const FSSpec& file, short* texts) {
    tLayoutObjectList objects;
    // Here -1 means unreadable and 0 means no texts. The package sum and the entry point below
    // both reduce -1 to 0, so an unreadable template does not stop the print at this check.
    if (!readTemplateObjects(file, objects))
        return -1;
    const short count = FindAllEditableTextOnTemplate(&objects, texts);
    MPrintRequestHost& host = printRequestHost();
    // A one-up print of a chroma-key template counts that template's texts instead.
    if (count < 1 && host.IsReviewWindowOpen() && fCKTemplate.name.length() > 0 &&
        isComposedPageReviewMode(host.ReviewWindowMode())) {
        // The key template's count replaces the first one and is not added to it: a canvas
        // template with 2 texts gives 2 whatever the key template holds. If the key template
        // cannot be read, the first count stands.
        tLayoutObjectList keyObjects;
        if (ReadLayoutObjectsFromFileToList(kChromaKeyTemplateFileType, fCKTemplate, &keyObjects))
            return FindAllEditableTextOnTemplate(&keyObjects, texts);
    }
    return count;
}

short TGeneralPrintHandler::ValidateForEditableTextForPackage(short package, short* texts) {
    return sumOverPackage(package, [&](const FSSpec& file) { return ValidateForEditableTextForTemplate(file, texts); });
}

short TGeneralPrintHandler::ValidateForEditableTextForOrder(const tStudentOrderStruct* order, short* texts) {
    return sumOverOrder(order, [&](short package) { return ValidateForEditableTextForPackage(package, texts); });
}

short TGeneralPrintHandler::ValidateAllTemplatesForEditableText() {
    // This comes before the setting is tested, so predefined text 20 is filled even when the check
    // is switched off, and it is already in place when the operator gets to edit the texts.
    const tBarcodeAppPrefs* barcode = getMyBarcodeAppPrefs();
    if (barcode->textIntoPredefined20 != 0)
        setPredefinedString(20, Str255(barcode->text.text()));
    if (getMyPrintingPrefs()->checkEditableTexts == 0)
        return 0;
    short texts[kMaxTemplateTexts] = {};
    short count = 0;
    if (isCanvasScope(fPrintWhat))
        count = ValidateForEditableTextForTemplate(templateFileNamed(fCanvas.templateFileName), texts);
    else if (isPackageScope(fPrintWhat))
        count = ValidateForEditableTextForPackage(fPackageNumber, texts);
    else if (fPrintWhat == cPrint_Order)
        count = ValidateForEditableTextForOrder(fOrderData, texts);
    // Both 0 and the -1 of an unreadable template end here as 0, without asking the operator.
    if (count < 1)
        return 0;
    // The texts are edited once for the whole print, however many templates use them. A positive
    // result is the number of texts found; -2, the value of kPrintCancelled, means that the
    // editing returned false.
    return printRequestHost().EditAllPredefinedTexts() ? count : -2;
}

// --- File overlays ---

short TGeneralPrintHandler::ValidateForFileOverlayForTemplate(const FSSpec& file) {
    tLayoutObjectList objects;
    // Unlike the text check, an unreadable template gives 0 here, so a negative result of the
    // entry point can only come from the category choice.
    return readTemplateObjects(file, objects) ? FindAllFileOverlayOnTemplate(&objects) : 0;
}

short TGeneralPrintHandler::ValidateForFileOverlayForPackage(short package) {
    return sumOverPackage(package, [&](const FSSpec& file) { return ValidateForFileOverlayForTemplate(file); });
}

short TGeneralPrintHandler::ValidateForFileOverlayForOrder(const tStudentOrderStruct* order) {
    return sumOverOrder(order, [&](short package) { return ValidateForFileOverlayForPackage(package); });
}

short TGeneralPrintHandler::ValidateAllTemplatesForFileOverlay() {
    if (getMyPrintingPrefs()->checkOverlayGraphics == 0)
        return 0;
    short count = 0;
    if (isCanvasScope(fPrintWhat))
        count = ValidateForFileOverlayForTemplate(templateFileNamed(fCanvas.templateFileName));
    else if (isPackageScope(fPrintWhat))
        count = ValidateForFileOverlayForPackage(fPackageNumber);
    else if (fPrintWhat == cPrint_Order)
        count = ValidateForFileOverlayForOrder(fOrderData);
    if (count < 1)
        return count;
    // One category is chosen for the whole print, not one for each template. When none is chosen
    // the result is -1, not the -2 of the text check.
    return printRequestHost().ChooseOverlayCategory() ? count : -1;
}

// --- Group photos ---

short TGeneralPrintHandler::ValidateForGroupPhotoForTemplate(const FSSpec& file, std::vector<SInt32>* numbers) {
    // A template that is not there is said by the canvas's own check ("The layout file could not
    // be found."): one fault, one message.
    FSSpec located = file;
    // The existence test is made here as well as inside readTemplateObjects, to tell a missing
    // template, which is passed over silently, from one that is there but cannot be read, which
    // gets a message.
    if (!IsExistingTemplateFile(&located))
        return 0;
    tLayoutObjectList objects;
    if (!readTemplateObjects(file, objects)) {
        DisplayFailureMessage("Unable to ReadLayoutObjectsFromFileToList");
        return 0;
    }
    if (!numbers)
        return 0;
    short count = 0;
    return getNumberOfOverlayGroupPhotoObjectType(&objects, count, numbers);
}

short TGeneralPrintHandler::ValidateForGroupPhotoForPackage(short package, std::vector<SInt32>* numbers) {
    // The same vector goes to every template of the package, so the numbers of all of them end up
    // in one list, repeats included.
    return sumOverPackage(package, [&](const FSSpec& file) { return ValidateForGroupPhotoForTemplate(file, numbers); });
}

short TGeneralPrintHandler::ValidateForGroupPhotoForOrder(const tStudentOrderStruct* order,
                                                          std::vector<SInt32>* numbers) {
    return sumOverOrder(order, [&](short package) { return ValidateForGroupPhotoForPackage(package, numbers); });
}

short TGeneralPrintHandler::ValidateAllTemplatesForGroupPhoto() {
    std::vector<SInt32> numbers;
    short count = 0;
    if (isCanvasScope(fPrintWhat))
        count = ValidateForGroupPhotoForTemplate(templateFileNamed(fCanvas.templateFileName), &numbers);
    else if (isPackageScope(fPrintWhat))
        count = ValidateForGroupPhotoForPackage(fPackageNumber, &numbers);
    else if (fPrintWhat == cPrint_Order)
        count = ValidateForGroupPhotoForOrder(fOrderData, &numbers);
    // Sorting must come first, because unique only drops neighbouring repeats: 3, 1, 3 becomes 1,
    // 3, and the operator is asked about each missing photo once. The returned count is taken
    // before this and is not reduced.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    FSSpec folder;
    // Without a first image there is no folder to search, so every number found raises the alert.
    const bool haveFolder = firstImageFolder(folder);
    for (const SInt32 number : numbers) {
        // The exact base name "GROUP PHOTO n": "GROUP PHOTO 1" never finds "GROUP PHOTO 12".
        FSSpec file;
        file.name = Str63("GROUP PHOTO " + std::to_string(number));
        if (haveFolder && IsExistingGroupPhotoFile(&file, folder))
            continue;
        ParamText(Str255(file.name.text()), nullptr, nullptr, nullptr);
        // Any answer but the stop item accepts the missing photo and goes on to the next number,
        // so a result of 0 or more does not prove that all the files exist.
        if (Alert(kGroupPhotoMissingAlert) == kStopItem)
            return -1;
    }
    return count;
}

// --- Small checks ---

bool TGeneralPrintHandler::CheckForPrinterItemInPackage(short printerType) const {
    tPrintPackage package;
    if (!GetPackage(fPackageNumber, &package))
        return false;
    const short items = std::clamp<short>(package.itemCount, 0, kMaxPackageItems);
    // Only the printer type is compared; the item's canvas slot plays no part. With a count of 0
    // the range is empty and the answer is false.
    return std::any_of(package.items, package.items + items,
                       [&](const tPrintPackageItem& item) { return item.printerType == printerType; });
}

bool TGeneralPrintHandler::ValidateCanvas() {
    // Image numbers start at 1, so 0 means that no image was chosen. That matters only for a
    // canvas that prints the chosen image; other image sources pass with 0.
    if (fCanvas.imageSource == kFillChosenImage && fImageNumber < 1) {
        SysBeep(1);
        DisplayFailureMessage(4110, 5);
        return false;
    }
    FSSpec file;
    // Only the yes or no of the lookup is used, and the located file is dropped. This test comes
    // second, so a canvas that fails both gets just the message about the image.
    if (!templateFileOfCanvas(templateInfoOf(fCanvas), &file)) {
        DisplayFailureMessage(4600, 3);
        return false;
    }
    return true;
}
