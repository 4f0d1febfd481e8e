// One image's settings given to many on a temporary folder tree: each operation over a table of
// scopes, each target changed or left as it was, a cancelled question changing nothing, Stop
// ending the run after the image in hand, and chroma-key records made from the defaults for an
// image without one.

#include "sittings/SettingsToMany.h"
#include "HandlerFixture.h"

#include "preferences/general/ChromaKeyModeSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "sittings/ChangeCodes.h"
#include "sittings/PerImageRecordFiles.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// One fScope serves all three questions, and while it is empty each of them counts as cancelled.
// What the caller passed in is kept, so a test can check what the operator would have been shown.
class TScriptedApplyQuestions : public MApplyToManyQuestions {
public:
    std::optional<tApplyScope> AskFramingScope(bool anyMarked, bool portraitSource) override {
        fAnyMarkedShown = anyMarked;
        fPortraitShown = portraitSource;
        return fScope;
    }
    std::optional<bool> AskMarkedOnly(bool anyMarked) override {
        fAnyMarkedShown = anyMarked;
        // The optional type is spelled out so that "not only marked", a present false, stays
        // distinct from a cancelled question, which has no value at all.
        return fScope ? std::optional<bool>(fScope->markedOnly) : std::nullopt;
    }
    std::optional<std::pair<bool, tChromaKeyGroups>> AskChromaKeyGroups(bool anyMarked) override {
        fAnyMarkedShown = anyMarked;
        // Leaves before fScope is dereferenced below; the groups are handed over only along with a
        // scope.
        if (!fScope)
            return std::nullopt;
        return std::make_pair(fScope->markedOnly, fGroups);
    }
    std::optional<tApplyScope> fScope;
    tChromaKeyGroups fGroups;
    bool fAnyMarkedShown = false;
    bool fPortraitShown = false;
};

// Asks to stop at the first image done.
class TStopAtFirstImage : public TMyProgressIndicator {
public:
    // A delta of 0 finishes no image and must not stop the run. The stop is requested before the
    // base method is called, so its answer is worked out with the request already in place.
    bool Continue(long delta) override {
        if (delta > 0)
            RequestStop();
        return TMyProgressIndicator::Continue(delta);
    }
};

class SettingsToManyTest : public HandlerFixture {
protected:
    // The chroma-key preferences are copied before two of their fields are changed, since TearDown
    // writes that copy back. The records come last because they are written through the positions
    // of the loaded list.
    void SetUp() override {
        HandlerFixture::SetUp();
        getMyInputPrefs()->keepImageProperties = 1;
        fSavedChromaKey = *getMyNewOneUpPrefs();
        getMyNewOneUpPrefs()->keepCKPropertiesInImage = 1;
        getMyNewOneUpPrefs()->useCoreImageColorAdjust = 1;
        fSavedQuestions = gApplyToManyQuestions.install(&fQuestions);
        fFolder = makeFolder("MAIN/Smith");
        // Source, two landscape targets and a portrait one, in name order.
        makeImage(fFolder, "A_source.png", 8, 6);
        makeImage(fFolder, "B.png", 8, 6);
        makeImage(fFolder, "C.png", 8, 6);
        makeImage(fFolder, "D_portrait.png", 6, 8);
        loadFolder(fFolder);
        writeRecords();
    }
    // Each image's own record (zoom = its position, turned 180 but the portrait one), the
    // source's framing, colour and turn.
    void writeRecords() {
        // A zoom equal to the position makes an untouched image recognisable: image 2 still at
        // zoom 2 was not written. The source's 9 lies outside 1 to 4 and cannot be mistaken for an
        // own value. Position 1 gets its final record further down.
        for (long position = 1; position <= 4; ++position) {
            tImageProperties own;
            own.rotation = position == 4 ? 0 : 180;
            own.zoom = SInt16(position);
            ASSERT_EQ(savePropertiesToFile(fHandler->GetImage(position)->GetFile(), &own), noErr);
            fHandler->GetImage(position)->MarkImage(false);
        }
        tImageProperties source;
        source.shift = Point{3, 4};
        source.zoom = 9;
        source.rotation = 90;
        source.cropMode = 4;
        source.colorAdjust.red = 7;
        ASSERT_EQ(savePropertiesToFile(fHandler->GetImage(1)->GetFile(), &source), noErr);
        // Cleared last, so that a later count covers just the operation under test.
        fChanges.fCodes.clear();
    }
    // Undoes this class's changes first and leaves the rest to the base fixture, the reverse of
    // SetUp.
    void TearDown() override {
        gApplyToManyQuestions.install(fSavedQuestions);
        *getMyNewOneUpPrefs() = fSavedChromaKey;
        HandlerFixture::TearDown();
    }
    // A missing record fails the test but still returns a default one, so this is for images that
    // must have a record; where none is expected, the load is called directly.
    tImageProperties propertiesOf(long position) {
        tImageProperties record;
        EXPECT_TRUE(loadPropertiesFromFile(fHandler->GetImage(position)->GetFile(), &record));
        return record;
    }
    TImageFileObject& source() { return *fHandler->GetImage(1); }

    // Hides the base fixture's member of the same name, so in these tests fQuestions means the
    // apply questions. As a member it outlives TearDown, where the pointer to it is taken back.
    TScriptedApplyQuestions fQuestions;
    MApplyToManyQuestions* fSavedQuestions = nullptr;
    tNewOneUpPrefStruct fSavedChromaKey;
    std::filesystem::path fFolder;
};

TEST_F(SettingsToManyTest, FramingGoesToTheImagesInScopeEachKeepingItsTurn) {
    // Index 0 to 2 of changed stands for positions 2 to 4; the source at position 1 is counted
    // apart.
    struct Case {
        const char* label;
        bool whole; // the whole record, or only the framing fields
        tApplyScope scope;
        bool markC;
        std::vector<bool> changed; // B, C, D
    };
    // The first flag of a scope limits the run to marked images, the second to the source's
    // orientation. The source is 8 by 6, so the 6 by 8 portrait drops out in the third case.
    const Case cases[] = {
        {"whole record to all", true, {}, false, {true, true, true}},
        {"whole record to marked", true, {true, false}, true, {false, true, false}},
        {"framing to the same orientation", false, {false, true}, false, {true, true, false}},
        {"framing to all", false, {}, false, {true, true, true}},
    };
    for (const Case& c : cases) {
        // Rewrites the records and clears marks and codes, so no case sees the results of the one
        // before. It has to run before C is marked.
        writeRecords();
        fHandler->GetImage(3)->MarkImage(c.markC);
        fQuestions.fScope = c.scope;
        const long written = c.whole ? ApplyZoomShiftColorSettingsToAllImages(*fHandler, source())
                                     : ApplyShiftZoomSettingsToAllImages(*fHandler, source());
        EXPECT_EQ(fQuestions.fAnyMarkedShown, c.markC) << c.label;
        // To all gives 1 + 3 = 4 and to the same orientation 1 + 2 = 3. To marked gives 0 + 1 = 1,
        // as the source itself carries no mark.
        long expectedWritten = c.scope.markedOnly ? 0 : 1; // the source itself when in scope
        for (long position = 2; position <= 4; ++position) {
            const tImageProperties record = propertiesOf(position);
            const bool changed = c.changed[size_t(position - 2)];
            expectedWritten += changed;
            EXPECT_EQ(record.zoom, changed ? 9 : position) << c.label << " image " << position;
            // 1 is what a fresh record holds, as writeRecords sets no crop mode for the targets.
            EXPECT_EQ(record.cropMode, changed ? 4 : 1) << c.label << " image " << position;
            EXPECT_EQ(record.rotation, position == 4 ? 0.f : 180.f) << c.label << ": its own turn stays";
            // Comparing two truth values catches both errors: a colour that did not arrive with
            // the whole record and one that slipped in with the framing.
            EXPECT_EQ(record.colorAdjust.red == 7, changed && c.whole) << c.label << " image " << position;
        }
        EXPECT_EQ(written, expectedWritten) << c.label;
        // Writing whole records sends one code per image written; the framing run sends none.
        EXPECT_EQ(countOf(cImageSettingsChanged), c.whole ? expectedWritten : 0) << c.label;
    }
}

TEST_F(SettingsToManyTest, ACancelledQuestionChangesNothing) {
    fQuestions.fScope.reset();
    EXPECT_EQ(ApplyZoomShiftColorSettingsToAllImages(*fHandler, source()), 0);
    EXPECT_EQ(ApplyNewColorAdjustSettingsToAllImages(*fHandler, source()), 0);
    EXPECT_EQ(ApplyCKSettingsToAllImages(*fHandler, tCKImageProperties{}), 0);
    EXPECT_EQ(propertiesOf(2).zoom, 2);
    EXPECT_TRUE(fChanges.fCodes.empty());
}

TEST_F(SettingsToManyTest, StopEndsTheRunAfterTheImageInHand) {
    TStopAtFirstImage stopping;
    gProgressIndicator = &stopping;
    fQuestions.fScope = tApplyScope{};
    // The one image written is the source, which comes first in the run; the stop then keeps image
    // 2 from being reached.
    EXPECT_EQ(ApplyShiftZoomSettingsToAllImages(*fHandler, source()), 1);
    EXPECT_EQ(propertiesOf(2).zoom, 2) << "untouched after the stop";
    // The indicator is a local object, so the global must let go of it before the test returns.
    // The checks above are EXPECTs, which let this line run even when they fail.
    gProgressIndicator = nullptr;
}

TEST_F(SettingsToManyTest, ColourValuesGoOnlyWhereARecordIs) {
    // C's record lives in this side file; without it the run writes A, B and D, hence 3.
    std::filesystem::remove(fFolder / "._C.png");
    ASSERT_EQ(ApplyColorAdjustSettingsToAllImages(*fHandler, source(), false), 3);
    EXPECT_EQ(propertiesOf(2).colorAdjust.red, 7);
    EXPECT_EQ(propertiesOf(2).zoom, 2) << "the rest of the record stays";
    tImageProperties none;
    EXPECT_FALSE(loadPropertiesFromFile(fHandler->GetImage(3)->GetFile(), &none)) << "no record is made";
}

// An image without a chroma-key record of its own gets the chosen groups over the defaults,
// never over the record of the image before it.
TEST_F(SettingsToManyTest, ChromaKeyGroupsStartFromEachImagesOwnRecordOrTheDefaults) {
    auto keyed = std::make_unique<tCKImageProperties>();
    keyed->masks.templateName = Str63("Beach");
    keyed->masks.defocusValue = 5;
    keyed->imageProperties.zoom = 33;
    ASSERT_EQ(saveCKPropertiesToFile(fHandler->GetImage(2)->GetFile(), keyed.get()), noErr);
    // B keeps its chroma-key record while C and D are left with none, so one run covers both
    // starting points.
    for (const char* name : {"._C.png", "._D_portrait.png"})
        std::filesystem::remove(fFolder / name);
    auto from = std::make_unique<tCKImageProperties>();
    from->masks.defocusValue = 8;
    from->imageProperties.zoom = 44;
    fQuestions.fScope = tApplyScope{};
    fQuestions.fGroups = {false, false, true};
    EXPECT_EQ(ApplyCKSettingsToAllImages(*fHandler, *from), 4);

    auto read = std::make_unique<tCKImageProperties>();
    // B's record is merged: the defocus value goes from 5 to 8, while zoom stays 33 instead of 44
    // and the template name stays, as only the third group was chosen.
    ASSERT_TRUE(loadCKPropertiesFromFile(fHandler->GetImage(2)->GetFile(), read.get()));
    EXPECT_EQ(read->masks.defocusValue, 8) << "the keying went";
    EXPECT_EQ(read->imageProperties.zoom, 33) << "the framing was not chosen";
    EXPECT_EQ(std::string(read->masks.templateName.text()), "Beach");
    // C comes right after B in the run. "Beach" or a zoom of 33 here would mean B's record had
    // been carried over instead of the defaults.
    ASSERT_TRUE(loadCKPropertiesFromFile(fHandler->GetImage(3)->GetFile(), read.get()));
    EXPECT_EQ(read->masks.defocusValue, 8);
    EXPECT_EQ(std::string(read->masks.templateName.text()), "") << "not the image before it";
    EXPECT_EQ(read->imageProperties.zoom, getMyPreviewPrefs()->defaultZoom);
}

} // namespace
