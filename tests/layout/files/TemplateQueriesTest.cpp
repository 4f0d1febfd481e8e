/*
 * Checks the functions that count objects in a layout's list, and those that load such lists from
 * files or place a node. Small builders make single objects, listOf gathers them, and writeLayout
 * stores them as a template file in the test's folder tree. Counting follows each node into the
 * file it names, so SetUp must point gNodeFSSpec and gTemplateFSSpec into that tree before a query
 * runs. Reading these files moves the current layout version, which TearDown puts back.
 */
#include "layout/files/TemplateQueries.h"
#include "layout/LayoutTestSupport.h"
#include "layout/files/LayoutVersions.h"
#include "layout/files/TemplateFile.h"
#include "layout/objects/NodeViewObject.h"
#include "layout/objects/OverlayObjects.h"
#include "layout/objects/TextObjects.h"
#include "utilities/files/FolderTreeFixture.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TEditTextObject> editText(SInt16 string, SInt16 load) {
    auto text = TEditTextObject::New(pointsRect(0, 0, 10, 10));
    text->fStringNumber = string;
    text->fLoadFlag = load;
    return text;
}

std::unique_ptr<TFileOverlayObject> overlay(SInt16 kind) {
    auto object = TFileOverlayObject::New(pointsRect(0, 0, 10, 10));
    object->fKind = kind;
    return object;
}

std::unique_ptr<TGroupPhotoObject> groupPhoto(const char* picture) {
    auto object = TGroupPhotoObject::New(pointsRect(0, 0, 10, 10));
    object->fPictureFile.name.assign(picture);
    return object;
}

// The object carries only a file name; its content is looked up in the node folder when a query
// reaches it, so the file can be written before or after.
std::unique_ptr<TNodeViewObject> node(const char* name) {
    FSSpec file;
    file.name.assign(name);
    return TNodeViewObject::New(pointsRect(0, 0, 10, 10), file);
}

class TemplateQueries : public FolderTreeTest {
protected:
    void SetUp() override {
        FolderTreeTest::SetUp();
        gNodeFSSpec = folderForm("Nodes");
        gTemplateFSSpec = folderForm("Templates");
    }
    void TearDown() override {
        setCurrentLayoutVersion(fSavedVersion);
        FolderTreeTest::TearDown();
    }

    // The list owns its objects, so it is taken by value and moved into the layout.
    void writeLayout(const std::string& relative, tLayoutObjectList objects) {
        tTemplateLayout layout;
        layout.objects = std::move(objects);
        const tBytes bytes = writtenTemplate(layout);
        writeFile(relative, std::string(bytes.begin(), bytes.end()));
    }
    // The objects come as unique pointers, which an initializer list could not hand over because
    // it only copies. The fold pushes them in argument order.
    template <typename... T> static tLayoutObjectList listOf(T... objects) {
        tLayoutObjectList list;
        (list.push_back(std::move(objects)), ...);
        return list;
    }

    UInt32 fSavedVersion = getCurrentLayoutVersion();
};

TEST_F(TemplateQueries, EditableTextsAreCountedByStringWithoutLoadedOnes) {
    const tLayoutObjectList list = listOf(editText(2, 0), editText(2, 1), editText(5, 0));
    // Indexed by string number, so the 21 slots serve strings 0 to 20.
    short strings[21] = {};
    // The second text has its load flag set and is left out, both of the total and of the slot for
    // string 2.
    EXPECT_EQ(FindAllEditableTextOnTemplate(&list, strings), 2);
    EXPECT_EQ(strings[2], 2);
    EXPECT_EQ(strings[5], 1);
    EXPECT_EQ(FindAllEditableTextOnTemplate(nullptr, strings), 0);
}

TEST_F(TemplateQueries, OnlyOverlaysOfTheCurrentCategoryCount) {
    // Kinds 1 and 3 add nothing; in the second list only the overlay of kind 2 counts.
    const tLayoutObjectList fixed = listOf(overlay(1), overlay(3));
    const tLayoutObjectList current = listOf(overlay(1), overlay(2));
    EXPECT_EQ(FindAllFileOverlayOnTemplate(&fixed), 0);
    EXPECT_EQ(FindAllFileOverlayOnTemplate(&current), 1);
}

TEST_F(TemplateQueries, GroupPhotoNumbersComeFromTheirPictureNames) {
    const tLayoutObjectList list =
        listOf(groupPhoto("GROUP PHOTO 12"), groupPhoto("Group Photo 7 class"), groupPhoto("Class Photo"),
               groupPhoto("Group Photo 1.jpg"), groupPhoto("Group Photo 13.png"));
    // A start value other than 0 shows that the result does not build on it: all five group photos
    // count, even "Class Photo", which yields no number.
    short count = -5;
    // Comes out ascending, not in list order (12, 7, 1, 13). Case and whatever follows the digits
    // make no difference.
    std::vector<SInt32> numbers;
    EXPECT_EQ(getNumberOfOverlayGroupPhotoObjectType(&list, count, &numbers), 5);
    // The designer stores the picture's whole name, extension and all.
    EXPECT_EQ(numbers, (std::vector<SInt32>{1, 7, 12, 13}));
}

TEST_F(TemplateQueries, NodesAreCountedAsOftenAsTheyArePlaced) {
    writeLayout("Nodes/Wallet", listOf(editText(3, 0), node("Inner")));
    writeLayout("Nodes/Inner", listOf(editText(4, 0)));
    // Each Wallet brings its own text and the one of Inner, so two of them give 4 texts and the
    // page's own makes 5. The nodes are two Wallets and two Inners, 4 in all.
    const tLayoutObjectList page = listOf(node("Wallet"), node("Wallet"), editText(1, 0));
    short strings[21] = {};
    EXPECT_EQ(FindAllEditableTextOnTemplate(&page, strings), 5);
    EXPECT_EQ(strings[3], 2);
    EXPECT_EQ(strings[4], 2);
    short nodes = 0;
    GetNumberOfSpecificObjectType(&page, fourCC("node"), nodes, nullptr);
    EXPECT_EQ(nodes, 4);
}

TEST_F(TemplateQueries, ANodeThatContainsItselfIsCountedOnce) {
    writeLayout("Nodes/Loop", listOf(editText(1, 0), node("Loop")));
    writeLayout("Nodes/A", listOf(editText(1, 0), node("B")));
    writeLayout("Nodes/B", listOf(editText(1, 0), node("A")));
    const tLayoutObjectList self = listOf(node("Loop"));
    const tLayoutObjectList mutual = listOf(node("A"));
    // Loop's text counts once and the descent stops where Loop meets itself; A and B give one text
    // each before A comes round again. Without an array only the total is returned.
    EXPECT_EQ(FindAllEditableTextOnTemplate(&self, nullptr), 1);
    EXPECT_EQ(FindAllEditableTextOnTemplate(&mutual, nullptr), 2);
}

TEST_F(TemplateQueries, AMissingOrUnsafeNodeAddsNothing) {
    writeFile("Secret", "kuvMM");
    // "../Secret" leads out of the node folder to a file that does exist, and adds as little as
    // the missing one; only the plain text counts.
    const tLayoutObjectList list = listOf(node("Missing"), node("../Secret"), editText(1, 0));
    EXPECT_EQ(FindAllEditableTextOnTemplate(&list, nullptr), 1);
}

TEST_F(TemplateQueries, ReadingFilesIntoLists) {
    writeFile("Templates/Not a template", "hello");
    writeLayout("Templates/Page", listOf(editText(1, 0)));
    tLayoutObjectList list;
    FSSpec missing;
    missing.name.assign("Missing");
    EXPECT_FALSE(ReadLayoutObjectsFromFileToList(kTemplateFileType, missing, &list));
    FSSpec junk;
    junk.name.assign("Not a template");
    // True says the file was found and looked at, not that it was a template: the list stays
    // empty.
    EXPECT_TRUE(ReadLayoutObjectsFromFileToList(kTemplateFileType, junk, &list));
    EXPECT_TRUE(list.empty());
    FSSpec page;
    page.name.assign("Page");
    EXPECT_FALSE(ReadLayoutObjectsFromFileToList(kTemplateFileType, page, nullptr));
    EXPECT_TRUE(ReadLayoutObjectsFromFileToList(kTemplateFileType, page, &list));
    EXPECT_EQ(list.size(), 1u);
    // Reading appends, so the same page read a second time brings the list to two objects.
    EXPECT_EQ(ReadObjects(specIn("Templates", "Page"), &list), noErr);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(ReadObjects(specIn("Templates", "Page"), nullptr), -1);
    DeleteLayoutObjectList(&list);
    EXPECT_TRUE(list.empty());
}

TEST_F(TemplateQueries, ANodeWithoutItsFileIsNotPlacedAndOneWithItTakesItsLayoutsSize) {
    FSSpec file;
    file.name.assign("Missing");
    // Without the file there is no size to take, and the result is a null pointer.
    EXPECT_FALSE(placeNode(CLongRect_AC{}, file));
    tTemplateLayout layout;
    layout.pageHeight = 216, layout.pageWidth = 144;
    const tBytes bytes = writtenTemplate(layout);
    writeFile("Nodes/Small", std::string(bytes.begin(), bytes.end()));
    file.name.assign("Small");
    auto placed = placeNode(CLongRect_AC{}, file);
    ASSERT_TRUE(placed);
    // The empty rectangle passed in is replaced by the layout's page, 216 points high and 144
    // wide.
    EXPECT_EQ(placed->Bounds(), pointsRect(0, 0, 216, 144));
}

} // namespace
