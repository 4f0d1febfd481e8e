#pragma once
// The session print queue: while session printing is on, every package print request of the
// station becomes an item here (image, package, quantity, price) instead of a print. The
// operator edits quantities and removes items in the queue window, then hands the whole order
// to the point-of-sale program (PointOfSaleOrder.h). The queue holds at most 30 items. Money is
// counted in whole cents (OrderMoney.h): a package's price is taken to the cent once.

#include "platform/files/FileTypes.h"
#include "platform/toolbox/MacTypes.h"
#include "school/OrderMoney.h"
#include "sittings/HeldPicture.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

inline constexpr std::size_t kSessionQueueLimit = 30;
// Entry 11 of string list 4001: the queue is full.
inline constexpr short kSessionQueueMessages = 4001;
inline constexpr short kSessionQueueFullEntry = 11;
inline constexpr const char* kOtherProductText = "Other Product";

struct tSessionPrintStruct {
    // 1-based position in the current image list; 0, negative or beyond it: no image. Kept up to
    // date from `picture` (CSessionQueue::FollowPictures).
    SInt32 imageNumber = 0;
    // The picture the item was made for; none: an item without an image. The list may change
    // while the item waits (another sitting, a re-sort, a rename): the item prints this picture
    // or none, never whatever stands at its old position.
    std::optional<vorn::tHeldPicture> picture;
    SInt16 packageNumber = 0;
    // Negative quantities take prints back (the point-of-sale program returns them).
    SInt16 quantity = 1;
    std::string upcCode;
    std::string packageName;
    std::string unitPriceText;
    std::string extendedPriceText;
};

// The images the queue names: the current sitting's list as the station has it.
class MSessionImages : public vorn::MPictureList {
public:
    // The file name of image n (1-based); empty outside the list.
    virtual std::string ImageFileName(long n) const = 0;
    bool IsValidImage(long n) const { return n >= 1 && n <= NumberOfImages(); }
    // The first image whose file name equals the name exactly; -1 when none.
    long ImageNumberFromFileName(const std::string& name) const;
};

// Where the item's picture stands in the list now; 0 when the item has none or the list does
// not hold it.
long pictureNumberOf(const tSessionPrintStruct& item, const MSessionImages& images);

// The current input handler's list.
MSessionImages& currentSittingImages();

// The columns of the queue grid.
enum class tQueueColumn { thumbnail = 1, row, imageName, quantity, packageName, price };

class CSessionQueue {
public:
    const std::vector<tSessionPrintStruct>& Items() const { return fItems; }
    std::size_t Count() const { return fItems.size(); }
    bool IsFull() const { return fItems.size() >= kSessionQueueLimit; }

    // Appends the package for image `image` of the list with quantity 1, its UPC, name and unit
    // price taken from the package store, and the image's file as its picture. False, with the
    // queue unchanged, when it is full.
    bool AddItem(SInt32 image, SInt16 package, const MSessionImages& images);
    // An item as it stands (a copy kept by another window); false when full.
    bool AddItem(const tSessionPrintStruct& item);
    // Removes exactly the rows given (0-based, any order, duplicates ignored); later items move
    // up whole. Rows beyond the queue are ignored.
    void RemoveRows(std::vector<std::size_t> rows);
    void RemoveAll() { fItems.clear(); }
    // Replaces the queue with the items; false, with the queue unchanged, when they are more
    // than the queue holds.
    bool SetNewPrintRecords(const std::vector<tSessionPrintStruct>& items);
    void SetQuantity(std::size_t row, SInt16 quantity);
    // Sets the image number of each item with a picture to where that picture now stands (0: not
    // in the list). Answers the rows (0-based) whose picture has just left the list: they stand as
    // items without an image while it is away, and are answered once, until it comes back. An
    // empty list changes nothing: it is no sitting to judge them by.
    std::vector<std::size_t> FollowPictures(const MSessionImages& images);

    // The sum of each item's package price times its quantity.
    tCents TotalCents() const;
    // "25.50"; empty for a total of 0 or less.
    std::string TotalText() const;
    // What a grid cell shows. `storedTexts`: the package name and price as the item carries them
    // (a point-of-sale reply), else looked up from the package number.
    std::string CellText(std::size_t row, tQueueColumn column, const MSessionImages& images,
                         bool storedTexts) const;
    // What the operator is told of rows whose picture left the list (FollowPictures).
    std::string LostPicturesMessage(const std::vector<std::size_t>& rows) const;

private:
    std::vector<tSessionPrintStruct> fItems;
};

// A package's unit price in cents; 0 for a package that cannot be read.
tCents packagePriceCents(SInt16 package);

// The open session queue window, which print requests add to.
class MSessionQueueWindow {
public:
    virtual ~MSessionQueueWindow() = default;
    // Adds the package for the image to the queue shown; false when the queue is full (the
    // operator is told).
    virtual bool AddItem(SInt32 image, SInt16 package) = 0;
};

// Whether package print requests go to the session queue, and the window they go to: the open
// queue window, set while it is open; without one nothing is diverted.
class CSessionPrinting {
public:
    bool IsOn() const { return fOn; }
    void SetOn(bool on) { fOn = on; }
    MSessionQueueWindow* OpenWindow() const { return fWindow; }
    void SetOpenWindow(MSessionQueueWindow* window) { fWindow = window; }
    // Session printing on and a window to take the request.
    bool Diverts() const { return fOn && fWindow != nullptr; }
    // Hands the package print to the queue window; false when it did not take it.
    bool Divert(SInt32 image, SInt16 package) { return Diverts() && fWindow->AddItem(image, package); }

private:
    bool fOn = false;
    MSessionQueueWindow* fWindow = nullptr;
};
CSessionPrinting& sessionPrinting();
