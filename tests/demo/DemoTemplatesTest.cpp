/*
 * Reads back the template files that the preparation wrote and compares them with the tables they
 * come from. For the page templates, each demoCanvases() entry is followed from its file's type
 * and creator to page size, slots and thumbnail. The chroma-key template is checked for its place,
 * its object order and its keyed slot. The last test needs no files: it checks the canvas table
 * itself, so a bad slot shows there without a template being read.
 */
#include "DemoFolderFixture.h"

#include "demo/DemoCanvases.h"
#include "demo/DemoFiles.h"
#include "layout/files/TemplateFile.h"
#include "layout/files/TemplateThumbnails.h"
#include "demo/DemoTemplates.h"
#include "layout/objects/ImageObject.h"
#include "layout/objects/LayoutGeometry.h"
#include "layout/objects/PageObjects.h"
#include "platform/files/SideFiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST_F(DemoFolderTest, TheTemplatesReadBackWithTheirSlots) {
    const tDemoDataFolder places = prepare().places;
    // The templates folder of the folder tree, where the canvas chooser looks (put back by the
    // fixture).
    ASSERT_EQ(directoryIdForPath(places.templates, &gTemplateFSSpec.vRefNum, &gTemplateFSSpec.parID), noErr);
    for (const tDemoCanvas& canvas : demoCanvases()) {
        SCOPED_TRACE(canvas.templateName);
        FSSpec file;
        // The same file is named in two ways: as an FSSpec for the template reader, and as a path
        // for the Finder info below.
        ASSERT_EQ(specInFolder(places.templates, canvas.templateName, &file), noErr);
        tFinderInfo info;
        ASSERT_EQ(readFinderInfo(places.templates / canvas.templateName, &info), noErr);
        EXPECT_EQ(info.type, kTemplateFileType);
        EXPECT_EQ(info.creator, kPhotoStationCreator);

        tTemplateLayout layout;
        ASSERT_EQ(readTemplateFile(file, kTemplateFileType, layout), kTemplateRead);
        EXPECT_EQ(layout.pageWidth, canvas.pageWidth);
        EXPECT_EQ(layout.pageHeight, canvas.pageHeight);
        // The loop below indexes the layout's objects by slot number, so a differing count must
        // stop the test first.
        ASSERT_EQ(layout.objects.size(), canvas.imageSlots.size());
        for (size_t i = 0; i < canvas.imageSlots.size(); ++i) {
            const tDemoSlot& slot = canvas.imageSlots[i];
            EXPECT_EQ(layout.objects[i]->GetTypeCode(), fourCC("imag"));
            // Slots are whole numbers and object bounds are fixed point, so an edge at 72 is
            // compared as 72 * 65536 = 4718592. The outer parentheses keep the macro from
            // splitting its arguments at the commas inside the braces.
            EXPECT_EQ(layout.objects[i]->Bounds(), (CLongRect_AC{IntToFixed(slot.top), IntToFixed(slot.left),
                                                                 IntToFixed(slot.bottom), IntToFixed(slot.right)}));
        }
        // The caller owns the picture and disposes of it. A missing one is noted without ending
        // the loop, so the remaining canvases are still checked.
        PicHandle thumbnail = getThumbnailFromTemplateFile(file);
        EXPECT_NE(thumbnail, nullptr) << "the canvas chooser shows it";
        if (thumbnail)
            KillPicture(thumbnail);
    }
}

// The chroma-key template lies where the factory settings look for the default one: a keyed slot
// over the two colours of its backdrop, read back as a chroma-key template.
TEST_F(DemoFolderTest, TheChromaKeyTemplateIsTheDefaultOneWithAKeyedSlotOverItsBackdrop) {
    const tDemoDataFolder places = prepare().places;
    EXPECT_EQ(places.chromaKeyTemplates.filename().string(), "CHROMAKEY TEMPLATES FOLDER \xC6\x92");
    const std::filesystem::path category = places.chromaKeyTemplates / "Default ChromaKey Folder";
    tFinderInfo info;
    ASSERT_EQ(readFinderInfo(category / "Default ChromaKey Template", &info), noErr);
    EXPECT_EQ(info.type, kChromaKeyTemplateFileType);
    FSSpec file;
    ASSERT_EQ(specInFolder(category, "Default ChromaKey Template", &file), noErr);
    tTemplateLayout layout;
    ASSERT_EQ(readTemplateFile(file, kChromaKeyTemplateFileType, layout), kTemplateRead);
    EXPECT_EQ(layout.pageWidth, kDemoChromaKeyPageWidth);
    EXPECT_EQ(layout.pageHeight, kDemoChromaKeyPageHeight);
    ASSERT_EQ(layout.objects.size(), 3u);
    std::vector<RGBColor> backdrop;
    // Objects 0 and 1 are the two backdrop colours and object 2 is the slot. A different type
    // gives a null cast, and the assertion then leaves the test before the pointer is used.
    for (size_t i = 0; i < 2; ++i) {
        const auto* colour = dynamic_cast<const TBackColorObject*>(layout.objects[i].get());
        ASSERT_NE(colour, nullptr) << i;
        backdrop.push_back(colour->fColor);
    }
    // Both entries exist here, because a failed cast in the loop would have ended the test.
    EXPECT_EQ(backdrop[0], kDemoChromaKeyBackdrop);
    EXPECT_EQ(backdrop[1], kDemoChromaKeyFloor);
    const auto* slot = dynamic_cast<const TImageObject*>(layout.objects[2].get());
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->fComposite) << "the slot keys its picture over the backdrop";
}

// The slots lie inside their page, and the two-up's side by side without overlapping.
TEST(DemoCanvases, SlotsLieInsideTheirPage) {
    for (const tDemoCanvas& canvas : demoCanvases()) {
        SCOPED_TRACE(canvas.canvasName);
        EXPECT_LE(canvas.canvasName.size(), 31u);
        for (const tDemoSlot& slot : canvas.imageSlots) {
            EXPECT_GE(slot.top, 0);
            EXPECT_GE(slot.left, 0);
            EXPECT_LE(slot.bottom, canvas.pageHeight);
            EXPECT_LE(slot.right, canvas.pageWidth);
            // Strict comparisons, so a slot without height or width fails as well as one turned
            // inside out.
            EXPECT_LT(slot.top, slot.bottom);
            EXPECT_LT(slot.left, slot.right);
        }
    }
    // The tests rely on the order of the table: entry 0 is the two-up, 432 by 288, and entry 1 the
    // one-up, 288 by 432.
    const tDemoCanvas& twoUp = demoCanvases()[0];
    ASSERT_EQ(twoUp.imageSlots.size(), 2u);
    EXPECT_EQ(twoUp.pageWidth, 6 * 72);
    EXPECT_EQ(twoUp.pageHeight, 4 * 72);
    // Slot 0 is the left one. The two may touch, since equal edges pass.
    EXPECT_LE(twoUp.imageSlots[0].right, twoUp.imageSlots[1].left);
    const tDemoCanvas& oneUp = demoCanvases()[1];
    ASSERT_EQ(oneUp.imageSlots.size(), 1u);
    EXPECT_EQ(oneUp.pageWidth, 4 * 72);
    EXPECT_EQ(oneUp.pageHeight, 6 * 72);
    // The slot is as large as the page. Together with the bounds checked in the loop, this means
    // it starts at 0, 0 and covers the whole page.
    EXPECT_EQ(oneUp.imageSlots[0].bottom - oneUp.imageSlots[0].top, oneUp.pageHeight);
    EXPECT_EQ(oneUp.imageSlots[0].right - oneUp.imageSlots[0].left, oneUp.pageWidth);
}

} // namespace
