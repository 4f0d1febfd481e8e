/*
 * Keeps the queue of items to print and ties each item to its picture, not just to an image number
 * that a new list can change. AddItem stores both; FollowPictures later looks each picture up
 * again, rewrites the number and returns the rows that lost theirs, which LostPicturesMessage puts
 * into words. Those rows are plain indexes, so the message must be made before rows are removed or
 * replaced. Totals use the package prices at the time of the call, not the texts copied into an
 * item.
 */
#include "school/SessionQueue.h"

#include "platform/files/FileSpecs.h"
#include "settings/Packages.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"

#include <algorithm>

namespace {

// Asks for the current handler on every call and keeps nothing, so the single shared object stays
// right when the handler changes or goes away. Without a handler there are 0 images, and the
// lookups give an empty name, no file or -1.
class CCurrentSittingImages final : public MSessionImages {
public:
    long NumberOfImages() const override {
        const TVORNFileHandler* handler = getCurrentInputHandler();
        return handler ? handler->GetNumberOfFiles() : 0;
    }
    std::string ImageFileName(long n) const override {
        const TVORNFileHandler* handler = getCurrentInputHandler();
        const TImageFileObject* image = handler && IsValidImage(n) ? handler->GetImage(n) : nullptr;
        if (!image)
            return {};
        const FSSpec spec = image->GetFileSpec();
        std::filesystem::path path;
        // The name comes from the resolved path where there is one; a spec that does not resolve
        // still yields its own stored name.
        return pathFromFSSpec(&spec, &path) == noErr ? path.filename().string() : spec.name.toUtf8();
    }
    std::optional<FSSpec> ImageFile(long n) const override {
        const TVORNFileHandler* handler = getCurrentInputHandler();
        const TImageFileObject* image = handler && IsValidImage(n) ? handler->GetImage(n) : nullptr;
        return image ? std::optional<FSSpec>(image->GetFileSpec()) : std::nullopt;
    }
    long ImageNumberOfFile(const FSSpec& file) const override {
        const TVORNFileHandler* handler = getCurrentInputHandler();
        return handler ? handler->FindImageByFile(file) : -1;
    }
};

// One part stands alone; two give "2 and 5", three give "2, 5 and 7".
std::string joinedInWords(const std::vector<std::string>& parts) {
    std::string text;
    for (std::size_t n = 0; n < parts.size(); ++n)
        text += (n == 0 ? "" : n + 1 == parts.size() ? " and " : ", ") + parts[n];
    return text;
}

} // namespace

// An item made without a picture gives 0, which is no image number, so callers test for a result
// above 0.
long pictureNumberOf(const tSessionPrintStruct& item, const MSessionImages& images) {
    return item.picture ? item.picture->FindIn(images, item.imageNumber) : 0;
}

long MSessionImages::ImageNumberFromFileName(const std::string& name) const {
    // ImageFileName can answer with an empty name for an image it does not find, so an empty
    // search name must not be compared. Where two images share a name, the lowest number wins.
    if (name.empty())
        return -1;
    const long count = NumberOfImages();
    for (long n = 1; n <= count; ++n)
        if (ImageFileName(n) == name)
            return n;
    return -1;
}

MSessionImages& currentSittingImages() {
    static CCurrentSittingImages images;
    return images;
}

tCents packagePriceCents(SInt16 package) { return centsFromAmount(GetPackagePrice(package)); }

bool CSessionQueue::AddItem(SInt32 image, SInt16 package, const MSessionImages& images) {
    tSessionPrintStruct item;
    item.imageNumber = image;
    // The picture is recorded together with its number, so that FollowPictures can find it after
    // the list was renumbered.
    item.picture = vorn::tHeldPicture::At(images, image);
    item.packageNumber = package;
    // A new item is one of the package, whatever an earlier item in its place held.
    item.quantity = 1;
    item.upcCode = GetMyPackageUPC(package).toUtf8();
    item.packageName = GetMyPackageName(package).toUtf8();
    item.unitPriceText = formatCents(packagePriceCents(package));
    // The other overload checks for a full queue, so a refused item leaves the queue as it was.
    return AddItem(item);
}

bool CSessionQueue::AddItem(const tSessionPrintStruct& item) {
    if (IsFull())
        return false;
    fItems.push_back(item);
    return true;
}

void CSessionQueue::RemoveRows(std::vector<std::size_t> rows) {
    std::sort(rows.begin(), rows.end());
    // std::unique drops only neighbouring equals, hence the sort before it. Rows 3, 1, 3 become 1,
    // 3; erasing row 3 twice would also take the item that moved up into its place.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // From the last row up, so each index still names the row the operator chose.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        if (*row < fItems.size())
            fItems.erase(fItems.begin() + std::ptrdiff_t(*row));
}

bool CSessionQueue::SetNewPrintRecords(const std::vector<tSessionPrintStruct>& items) {
    // Too many items are refused whole, with the present queue kept, rather than cut to the limit.
    if (items.size() > kSessionQueueLimit)
        return false;
    fItems = items;
    return true;
}

void CSessionQueue::SetQuantity(std::size_t row, SInt16 quantity) {
    if (row < fItems.size())
        fItems[row].quantity = quantity;
}

std::vector<std::size_t> CSessionQueue::FollowPictures(const MSessionImages& images) {
    std::vector<std::size_t> lost;
    // An empty list is no sitting yet (the main window between two): the items wait for the next.
    if (images.NumberOfImages() == 0)
        return lost;
    for (std::size_t row = 0; row < fItems.size(); ++row) {
        tSessionPrintStruct& item = fItems[row];
        // An item made without a picture names no image whatever its number: it is left as made.
        if (!item.picture)
            continue;
        const long now = item.picture->FollowIn(images, item.imageNumber);
        // Only an item that still had a number counts as newly lost. Its number becomes 0 below,
        // so the next call does not report it again, yet the picture is kept and a later list can
        // give it a number once more.
        if (now == 0 && item.imageNumber > 0)
            lost.push_back(row);
        item.imageNumber = SInt32(now);
    }
    return lost;
}

std::string CSessionQueue::LostPicturesMessage(const std::vector<std::size_t>& rows) const {
    std::vector<std::string> items;
    std::vector<std::string> names;
    for (std::size_t row : rows) {
        if (row >= fItems.size() || !fItems[row].picture)
            continue;
        // Rows count from 0 but are shown from 1, as in the queue's row column.
        items.push_back(std::to_string(row + 1));
        const std::string name = fItems[row].picture->file.name.toUtf8();
        // A picture shared by several items is named once, so the wording follows two counts:
        // items 2 and 5 with one picture read "Items 2 and 5 ... lost their pictures", then "is
        // not among the images now" and "that image comes".
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    if (items.empty())
        return {};
    if (items.size() == 1)
        return "Item " + items.front() + " of the session queue lost its picture: " + names.front() +
               " is not among the images now. It stays queued as \"" + kOtherProductText +
               "\" and prints no picture unless that image comes back.";
    return "Items " + joinedInWords(items) + " of the session queue lost their pictures: " + joinedInWords(names) +
           (names.size() == 1 ? " is" : " are") + " not among the images now. They stay queued as \"" +
           kOtherProductText + "\" and print no picture unless " + (names.size() == 1 ? "that image comes" : "those images come") +
           " back.";
}

tCents CSessionQueue::TotalCents() const {
    tCents total = 0;
    // Two of a package at 1250 cents and one at 500 add up to 3000.
    for (const tSessionPrintStruct& item : fItems)
        total += packagePriceCents(item.packageNumber) * item.quantity;
    return total;
}

std::string CSessionQueue::TotalText() const {
    const tCents total = TotalCents();
    // A total of 0 or less shows as no text at all instead of a zero amount.
    return total > 0 ? formatCents(total) : std::string();
}

std::string CSessionQueue::CellText(std::size_t row, tQueueColumn column, const MSessionImages& images,
                                    bool storedTexts) const {
    if (row >= fItems.size())
        return {};
    const tSessionPrintStruct& item = fItems[row];
    // With storedTexts the name and price are those kept in the item; otherwise both are looked up
    // by package number on each call and follow the packages as they are now.
    switch (column) {
    case tQueueColumn::thumbnail:
        return {};
    case tQueueColumn::row:
        return std::to_string(row + 1);
    case tQueueColumn::imageName:
        // The number is looked up afresh through the held picture, so a lost picture and an item
        // made without one both show as kOtherProductText.
        if (const long picture = pictureNumberOf(item, images); picture > 0)
            return images.ImageFileName(picture);
        return kOtherProductText;
    case tQueueColumn::quantity:
        return std::to_string(item.quantity);
    case tQueueColumn::packageName:
        return storedTexts ? item.packageName : GetMyPackageName(item.packageNumber).toUtf8();
    case tQueueColumn::price:
        return storedTexts ? item.extendedPriceText : formatCents(packagePriceCents(item.packageNumber));
    }
    return {};
}

CSessionPrinting& sessionPrinting() {
    // Made on the first call and kept until the program ends; every caller gets this same object
    // by reference and shares its state.
    static CSessionPrinting printing;
    return printing;
}
