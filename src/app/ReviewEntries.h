#pragma once
// The ways into the review window: images or a folder chosen by the operator, a base name within
// a folder, files opened or dropped on the program, no images at all (school and barcode
// sittings), and the kiosk's customer flow by folder name and image number. Each fills the
// current input handler's image list and opens the one review window (StationWindows.h). With
// them the three batch operations over a chosen set of customer images: print all orders, print
// the canvas for every customer of a folder, create the customer files.

#include "platform/files/FileTypes.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

enum : short {
    kReviewMessagesList = 4110,
    kNoImagesEntry = 4,
    kKeepImagesFoundAlert = 1042, // ^0 the count; item 1 keeps them
    kBatchProgressWindow = 9003,
};

// Opens the review window for `count` images; false (after saying why, and with the main window
// shown again) when it could not be opened. Nothing when the count is negative, without a main
// window or while a review window is open.
bool DoCreatePreviewImageWindow(short count);
// Images or a folder (`chooseFolder`: a folder and everything below it) chosen by the operator.
bool DoNewPreviewImages(bool chooseFolder);
// The images of a chosen folder whose names begin with a base name the operator types.
void DoPreviewImagesWithBaseName();
// Files and folders handed to the program: the accepted images join the list.
void PreviewFromDirectory(const std::vector<FSSpec>& files);
// The same for files the file manager opened with the program; a layout file goes to the
// designer instead while the main window is in front. 0.
long OpenOld(const std::vector<FSSpec>& files);
// OpenOld for paths (the command line's, a drop from the file manager); a path that names
// nothing is told as an invalid file.
long OpenOld(const std::vector<std::filesystem::path>& paths);
bool EnterPreviewWindowWithoutImages();
bool EnterPreviewWindowWithoutImagesWithSettingDirectory();
// The kiosk's customer flow: folder name, image number, confirmation, e-mail addresses.
void FindImageAndEnterEmail();

void PrintAllOrders();
void PrintCanvasForAllFilesInFolder();
void CreateCustomerInfoFiles();
// Asks for a folder (at the sitting folder when there is one, else the main images folder) and
// makes each customer's last image there the yearbook photo. Nothing without an input handler or
// when the choice is cancelled; the number of customers marked, -1 when nothing ran.
long MarkLastOneAsSpecial();

// What the review entries ask the operator in windows of their own. Without windows every
// question is cancelled.
class MReviewQuestions {
public:
    virtual ~MReviewQuestions() = default;
    // The base-name dialog: the name typed, nothing when cancelled.
    virtual std::optional<std::string> AskBaseName() { return std::nullopt; }
    // The kiosk's folder name (showing the last one) and image number; nothing for 'done'.
    virtual std::optional<std::string> AskKioskFolderName(const std::string& last) {
        (void)last;
        return std::nullopt;
    }
    virtual std::optional<SInt32> AskKioskImageNumber() { return std::nullopt; }
    // Shows the customer's image; true when the customer confirms it is theirs.
    virtual bool ConfirmKioskImage(const FSSpec& image) {
        (void)image;
        return false;
    }
    // The customer's e-mail addresses for the image; nothing when the entry was cancelled.
    virtual std::optional<std::vector<std::string>> EnterEmailAddresses(const FSSpec& image) {
        (void)image;
        return std::nullopt;
    }
};

extern vorn::Installed<MReviewQuestions*> gReviewQuestions;
inline MReviewQuestions& reviewQuestions() { return *gReviewQuestions.get(); }

// The printing of a batch for customers, which the school photography work provides: the orders
// of every image of the list. False when it is not there (the operator is told). The canvas for
// every customer of a folder is CustomerCanvasPrinting.h's.
class MCustomerPrinting {
public:
    virtual ~MCustomerPrinting() = default;
    virtual bool PrintAllOrders() = 0;
};
extern vorn::Installed<MCustomerPrinting*> gCustomerPrinting;

// The last kiosk folder name entered.
extern std::string gFolderString;
