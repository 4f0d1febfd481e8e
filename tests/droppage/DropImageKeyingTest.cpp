/*
 * Checks where a drop node's keying settings come from, where they are saved, and what they do to
 * pixels. The first half installs CFakeKeyingStore in place of the file store; placeOf() describes
 * where the node is shown, and that place decides which records are read or written. The second
 * half keys small offscreen pictures over a coloured page and reads single pixels of the
 * composite. Its fixture must key once before it sets the manager's key, then invalidate the
 * composite. The mask-saving tests extend that fixture with a temporary folder and a chooser that
 * notes what it was asked.
 */
#include "droppage/DropImageKeying.h"

#include "chromakey/ChromaKeyDefaults.h"
#include "chromakey/KeyerManager.h"
#include "droppage/DropImagePicture.h"
#include "droppage/KeyingDefaultsKept.h"
#include "imaging/LockedPixels.h"
#include "imaging/Offscreen.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "support/RecordingAlerts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using vorn::tDropKeyingPlace;
using vorn::TDropImagePicture;

constexpr OSType kRect = vorn::kRectMaskShape;
constexpr OSType kOval = kOvalMaskShape;

// Records by file name; a name in `unreadable` reads as a file that is there but cannot be used.
class CFakeKeyingStore final : public vorn::MDropKeyingStore {
public:
    bool LoadImageRecord(const FSSpec& image, tCKImageProperties* record) override { return load(fImages, image, record); }
    OSErr SaveImageRecord(const FSSpec& image, const tCKImageProperties& record) override {
        ++fImageWrites;
        // A copy is stored, so what the caller does to its record afterwards does not reach the
        // store.
        fImages[name(image)] = std::make_shared<tCKImageProperties>(record);
        return noErr;
    }
    bool LoadSideFile(const FSSpec& file, tCKImageProperties* record) override { return load(fSides, file, record); }
    OSErr SaveSideFile(const FSSpec& file, const tCKImageProperties& record) override {
        ++fSideWrites;
        fSides[name(file)] = std::make_shared<tCKImageProperties>(record);
        return noErr;
    }

    static std::string name(const FSSpec& file) { return std::string(file.name.text()); }
    using tRecords = std::map<std::string, std::shared_ptr<tCKImageProperties>>;
    // The unreadable names are looked at first, so a record can be present and still be refused.
    // On false the caller's record is left untouched.
    bool load(const tRecords& records, const FSSpec& file, tCKImageProperties* record) const {
        if (fUnreadable.count(name(file)))
            return false;
        const auto found = records.find(name(file));
        if (found == records.end())
            return false;
        *record = *found->second;
        return true;
    }

    tRecords fImages;
    tRecords fSides;
    // Applies to image records and side files alike, as both go through load().
    std::set<std::string> fUnreadable;
    // The write counts are not reset when the maps are cleared, so a test with several cases
    // zeroes them itself.
    int fImageWrites = 0;
    int fSideWrites = 0;
};

// Volume and parent stay zero; the fake store looks files up by name alone.
FSSpec fileNamed(const char* name) {
    FSSpec spec{};
    spec.name.assign(name);
    return spec;
}

// A place is either the modal preview or the review window. In the review window the tests use
// mode 3 for the drop page, 5 for the one-up page and 6 for the template page; setup raises both
// all-tools flags.
tDropKeyingPlace placeOf(bool modal, short mode, bool setup = false) {
    tDropKeyingPlace place;
    place.modalPreview = modal;
    place.reviewWindow = !modal;
    place.reviewMode = mode;
    place.allToolsOpen = setup;
    place.allToolsSetup = setup;
    place.hasImage = true;
    // These two names fix the store's keys in the tests: the image record lies under "IMG_1.JPG"
    // and the side file under "Beach.ck".
    place.imageFile = fileNamed("IMG_1.JPG");
    place.imageRotation = 90;
    place.templateFile = fileNamed("Beach");
    return place;
}

// The edges go in the order of a Rect: top, left, bottom, right. A shape of 0 stands for a mask
// stored without a kind.
tJunkMaskStructure mask(SInt16 top, SInt16 left, SInt16 bottom, SInt16 right, OSType shape) {
    return tJunkMaskStructure{top, left, bottom, right, shape};
}

bool sameMask(const tJunkMaskStructure& a, const tJunkMaskStructure& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right && a.shape == b.shape;
}

// A record of the image's own that differs from every default the tests set.
std::shared_ptr<tCKImageProperties> imageRecord() {
    auto record = std::make_shared<tCKImageProperties>();
    record->imageProperties.shift = Point{7, -4};
    record->imageProperties.zoom = 3;
    record->imageProperties.cropPosition = 3;
    record->imageProperties.colorAdjust.red = 5;
    record->keyParameters.center_r = 1000;
    // The first mask has no kind and loads as an oval; the second has one and keeps it. The tests
    // count on this difference.
    record->masks.firstMask = mask(1, 2, 30, 40, 0);
    record->masks.secondMask = mask(5, 6, 20, 25, kRect);
    record->masks.defocusValue = 12;
    record->masks.inwardFlag = 1;
    record->masks.shrinkValue = 0.25f;
    record->masks.exclusionMask = mask(3, 3, 9, 9, 0);
    record->masks.secondMaskValues[0] = 30; // angle
    record->masks.secondMaskValues[1] = 1;  // direction
    return record;
}

class DropImageKeying : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before any load or save, so the node's records go to the maps and not to disk.
        fInstallations.Install(vorn::gDropKeyingStore, &fStore);
        // The preferences are shared by the whole program, so they are copied before the changes
        // below and put back in TearDown().
        fSavedChromaKey = *getMyNewOneUpPrefs();
        tNewOneUpPrefStruct& ck = *getMyNewOneUpPrefs();
        // The defaults differ from imageRecord(): shift 2, 2 against 7, -4, zoom 1 against 3. A
        // loaded value thus tells which source it came from.
        ck.defaultCKOffset = Point{2, 2};
        ck.defaultCKZoom = 1;
        ck.defaultCKColorAdjust = myImageColorAdjustInfo{};
        ck.defaultCKColorAdjust.blue = -3;
        // The keying window's values, which a node without a record takes: defocus 4 against the
        // record's 12. The exclusion mask has kind 0, so its repair to a rectangle can be seen.
        gDefocusValue = 4, gInwardFlag = 0, gShrinkValue = 0.5f;
        gExclusionMaskRect = mask(10, 10, 20, 20, 0);
        fPicture.SetDoOtherAngle(1, 0, 0, false); // the template's first angle: none
    }
    void TearDown() override {
        *getMyNewOneUpPrefs() = fSavedChromaKey;
    }
    vorn::TDropImageKeying& keying() { return fPicture.Keying(); }

    CFakeKeyingStore fStore;
    vorn::CInstallations fInstallations;
    TDropImagePicture fPicture;
    tNewOneUpPrefStruct fSavedChromaKey;
    CKeyingDefaultsKept fKeyingDefaults;
};

// --- Where the settings come from ---

TEST_F(DropImageKeying, ImageRecordComesFirstThenSideFileThenDefaults) {
    struct Case {
        const char* what;
        bool modal;
        short mode;
        bool record, sideFile;
        Point shift;
        short zoom, cropPlacement, defocus;
    };
    // The side file counts on the template page only, and there the image's record goes before it.
    // With both present, zoom is the record's 3 but the crop placement stays at the node's 1,
    // though the record says 3.
    const Case cases[] = {
        {"modal, record", true, 3, true, false, Point{7, -4}, 3, 3, 12},
        {"modal, none", true, 3, false, false, Point{2, 2}, 1, 1, 4},
        {"one-up, record", false, 5, true, false, Point{7, -4}, 3, 3, 12},
        {"one-up, none", false, 5, false, true, Point{2, 2}, 1, 1, 4}, // the side file is mode 6's
        {"template page, side file only", false, 6, false, true, Point{-6, 8}, 2, 1, 4},
        {"template page, both: the record wins but keeps the placement", false, 6, true, true, Point{7, -4}, 3, 1, 12},
        {"template page, none", false, 6, false, false, Point{2, 2}, 1, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fStore.fImages.clear(), fStore.fSides.clear();
        // The node is shared by the cases, so it is set back first; otherwise a value left by the
        // case before could pass as loaded.
        fPicture.SetCropPlacement(1);
        fPicture.TakeShiftZoomColour(Point{0, 0}, 0, myImageColorAdjustInfo{});
        if (c.record)
            fStore.fImages["IMG_1.JPG"] = imageRecord();
        if (c.sideFile) {
            auto side = std::make_shared<tCKImageProperties>();
            side->imageProperties.shift = Point{-6, 8};
            side->imageProperties.zoom = 2;
            // If the side file's refinements were taken, defocus would read 40; the table expects
            // the keying window's 4.
            side->masks.defocusValue = 40; // the side file gives no refinements
            fStore.fSides["Beach.ck"] = side;
        }
        // Loading succeeds even with no record and no side file, as the defaults then fill the
        // node.
        EXPECT_TRUE(keying().LoadCKPropertiesFromFile(placeOf(c.modal, c.mode)));
        EXPECT_EQ(fPicture.Shift().v, c.shift.v);
        EXPECT_EQ(fPicture.Shift().h, c.shift.h);
        EXPECT_EQ(fPicture.Zoom(), c.zoom);
        EXPECT_EQ(fPicture.CropPlacement(), c.cropPlacement);
        short defocus = -1, inward = -1;
        float shrink = -1;
        keying().GetDefocusValues(&defocus, &inward, &shrink);
        EXPECT_EQ(defocus, c.defocus);
        // The manager keys with what the node loaded.
        SInt16 managerDefocus = -1, managerInward = -1;
        float managerShrink = -1;
        keying().Manager()->GetDefocusValues(&managerDefocus, &managerInward, &managerShrink);
        EXPECT_EQ(managerDefocus, c.defocus);
        EXPECT_EQ(managerShrink, shrink);
    }
}

TEST_F(DropImageKeying, WithoutRecordTheNodeTakesEmptyOvalMasksAndTheKeyingWindowsExclusion) {
    // The middle entries start as filled rectangles, so it shows when the load replaces them with
    // empty ovals.
    tJunkMaskStructure masks[4] = {mask(1, 1, 2, 2, kRect), mask(1, 1, 9, 9, kRect), mask(1, 1, 9, 9, kRect),
                                   mask(4, 4, 5, 5, kRect)};
    keying().SetJunkMaskData(masks);
    ASSERT_TRUE(keying().LoadCKPropertiesFromFile(placeOf(false, 5)));
    tJunkMaskStructure loaded[4];
    keying().GetJunkMaskData(loaded);
    EXPECT_TRUE(sameMask(loaded[1], mask(0, 0, 0, 0, kOval)));
    EXPECT_TRUE(sameMask(loaded[2], mask(0, 0, 0, 0, kOval)));
    // Entries 1 and 4 are only carried.
    EXPECT_TRUE(sameMask(loaded[0], masks[0]));
    EXPECT_TRUE(sameMask(loaded[3], masks[3]));
    // The keying window's mask was set with kind 0 and arrives as a rectangle with its edges
    // unchanged.
    EXPECT_TRUE(sameMask(keying().GetExclusionMask(), mask(10, 10, 20, 20, kRect)));
}

TEST_F(DropImageKeying, MaskKindsAreRepairedOnlyWhereTheyComeFromTheKeyingWindowOrAreJunkMasks) {
    struct Case {
        OSType stored, junkLoaded, windowExclusionTaken;
    };
    // A missing or unknown kind turns into an oval for a junk mask and into a rectangle for the
    // window's exclusion mask. Stored kinds rectangle and oval pass through both.
    for (const Case& c : {Case{0, kOval, kRect}, Case{kRect, kRect, kRect}, Case{kOval, kOval, kOval},
                          Case{fourCC("abcd"), kOval, kRect}}) {
        EXPECT_EQ(vorn::loadedJunkMask(mask(1, 1, 5, 5, c.stored)).shape, c.junkLoaded) << c.stored;
        gExclusionMaskRect = mask(1, 1, 5, 5, c.stored);
        EXPECT_EQ(vorn::keyingWindowExclusionMask().shape, c.windowExclusionTaken) << c.stored;
        // A record's exclusion mask keeps its kind word as it stands.
        auto record = imageRecord();
        record->masks.exclusionMask.shape = c.stored;
        fStore.fImages["IMG_1.JPG"] = record;
        ASSERT_TRUE(keying().LoadCKPropertiesFromFile(placeOf(true, 0)));
        // Taken from a record, even 0 or an unknown kind comes back unchanged, unlike the same
        // mask taken from the window.
        EXPECT_EQ(keying().GetExclusionMask().shape, c.stored);
        EXPECT_EQ(keying().JunkMask(vorn::kDropJunkMaskFirst).shape, kOval); // stored 0
        EXPECT_EQ(keying().JunkMask(vorn::kDropJunkMaskSecond).shape, kRect);
    }
}

TEST_F(DropImageKeying, RecordTurnsTheNodeOnlyWhenItCarriesADirection) {
    struct Case {
        short angle, direction, drawingAngle;
    };
    // Direction 1 turns the other way, so an angle of 30 draws at 360 - 30 = 330, and direction 2
    // draws at 30. Direction 0 means the record carries no turn, and the node keeps its own 15.
    for (const Case& c : {Case{30, 1, 330}, Case{30, 2, 30}, Case{30, 0, 15}}) {
        // A new node for each case, so the angle taken in one does not carry over to the next.
        TDropImagePicture picture;
        picture.SetDoOtherAngle(1, 15, 2, false);
        auto record = imageRecord();
        record->masks.secondMaskValues[0] = c.angle;
        record->masks.secondMaskValues[1] = c.direction;
        fStore.fImages["IMG_1.JPG"] = record;
        ASSERT_TRUE(picture.Keying().LoadCKPropertiesFromFile(placeOf(false, 6)));
        EXPECT_EQ(picture.DrawingAngle(), c.drawingAngle) << c.direction;
    }
}

TEST_F(DropImageKeying, DropPageLoadsOnlyTheJunkMasks) {
    // Shift 1, 1 and defocus 9 differ from the record's 7, -4 and 12, so taking more than the junk
    // masks would show.
    fPicture.TakeShiftZoomColour(Point{1, 1}, 0, myImageColorAdjustInfo{});
    keying().SetDefocusValues(9, 0, 0);
    fStore.fImages["IMG_1.JPG"] = imageRecord();
    ASSERT_TRUE(keying().LoadCKPropertiesFromFile(placeOf(false, 3)));
    EXPECT_TRUE(sameMask(keying().JunkMask(1), mask(1, 2, 30, 40, kOval)));
    EXPECT_TRUE(sameMask(keying().JunkMask(2), mask(5, 6, 20, 25, kRect)));
    EXPECT_EQ(fPicture.Shift().v, 1);
    short defocus = 0;
    // Null may be passed for the values that are not wanted.
    keying().GetDefocusValues(&defocus, nullptr, nullptr);
    EXPECT_EQ(defocus, 9);
    // Without a record junk mask 2 is emptied.
    fStore.fImages.clear();
    ASSERT_TRUE(keying().LoadCKPropertiesFromFile(placeOf(false, 3)));
    EXPECT_TRUE(vorn::isEmptyJunkMask(keying().JunkMask(1)));
}

// --- Where they go ---

TEST_F(DropImageKeying, ImageRecordIsWrittenOnlyWhereTheNodeMaySave) {
    struct Case {
        const char* what;
        tDropKeyingPlace place;
        bool written;
    };
    // These places are ordinary ones with a single flag changed, so the refusal can come from that
    // flag alone.
    tDropKeyingPlace noImage = placeOf(true, 0);
    noImage.hasImage = false;
    tDropKeyingPlace otherWindow = placeOf(false, 5);
    otherWindow.reviewWindow = false;
    tDropKeyingPlace setupElsewhere = placeOf(false, 5, true);
    const Case cases[] = {
        {"modal preview", placeOf(true, 3), true},
        {"one-up page", placeOf(false, 5), true},
        {"template page", placeOf(false, 6), true},
        {"template page in setup", placeOf(false, 6, true), false},
        {"setup counts only on the template page", setupElsewhere, true},
        {"drop page", placeOf(false, 3), false},
        {"another window", otherWindow, false},
        {"no image", noImage, false},
    };
    for (const Case& c : cases) {
        fStore.fImageWrites = 0;
        // The return value and the number of writes must agree: false means that nothing reached
        // the store.
        EXPECT_EQ(keying().SaveCKPropertiesToFile(c.place), c.written) << c.what;
        EXPECT_EQ(fStore.fImageWrites, c.written ? 1 : 0) << c.what;
    }
    // Nor does the template page in setup load anything.
    fStore.fImages["IMG_1.JPG"] = imageRecord();
    EXPECT_FALSE(keying().LoadCKPropertiesFromFile(placeOf(false, 6, true)));
    // The zoom still stands at 0; the record in the store would have made it 3.
    EXPECT_EQ(fPicture.Zoom(), 0);
}

TEST_F(DropImageKeying, SavedRecordLoadsBackIntoAnotherNode) {
    // A Rect takes top, left, bottom, right, so this picture is 30 high and 50 wide, which the
    // saved preview size gives as v and h.
    const Rect bounds{0, 0, 30, 50};
    fPicture.SetPicture(vorn::adoptDropPicture(myNewGWorld(&bounds)));
    fPicture.SetCropPlacement(2);
    fPicture.TakeShiftZoomColour(Point{-3, 5}, 2, myImageColorAdjustInfo{1, 2, 3, 0, 0, 0});
    fPicture.SetDoOtherAngle(1, 20, 1, false);
    // Entries 1 and 2 are the two junk masks that a record keeps; the outer entries stay empty
    // here.
    tJunkMaskStructure masks[4] = {{}, mask(1, 2, 3, 4, kRect), mask(5, 6, 7, 8, kOval), {}};
    keying().SetJunkMaskData(masks);
    keying().SetDefocusValues(7, 1, 0.75f);
    keying().SetExclusionMask(mask(2, 2, 8, 8, kOval));
    // The key is set on the manager, not on the node, so this also shows that saving reads it from
    // there and loading hands it on to the other node's manager.
    keying().Manager()->SetParameters([] {
        fixcoef block;
        block.center_g = 50000;
        return block;
    }());
    // Saved from the template page and loaded below in the modal preview: both places use the same
    // image record.
    ASSERT_TRUE(keying().SaveCKPropertiesToFile(placeOf(false, 6)));
    const tCKImageProperties& saved = *fStore.fImages.at("IMG_1.JPG");
    EXPECT_EQ(saved.imageProperties.previewSize.v, 30);
    EXPECT_EQ(saved.imageProperties.previewSize.h, 50);
    EXPECT_EQ(saved.imageProperties.rotation, 90);
    EXPECT_EQ(std::string(saved.masks.templateName.text()), "Beach");

    // This node has no picture, which loading does not need. Its angle starts at 0, so the 340
    // below (360 - 20, direction 1) can only come from the record.
    TDropImagePicture other;
    other.SetDoOtherAngle(1, 0, 0, false);
    ASSERT_TRUE(other.Keying().LoadCKPropertiesFromFile(placeOf(true, 0)));
    EXPECT_EQ(other.CropPlacement(), 2);
    EXPECT_EQ(other.Shift().h, 5);
    EXPECT_EQ(other.Zoom(), 2);
    EXPECT_EQ(other.ColorAdjust().blue, 3);
    EXPECT_EQ(other.DrawingAngle(), 340);
    EXPECT_TRUE(sameMask(other.Keying().JunkMask(1), masks[1]));
    EXPECT_TRUE(sameMask(other.Keying().JunkMask(2), masks[2]));
    EXPECT_TRUE(sameMask(other.Keying().GetExclusionMask(), mask(2, 2, 8, 8, kOval)));
    short defocus = 0, inward = 0;
    float shrink = 0;
    other.Keying().GetDefocusValues(&defocus, &inward, &shrink);
    EXPECT_EQ(defocus, 7);
    EXPECT_EQ(inward, 1);
    EXPECT_EQ(shrink, 0.75f);
    EXPECT_EQ(other.Keying().Manager()->GetParameters()->center_g, 50000);
}

TEST_F(DropImageKeying, SideFileIsWrittenWhenChangedAndTheOperatorAgrees) {
    struct Case {
        const char* what;
        bool askIfChanged;
        enum { kNone, kSame, kOther, kUnreadable } existing;
        // The answer the alert gives. The decline value stops the write, while the 1 used in the
        // other cases lets it go on.
        short answer;
        bool asked, written;
    };
    const Case cases[] = {
        {"unchanged: no question, no write", true, Case::kSame, 1, false, false},
        {"changed, saved", true, Case::kOther, 1, true, true},
        {"changed, declined", true, Case::kOther, vorn::kSaveCKSideFileDecline, true, false},
        {"no side file yet", true, Case::kNone, 1, true, true},
        {"unreadable side file counts as changed", true, Case::kUnreadable, 1, true, true},
        {"without asking", false, Case::kSame, 1, false, true},
    };
    // The node's defocus is 3, so the changed side file below, with 4, differs in this one field.
    keying().SetDefocusValues(3, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fStore.fSides.clear(), fStore.fUnreadable.clear();
        fStore.fSideWrites = 0;
        auto current = std::make_shared<tCKImageProperties>();
        // Builds the record from the node's present state, so storing it unaltered gives a side
        // file that counts as unchanged.
        keying().BuildRecord(placeOf(false, 6), current.get());
        // The unreadable case stores the very same record. It counts as changed because it cannot
        // be read, not because of its content.
        if (c.existing == Case::kSame || c.existing == Case::kUnreadable)
            fStore.fSides["Beach.ck"] = current;
        if (c.existing == Case::kOther) {
            auto other = std::make_shared<tCKImageProperties>(*current);
            other->masks.defocusValue = 4;
            fStore.fSides["Beach.ck"] = other;
        }
        if (c.existing == Case::kUnreadable)
            fStore.fUnreadable.insert("Beach.ck");
        // Made anew for each case, so the list of alerts starts empty and its size tells whether
        // this case asked.
        CRecordingAlerts alerts;
        alerts.fAnswer = c.answer;
        // Without asking, the file is written even when nothing changed.
        EXPECT_EQ(keying().SaveCKPropertiesWithCKFile(placeOf(false, 6), c.askIfChanged), c.written);
        EXPECT_EQ(alerts.fAlertIDs.size(), c.asked ? 1u : 0u);
        if (c.asked && !alerts.fAlertIDs.empty())
            EXPECT_EQ(alerts.fAlertIDs[0], vorn::kSaveCKSideFileAlert);
        EXPECT_EQ(fStore.fSideWrites, c.written ? 1 : 0);
    }
    // Only the template page has a side file.
    EXPECT_FALSE(keying().SaveCKPropertiesWithCKFile(placeOf(false, 5), false));
    // Mode 6 alone does not make a template page: in the modal preview there is no side file
    // either.
    EXPECT_FALSE(keying().SaveCKPropertiesWithCKFile(placeOf(true, 6), false));
}

TEST_F(DropImageKeying, SideFileIsTheTemplateNameWithCkAppended) {
    EXPECT_EQ(std::string(vorn::ckSideFileOf(fileNamed("Beach")).name.text()), "Beach.ck");
    // A name that would not fit is no side file: nothing else is overwritten by a cut name.
    const std::string longest(62, 'a');
    // With ".ck" the 62 letters would make 65 characters, so the name comes back empty instead of
    // shortened. A template without a name gives none either.
    EXPECT_TRUE(vorn::ckSideFileOf(fileNamed(longest.c_str())).name.text().empty());
    EXPECT_TRUE(vorn::ckSideFileOf(fileNamed("")).name.text().empty());
}

TEST_F(DropImageKeying, DefaultsFillOnlyTheirFields) {
    tCKImageProperties record;
    // Rotation, template name and angle have no default and must outlive the call; the fields
    // checked first below are overwritten.
    record.imageProperties.rotation = 270;
    record.masks.templateName.assign("Kept");
    record.masks.firstMask.shape = 0;
    record.masks.secondMaskValues[0] = 45;
    vorn::loadFromDefault(&record);
    EXPECT_EQ(record.imageProperties.shift.v, 2);
    EXPECT_EQ(record.imageProperties.zoom, 1);
    EXPECT_EQ(record.imageProperties.colorAdjust.blue, -3);
    // The crop position comes from the preview preferences, while shift, zoom and colour come from
    // the chroma-key ones.
    EXPECT_EQ(record.imageProperties.cropPosition, getMyPreviewPrefs()->cropPosition);
    // The mask's kind is repaired from 0 to an oval, as it is when a record is loaded.
    EXPECT_EQ(record.masks.firstMask.shape, kOval);
    EXPECT_EQ(record.masks.defocusValue, 4);
    EXPECT_EQ(record.masks.shrinkValue, 0.5f);
    EXPECT_TRUE(sameMask(record.masks.exclusionMask, mask(10, 10, 20, 20, kRect)));
    EXPECT_EQ(record.imageProperties.rotation, 270);
    EXPECT_EQ(std::string(record.masks.templateName.text()), "Kept");
    EXPECT_EQ(record.masks.secondMaskValues[0], 45);
}

TEST_F(DropImageKeying, BackdropIsTheKeyColourUntilPicked) {
    fixcoef block;
    // A colour channel holds 16 bits, so the 70000 must be held at 65535. Plainly cut to 16 bits
    // it would become 70000 - 65536 = 4464.
    block.center_r = 65535, block.center_g = 256, block.center_b = 70000;
    keying().Manager()->SetParameters(block);
    const RGBColor key = keying().BackdropColor();
    EXPECT_EQ(key.red, 65535);
    EXPECT_EQ(key.green, 256);
    EXPECT_EQ(key.blue, 65535);
    // Once a backdrop is picked it takes the place of the key's centre, although the manager's
    // parameters still hold the old one.
    keying().PickBackdrop(RGBColor{1, 2, 3});
    EXPECT_EQ(keying().BackdropColor().green, 2);
}

} // namespace

namespace {

// --- The keying path ---

struct tRGB {
    int r, g, b;
};

// Coordinates are those of the world itself, not of the page. Byte 0 of a pixel is skipped; red,
// green and blue follow it. The pixels stay locked until the values are copied out.
tRGB rgbAt(GWorldPtr world, int x, int y) {
    const vorn::CLockedPixels pixels(world);
    const UInt8* p = pixels.view().pixel(y, x);
    return {p[1], p[2], p[3]};
}

// A picture green on its left half and red on its right, as a subject beside a green screen.
vorn::tDropPicture greenAndRed(int width, int height) {
    const Rect bounds{0, 0, SInt16(height), SInt16(width)};
    vorn::tDropPicture picture = vorn::adoptDropPicture(myNewGWorld(&bounds));
    const vorn::CLockedPixels pixels(picture.get());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            UInt8* p = pixels.view().pixel(y, x);
            // For a width of 40, columns 0 to 19 become 0, 255, 0 and columns 20 to 39 become 220,
            // 20, 0.
            p[0] = 255, p[1] = x < width / 2 ? 0 : 220, p[2] = x < width / 2 ? 255 : 20, p[3] = 0;
        }
    return picture;
}

vorn::tOwnedOffscreen pageOf(int width, int height, RGBColor colour) {
    const Rect bounds{0, 0, SInt16(height), SInt16(width)};
    return vorn::tOwnedOffscreen(myNewColoredGWorld(&bounds, colour));
}

// A keyed node 40 by 20 at (10, 10) of a blue page, its key taken from the green.
class DropImageKeyingPath : public ::testing::Test {
protected:
    void SetUp() override {
        fPicture.SetResizeMode(vorn::kDropResizeFill);
        fPicture.SetFrame(fFrame);
        fPicture.SetDoComposite(true);
        fPicture.SetPicture(greenAndRed(40, 20));
        // A first keying, done before the key is chosen, so that the manager used below has the
        // picture to take it from.
        ASSERT_NE(fPicture.KeyOverPage(fPage.get(), fFrame), nullptr);
        TKeyerMgr2& manager = *fPicture.GetChromaKeyMgr();
        manager.SetOperationMode(kKeySelectBackground);
        // The point 2, 2 lies in the green half, so green becomes the colour that is keyed away.
        ASSERT_TRUE(manager.Reshape(2, 2, true));
        // Neither picture nor page has changed since the first keying, so without this the next
        // call would skip its work and show the composite made before the key was chosen.
        fPicture.Keying().InvalidateComposite();
    }
    // Returns the composite for the page as it is now; when nothing changed, that is the earlier
    // one, not keyed again.
    GWorldPtr keyed() { return fPicture.KeyOverPage(fPage.get(), fFrame); }

    // Top 10, left 10, bottom 30, right 50: 40 wide and 20 high like the picture, so a composite
    // pixel matches the picture pixel at the same place.
    const Rect fFrame{10, 10, 30, 50};
    vorn::tOwnedOffscreen fPage = pageOf(60, 40, RGBColor{0, 0, 65535});
    TDropImagePicture fPicture;
};

TEST_F(DropImageKeyingPath, BackdropTakesWhatLiesBeneathAndTheSubjectStays) {
    GWorldPtr composite = keyed();
    ASSERT_NE(composite, nullptr);
    // Column 5 is in the green half and must show the page's blue; column 35 is in the red half
    // and must keep its red.
    const tRGB backdrop = rgbAt(composite, 5, 10), subject = rgbAt(composite, 35, 10);
    EXPECT_LT(backdrop.g, 40);
    EXPECT_GT(backdrop.b, 200);
    EXPECT_GT(subject.r, 180);
    EXPECT_LT(subject.b, 40);
}

TEST_F(DropImageKeyingPath, KeyedAgainOnlyWhenTheBackgroundOrThePictureChanged) {
    GWorldPtr composite = keyed();
    ASSERT_NE(composite, nullptr);
    // Spoil the composite: a keying that is skipped leaves the mark.
    (void)fillPixelMap(composite, 0x00FF00FF);
    keyed();
    // The mark has red 255, while a fresh keying would leave the page's blue there with hardly any
    // red.
    EXPECT_EQ(rgbAt(composite, 0, 0).r, 255) << "same background: not keyed again";
    // A lower layer changes what lies beneath: keyed again, over the new colour.
    {
        // The inner block ends the lock on the page before the node keys over it again.
        const vorn::CLockedPixels pixels(fPage.get());
        // Exactly the page's pixels under the frame, rows 10 to 29 and columns 10 to 49, turn
        // yellow; the rest of the page stays blue.
        for (int y = 10; y < 30; ++y)
            for (int x = 10; x < 50; ++x) {
                UInt8* p = pixels.view().pixel(y, x);
                p[1] = 250, p[2] = 250, p[3] = 0;
            }
    }
    const tRGB over = rgbAt(keyed(), 5, 10);
    EXPECT_GT(over.r, 200);
    EXPECT_LT(over.b, 40);
    // So does the overlays' change, with the same background.
    (void)fillPixelMap(composite, 0x00FF00FF);
    fPicture.Keying().InvalidateComposite();
    // The mark has blue 255 and the page beneath is yellow by now, so a lower blue shows that the
    // node keyed again.
    EXPECT_NE(rgbAt(keyed(), 0, 0).b, 255);
}

// While a key view keys the node's manager on a worker, a draw of the node (from the nested event
// loop) neither sets the manager up again nor keys: it shows the last key. Once the render ended
// the node keys over what changed beneath it.
TEST_F(DropImageKeyingPath, WhileItsManagerIsRenderedTheNodeShowsItsLastKey) {
    GWorldPtr composite = keyed();
    ASSERT_NE(composite, nullptr);
    TKeyerMgr2& manager = *fPicture.GetChromaKeyMgr();
    (void)fillPixelMap(composite, 0x00FF00FF);
    {
        // This change beneath the node would make it key again at the next draw if its manager
        // were free.
        const vorn::CLockedPixels pixels(fPage.get());
        for (int y = 10; y < 30; ++y)
            for (int x = 10; x < 50; ++x) {
                UInt8* p = pixels.view().pixel(y, x);
                p[1] = 250, p[2] = 250, p[3] = 0;
            }
    }
    manager.MarkRendering(true);
    // The draw still gets the earlier composite, not null, so there is something to show while the
    // render lasts.
    EXPECT_EQ(keyed(), composite);
    // Setting the manager up again would have keyed over the mark.
    EXPECT_EQ(rgbAt(composite, 0, 0).r, 255) << "not keyed while rendered";
    manager.MarkRendering(false);

    // No InvalidateComposite() is called here: the draw that was held back must not have counted
    // the new background as already keyed.
    const tRGB over = rgbAt(keyed(), 5, 10);
    EXPECT_GT(over.r, 200) << "keyed over the new colour once the render ended";
    EXPECT_LT(over.b, 40);
}

TEST_F(DropImageKeyingPath, KeyingToolsModesSurviveAChangeBeneathButNotANewPicture) {
    ASSERT_NE(keyed(), nullptr);
    TKeyerMgr2& manager = *fPicture.GetChromaKeyMgr();
    // A mode other than the one SetUp() chose, so a fresh start of the manager would show by the
    // mode falling back.
    manager.SetOperationMode(kKeyCleanForeground);
    (void)fillPixelMap(fPage.get(), 0x00FFFF00);
    ASSERT_NE(keyed(), nullptr);
    EXPECT_EQ(manager.GetOperationMode(), kKeyCleanForeground) << "only the background changed";
    // Moves the picture one pixel sideways. That alone counts as a new picture, and the manager
    // starts over in its first mode.
    fPicture.Offset(Point{0, 1});
    ASSERT_NE(keyed(), nullptr);
    EXPECT_EQ(manager.GetOperationMode(), kKeySelectBackground) << "the picture changed";
}

TEST_F(DropImageKeyingPath, JunkMaskKeepsTheBackdropInsideItsShape) {
    // Entry 1 is junk mask 2. It covers columns 0 to 9, so of the two points read below, both in
    // the green half, column 5 lies inside and column 15 outside.
    tJunkMaskStructure masks[4] = {{}, mask(0, 0, 20, 10, kRect), {}, {}};
    fPicture.Keying().SetJunkMaskData(masks);
    // The node is prepared after its masks change and before it keys; the same order is kept when
    // the mask is cleared below.
    fPicture.Prepare4Drawing();
    GWorldPtr composite = keyed();
    ASSERT_NE(composite, nullptr);
    // Inside junk mask 2 the picture stays as it is, green included; outside it keys.
    EXPECT_GT(rgbAt(composite, 5, 10).g, 200);
    EXPECT_GT(rgbAt(composite, 15, 10).b, 200);
    // Cleared again: the external mask goes with it.
    tJunkMaskStructure none[4] = {};
    fPicture.Keying().SetJunkMaskData(none);
    fPicture.Prepare4Drawing();
    EXPECT_GT(rgbAt(keyed(), 5, 10).b, 200);
}

TEST_F(DropImageKeyingPath, ExclusionMaskReachesTheManagerPlacedOnTheFrame) {
    // The manager keys inside the shape and clears the matte outside it (its own rule); the
    // shape is given in picture pixels and must land on the same pixels of the frame.
    fPicture.Keying().SetExclusionMask(mask(0, 0, 20, 30, kRect));
    fPicture.Keying().InvalidateComposite();
    GWorldPtr composite = keyed();
    ASSERT_NE(composite, nullptr);
    // The mask covers columns 0 to 29. Columns 25 and 35 are both red in the picture, so only the
    // mask explains why the second gives way to the page's blue.
    EXPECT_GT(rgbAt(composite, 25, 10).r, 180) << "inside: the subject";
    EXPECT_GT(rgbAt(composite, 35, 10).b, 200) << "outside: what lies beneath";
    EXPECT_GT(rgbAt(composite, 5, 10).b, 200) << "inside, backdrop: keyed";
}

// --- Saving masks ---

class DropImageMaskSaving : public DropImageKeyingPath {
protected:
    // Process number and test name together keep tests that run side by side out of each other's
    // folder.
    std::filesystem::path fFolder = std::filesystem::temp_directory_path() /
                                    ("drop-mask-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        DropImageKeyingPath::SetUp();
        std::filesystem::create_directories(fFolder);
        // The tests below read the composite and save from it, so a keyed one must exist before
        // they start.
        ASSERT_NE(keyed(), nullptr);
    }
    void TearDown() override { std::filesystem::remove_all(fFolder); }
    // Answers with a file in the folder, or cancels; notes what it was asked.
    vorn::tMaskFileChooser chooser(bool cancel) {
        // The chooser keeps a pointer to the fixture and writes into it, so it must not outlive
        // the test.
        return [this, cancel](const std::string& name, short type) -> std::optional<std::filesystem::path> {
            fAsked.push_back(name);
            fTypes.push_back(type);
            // Read at the moment of asking, because by the time SaveMask() returns the display
            // mode may already have been put back.
            fShownWhileAsked = fPicture.GetChromaKeyMgr()->GetDisplayMode();
            if (cancel)
                return std::nullopt;
            return fFolder / (name + ".out");
        };
    }
    std::vector<std::string> fAsked;
    std::vector<short> fTypes;
    SInt16 fShownWhileAsked = -1;
};

TEST_F(DropImageMaskSaving, EachCommandSavesItsFileWithTheMatteShownMeanwhile) {
    struct Case {
        long command;
        const char* name;
        short saveAsType, typeAsked;
    };
    // The first two commands ask for type 8 although the save-as type is 2. The third passes the
    // save-as type on, and falls back to 8 when it is 1.
    for (const Case& c : {Case{vorn::kSaveMaskOnlyCommand, "Temp File", 2, 8},
                          Case{vorn::kSaveImageWithMaskCommand, "Temp File 2", 2, 8},
                          Case{vorn::kSaveCKImageWithMaskCommand, "Temp File 2", 2, 2},
                          // A save-as type that names no format would write nothing.
                          Case{vorn::kSaveCKImageWithMaskCommand, "Temp File 2", 1, 8}}) {
        SCOPED_TRACE(c.command);
        fAsked.clear(), fTypes.clear();
        // Three of the cases share one file name, so a file left by an earlier case would make the
        // check for its existence pass.
        std::filesystem::remove_all(fFolder);
        std::filesystem::create_directories(fFolder);
        EXPECT_TRUE(fPicture.SaveMask(c.command, chooser(false), c.saveAsType));
        ASSERT_EQ(fAsked.size(), 1u);
        EXPECT_EQ(fAsked[0], c.name);
        EXPECT_EQ(fTypes[0], c.typeAsked);
        EXPECT_EQ(fShownWhileAsked, 1) << "the matte";
        EXPECT_TRUE(std::filesystem::exists(fFolder / (std::string(c.name) + ".out")));
        EXPECT_EQ(fPicture.GetChromaKeyMgr()->GetDisplayMode(), 0) << "the composite again";
    }
}

TEST_F(DropImageMaskSaving, CancelWritesNothingAndShowsTheCompositeAgain) {
    // Read in the backdrop, where the composite shows the page's blue, and compared again after
    // the cancel.
    const tRGB before = rgbAt(fPicture.CompositeWorld(), 5, 10);
    // A cancelled chooser makes the command return false, yet the display mode must still be put
    // back.
    EXPECT_FALSE(fPicture.SaveMask(vorn::kSaveMaskOnlyCommand, chooser(true), 2));
    EXPECT_TRUE(std::filesystem::is_empty(fFolder));
    EXPECT_EQ(fPicture.GetChromaKeyMgr()->GetDisplayMode(), 0);
    const tRGB after = rgbAt(fPicture.CompositeWorld(), 5, 10);
    EXPECT_EQ(after.b, before.b) << "the composite, not the matte";
}

TEST_F(DropImageMaskSaving, CompositeWithMatteIsNotSavedWhileTheMatteIsShown) {
    fPicture.GetChromaKeyMgr()->SetDisplayMode(1);
    EXPECT_FALSE(fPicture.SaveMask(vorn::kSaveCKImageWithMaskCommand, chooser(false), 2));
    // The command is refused before the chooser is asked, so the operator does not pick a file in
    // vain.
    EXPECT_TRUE(fAsked.empty());
    EXPECT_EQ(fPicture.GetChromaKeyMgr()->GetDisplayMode(), 1) << "left as it was";
    // The matte itself can be saved, and the matte stays shown.
    EXPECT_TRUE(fPicture.SaveMask(vorn::kSaveMaskOnlyCommand, chooser(false), 2));
    // The mode found at the start is what gets restored, here the matte and not the composite.
    EXPECT_EQ(fPicture.GetChromaKeyMgr()->GetDisplayMode(), 1);
    // Other commands, and nodes that are not keyed, save nothing.
    EXPECT_FALSE(fPicture.SaveMask(1250, chooser(false), 2));
    // A node that was never given a picture or set to composite refuses even the plain mask
    // command.
    TDropImagePicture plain;
    EXPECT_FALSE(plain.SaveMask(vorn::kSaveMaskOnlyCommand, chooser(false), 2));
}

} // namespace
