#pragma once
// A sitting of numbered images with marks and static images, and a picture source that makes a
// small offscreen per read, counts the reads and fails for the positions it is told to.

#include "droppage/DropPage.h"
#include "imaging/Offscreen.h"
#include "layout/objects/ImageObject.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

class TFakeDropSitting : public vorn::MDropSitting {
public:
    short ImageCount() const override { return fCount; }
    bool IsStatic(short position) const override { return fStatics.count(position) != 0; }
    short MarkedCount() const override { return short(fMarked.size()); }
    short NextMarked(short from) const override {
        for (short position : fMarked)
            if (position >= from)
                return position;
        return -1;
    }
    short MarkedImage(short k) const override { return k >= 1 && size_t(k) <= fMarked.size() ? fMarked[size_t(k - 1)] : -1; }

    void AnnounceChange(long change) override { fAnnounced.push_back(change); }
    Str255 FileName(short position) const override {
        return position >= 1 && position <= fCount ? Str255("IMG_" + std::to_string(position) + ".JPG") : Str255();
    }

    short fCount = 0;
    std::vector<long> fAnnounced;
    std::set<short> fStatics;
    std::vector<short> fMarked; // ascending list positions
};

class TCountingPictures : public vorn::MDropPictureSource {
public:
    vorn::tDropPicture LoadPicture(short position) override {
        ++fReads[position];
        if (fUnreadable.count(position))
            return nullptr;
        const Rect bounds{0, 0, 4, 6};
        return vorn::adoptDropPicture(myNewColoredGWorld(&bounds, RGBColor{UInt16(position * 1000), 0, 0}));
    }
    int totalReads() const {
        int total = 0;
        for (const auto& [position, count] : fReads)
            total += count;
        return total;
    }
    std::map<short, int> fReads;
    std::set<short> fUnreadable;
};

// A page of `looks.size()` image nodes over `fSlots`, each with its look.
class TTestDropPage : public vorn::TDropPage {
public:
    TTestDropPage(vorn::MDropSitting& sitting, vorn::MDropPictureSource& pictures) : TDropPage(sitting, pictures) {}
    void addSlots(int count) {
        for (int i = 0; i < count; ++i)
            AddObject(TImageObject::New(CLongRect_AC{0, 0, IntToFixed(10), IntToFixed(10)}));
        BuildSubviews();
    }
    std::vector<short> shown() const {
        std::vector<short> positions;
        for (vorn::TDropNode* node : Nodes())
            positions.push_back(node->ImagePosition());
        return positions;
    }
};
