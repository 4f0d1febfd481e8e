/*
 * Checks which review window commands are enabled, by running pairs of command and state through
 * reviewCommandEnabled. The answer has three values: true, false, and empty for a command that is
 * left to another handler. The states grow from one helper by copying and changing a few flags, so
 * a differing result can be traced to the flag that changed. A second test covers colourPanelStep,
 * which names the reason when the panel does not open.
 */
#include "review/ReviewCommands.h"

#include "review/ReviewModes.h"

#include <gtest/gtest.h>

namespace {

// Gives the baseline of three files and a shown image. Flags not set here keep the defaults of
// tReviewCommandState, and several rows rely on those being off: cSchoolNothing in inMode(1) is
// expected to be false only because schoolMode starts out false.
tReviewCommandState inMode(SInt16 mode) {
    tReviewCommandState state;
    state.mode = mode;
    state.fileCount = 3;
    state.shownImage = true;
    return state;
}

// The state is held by value, so a row keeps the flags its source had when the table was built.
struct tCommandCase {
    const char* name;
    long command;
    tReviewCommandState state;
    // False means the command is known and disabled. An empty value means the function does not
    // decide, so the two must not be merged.
    std::optional<bool> expected;
};

TEST(ReviewCommands, EnabledByModeAndSitting) {
    tReviewCommandState sittingWithMarks = inMode(kSingleImageReviewMode);
    sittingWithMarks.sittingRunning = true;
    sittingWithMarks.markedCount = 2;
    // This copy and sittingWithoutMarks each remove one of the two conditions for
    // cEnterEmailForMarked, a running sitting and at least one mark, so each condition is shown to
    // be needed by itself.
    tReviewCommandState marksWithoutSitting = sittingWithMarks;
    marksWithoutSitting.sittingRunning = false;
    tReviewCommandState sittingWithoutMarks = sittingWithMarks;
    sittingWithoutMarks.markedCount = 0;
    // Has neither files nor a shown image. It serves two kinds of row: commands that must be
    // refused without images, and commands such as cFileInformation that must stay enabled
    // regardless.
    tReviewCommandState empty = inMode(kSingleImageReviewMode);
    empty.fileCount = 0;
    empty.shownImage = false;
    tReviewCommandState oneUpKeeping = inMode(kOneUpReviewMode);
    oneUpKeeping.keepImageProperties = true;
    // Sets the same record flag as oneUpKeeping but in the single-image mode, so the differing
    // results for cOneUpPassedOn come from the mode alone.
    tReviewCommandState singleKeeping = inMode(kSingleImageReviewMode);
    singleKeeping.keepImageProperties = true;
    // Turns on the adjustment records in a given mode. The cApplyColourToAll rows run it through
    // all six named modes, and the comparison of two images is the one that refuses.
    const auto withColours = [&](SInt16 mode) {
        tReviewCommandState state = inMode(mode);
        state.colourAdjustRecords = true;
        return state;
    };
    const tReviewCommandState singleColours = withColours(kSingleImageReviewMode);
    // Keeps the property records and the three files, so the refusal of cApplyToAll can only come
    // from the missing shown image.
    tReviewCommandState oneUpNothingShown = oneUpKeeping;
    oneUpNothingShown.shownImage = false;
    tReviewCommandState school = inMode(kSingleImageReviewMode);
    school.schoolMode = true;
    // Adds the customer mode on top of school mode. Stepping between customers needs both flags,
    // while cFindCustomer is already enabled with school alone.
    tReviewCommandState customers = school;
    customers.specialDatabaseMode = true;
    tReviewCommandState withStrip = inMode(kSingleImageReviewMode);
    withStrip.thumbnailStripOpen = true;
    // Copied after empty has been cleared, which is why it has no files. An open strip with
    // nothing in it must still refuse paging.
    tReviewCommandState emptyWithStrip = empty;
    emptyWithStrip.thumbnailStripOpen = true;
    // A running sitting blocks stepping to another customer but leaves editing and starting a new
    // student enabled, so the customer commands cannot share one condition.
    tReviewCommandState customersInSitting = customers;
    customersInSitting.sittingRunning = true;
    // Accepting all files switches off finding and stepping, yet cEditCustomer stays enabled.
    tReviewCommandState allFiles = customers;
    allFiles.acceptAllFiles = true;

    // Rows expecting an empty result (1250, 6101, 1170 and cPrintCanvas) check that the function
    // does not claim commands handled elsewhere. Compare cRemoveEverything, which it does claim
    // and answers with false. A new command needs a row for the state that enables it and one for
    // each condition that disables it.
    const tCommandCase cases[] = {
        {"e-mail for the shown image in mode 1", cEnterEmailForShown, inMode(1), true},
        {"e-mail for the shown image in mode 4", cEnterEmailForShown, inMode(4), true},
        {"no e-mail entry beside two images", cEnterEmailForShown, inMode(2), false},
        {"no e-mail entry on the drop page", cEnterEmailForShown, inMode(3), false},
        {"no e-mail entry on the chroma-key page", cEnterEmailForShown, inMode(6), false},
        {"full screen of the shown image", cFullScreenPreview, inMode(1), true},
        {"full screen at high resolution in one-up", cHighResolutionFullScreen, inMode(4), true},
        {"no full screen without a shown image", cFullScreenPreview, empty, false},
        {"file information always, with no image too", cFileInformation, empty, true},
        {"no full screen beside two images", cFullScreenPreview, inMode(2), false},
        {"no full screen on a page", cHighResolutionFullScreen, inMode(5), false},
        {"e-mail for the marked in a sitting", cEnterEmailForMarked, sittingWithMarks, true},
        {"e-mail for the marked wants a sitting", cEnterEmailForMarked, marksWithoutSitting, false},
        {"e-mail for the marked wants marks", cEnterEmailForMarked, sittingWithoutMarks, false},
        {"mark a range of the images", cMarkRange, inMode(2), true},
        {"no range without images", cMarkRange, empty, false},
        {"chroma-key orders on the images", cChromaKeyOrderWindow, inMode(6), true},
        {"no chroma-key orders without images", cChromaKeyOrderWindow, empty, false},
        {"custom rotation always", cCustomRotation, empty, true},
        {"delete all and restart always", cDeleteAllAndRestart, inMode(6), true},
        {"camera controls always", cCameraControls, empty, true},
        {"one-up command with property records", cOneUpPassedOn, oneUpKeeping, true},
        {"one-up command only in one-up", cOneUpPassedOn, singleKeeping, false},
        {"one-up command without records", cOneUpPassedOn, inMode(4), false},
        {"school command in school mode", cSchoolNothing, school, true},
        {"school command outside it", cSchoolNothing, inMode(1), false},
        {"next customer in the customer mode", cNextCustomer, customers, true},
        {"previous customer in the customer mode", cPreviousCustomer, customers, true},
        {"no customer steps in a running sitting", cNextCustomer, customersInSitting, false},
        {"no customer steps without the customer mode", cPreviousCustomer, school, false},
        {"no customer steps outside school photography", cNextCustomer,
         [&] {
             // The customer mode stays on while school mode goes off, which shows that the
             // customer flag is not enough by itself to allow stepping.
             tReviewCommandState outside = customers;
             outside.schoolMode = false;
             return outside;
         }(),
         false},
        {"finding a customer in school photography", cFindCustomer, school, true},
        {"no finding a customer among every file", cFindCustomer, allFiles, false},
        {"no customer steps among every file", cNextCustomer, allFiles, false},
        {"editing a customer among every file too", cEditCustomer, allFiles, true},
        {"a new student in a running school sitting", cNewSchoolSitting, customersInSitting, true},
        {"a new student in the customer mode", cNewSchoolSitting, customers, true},
        {"no new student in school photography alone", cNewSchoolSitting, school, false},
        {"a scanned student in a window opened for barcodes", cNewSchoolSitting,
         [] {
             // School mode and customer mode are both left off here, so barcodeMode alone is
             // enough to enable cNewSchoolSitting.
             tReviewCommandState barcodes = inMode(kSingleImageReviewMode);
             barcodes.barcodeMode = true;
             return barcodes;
         }(),
         true},
        {"editing a customer in a running sitting too", cEditCustomer, customersInSitting, true},
        {"no finding a customer outside school photography", cFindCustomer, inMode(1), false},
        {"the strip's pages from the keyboard", cThumbnailsNextPage, withStrip, true},
        {"the strip's jump from the keyboard", cThumbnailsJump, withStrip, true},
        {"no paging without the strip", cThumbnailsLastPage, inMode(1), false},
        {"no paging of an empty strip", cThumbnailsFirstPage, emptyWithStrip, false},
        {"chroma-key command on the new one-up page", cChromaKeyPassedOn, inMode(5), true},
        {"chroma-key command on the template page", cChromaKeyPassedOn, inMode(6), true},
        {"chroma-key command not on the drop page", cChromaKeyPassedOn, inMode(3), false},
        {"composites of the marked on the composed page", cSaveMarkedAsChromaKey,
         [] {
             // One mark is enough on a composed page. The two rows that follow take away one
             // condition each: inMode(6) has no marks, and sittingWithMarks has two marks but the
             // wrong mode.
             tReviewCommandState marked = inMode(kNewOneUpReviewMode);
             marked.markedCount = 1;
             return marked;
         }(),
         true},
        {"composites want marked images", cSaveMarkedAsChromaKey, inMode(6), false},
        {"no composites outside the composed pages", cSaveMarkedAsChromaKey, sittingWithMarks, false},
        {"the Student Database stays the program's", 1250, inMode(1), std::nullopt},
        {"emptying everything never", cRemoveEverything, inMode(1), false},
        {"the colour values window always", cRGBValuesWindow, empty, true},
        {"the shown image's colour window in the single-image mode", cColourAdjustWindow, inMode(1), true},
        {"the shown image's colour window in one-up", cColourAdjustWindow, inMode(4), true},
        {"no colour window beside two images", cColourAdjustWindow, inMode(2), false},
        {"no colour window on the drop page", cColourAdjustWindow, inMode(5), false},
        {"graphics category window always", cGraphicsCategoryWindow, empty, true},
        {"package buttons always", cPackageButtonsWindow, empty, true},
        {"school window in school mode", cSchoolWindow, school, true},
        {"no school window outside it", cSchoolWindow, inMode(1), false},
        {"slide-show controls always", cSlideShowControls, empty, true},
        {"image selection always, with no image too", cSelectImageWindow, empty, true},
        {"no masks without a keyed page image", cSaveMaskLast, inMode(6), false},
        {"the keyed page image's mask on the template page", cSaveMaskFirst,
         [] {
             // The keyed image is what enables the mask commands in this mode, since the row above
             // gives plain inMode(6) and expects false.
             tReviewCommandState keyed = inMode(kChromaKeyTemplateReviewMode);
             keyed.pageImageKeyed = true;
             return keyed;
         }(),
         true},
        {"no masks on the plain drop page", cSaveMaskLast,
         [] {
             // The same flag as in the row above, but on the plain drop page, where it must have
             // no effect. The mode and the keyed image are both required.
             tReviewCommandState keyed = inMode(kDropPageReviewMode);
             keyed.pageImageKeyed = true;
             return keyed;
         }(),
         false},
        {"reset of the properties in one-up", cResetAllProperties, oneUpKeeping, true},
        {"apply to all in one-up with records", cApplyToAll, oneUpKeeping, true},
        {"apply to all wants an image shown", cApplyToAll, oneUpNothingShown, false},
        {"apply to all wants property records", cApplyToAll, inMode(4), false},
        {"apply to all on the keyed page wants chroma-key records", cApplyToAll, inMode(5), false},
        {"apply to all on the keyed page with chroma-key records", cApplyToAll,
         [] {
             // cApplyToAll looks at different records depending on the mode: keepImageProperties
             // in one-up, ckPropertyRecords on the keyed page. A change to one branch should leave
             // the other alone.
             tReviewCommandState records = inMode(kNewOneUpReviewMode);
             records.ckPropertyRecords = true;
             return records;
         }(),
         true},
        {"no keyed apply to all on the plain drop page", cApplyToAll,
         [] {
             // Chroma-key records do not help on the plain drop page, so the command depends on
             // the mode as well as on the records.
             tReviewCommandState records = inMode(kDropPageReviewMode);
             records.ckPropertyRecords = true;
             return records;
         }(),
         false},
        {"colour to all with adjustment records", cApplyColourToAll, singleColours, true},
        {"colour to all wants the records", cApplyColourToAll, inMode(1), false},
        {"colour to all from the drop page", cApplyColourToAll, withColours(kDropPageReviewMode), true},
        {"colour to all from the keyed page", cApplyColourToAll, withColours(kNewOneUpReviewMode), true},
        {"colour to all from the template page", cApplyColourToAll, withColours(kChromaKeyTemplateReviewMode), true},
        {"colour to all in one-up", cApplyColourToAll, withColours(kOneUpReviewMode), true},
        {"no colour to all beside two images", cApplyColourToAll, withColours(kTwoImagesReviewMode), false},
        {"reset of the marked only in one-up", cResetMarkedProperties, singleKeeping, false},
        {"no reset without property records", cResetShownProperties, inMode(4), false},
        {"drop page mode is left to others", 6101, inMode(1), std::nullopt},
        {"printing is left to others", cPrintCanvas, inMode(1), std::nullopt},
        {"the program's commands are left to others", 1170, inMode(1), std::nullopt},
    };
    // Whole optionals are compared, so an empty answer does not pass for false. Testing the value
    // as a plain condition would lose that difference.
    for (const tCommandCase& c : cases)
        EXPECT_EQ(reviewCommandEnabled(c.command, c.state), c.expected) << c.name;
}

// The setting is looked at before the image. With both missing the answer is notTurnedOn and not
// noImage, so the operator's first obstacle is the one reported.
TEST(ReviewCommands, TheColourPanelNeedsTheSettingAndAnImageFile) {
    EXPECT_EQ(colourPanelStep(false, true), tColourPanelStep::notTurnedOn);
    EXPECT_EQ(colourPanelStep(false, false), tColourPanelStep::notTurnedOn);
    // Two images side by side give no image file: the panel stays shut.
    EXPECT_EQ(colourPanelStep(true, false), tColourPanelStep::noImage);
    // Both conditions hold, which is the single combination of the four that opens the panel.
    EXPECT_EQ(colourPanelStep(true, true), tColourPanelStep::open);
}

} // namespace
