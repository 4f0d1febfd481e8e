#pragma once
// A sitting's image list by name for the queue tests: image n is the file of its name in the
// list's folder.

#include "school/SessionQueue.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class CNamedImages final : public MSessionImages {
public:
    explicit CNamedImages(std::vector<std::string> names, SInt32 folder = kFolder)
        : fNames(std::move(names)), fFolder(folder) {}
    long NumberOfImages() const override { return long(fNames.size()); }
    std::string ImageFileName(long n) const override { return IsValidImage(n) ? fNames[std::size_t(n - 1)] : ""; }
    std::optional<FSSpec> ImageFile(long n) const override {
        if (!IsValidImage(n))
            return std::nullopt;
        return FSSpec{kVolume, fFolder, Str63(fNames[std::size_t(n - 1)])};
    }
    std::optional<vorn::tItemIdentity> ImageIdentity(long n) const override {
        if (!IsValidImage(n))
            return std::nullopt;
        const std::string& name = fNames[std::size_t(n - 1)];
        const auto renamed = fFirstNames.find(name);
        vorn::tItemIdentity identity;
        identity.device = UInt64(fFolder);
        identity.inode = std::hash<std::string>{}(renamed == fFirstNames.end() ? name : renamed->second);
        return identity;
    }
    // The file now named `to` was `from`.
    CNamedImages& Renamed(const std::string& from, const std::string& to) {
        fFirstNames[to] = from;
        return *this;
    }
    static constexpr SInt16 kVolume = -100;
    static constexpr SInt32 kFolder = 20;

private:
    std::vector<std::string> fNames;
    SInt32 fFolder;
    std::map<std::string, std::string> fFirstNames; // a renamed file's first name by its name now
};

// An item of image `image` of the list (its file as its picture), as the queue makes one.
inline tSessionPrintStruct sessionItem(const MSessionImages& images, SInt32 image, SInt16 package, SInt16 quantity) {
    tSessionPrintStruct item;
    item.imageNumber = image;
    item.picture = vorn::tHeldPicture::At(images, image);
    item.packageNumber = package;
    item.quantity = quantity;
    return item;
}
