// The image handler's questions in vorn-x as the operator meets them (support/OperatorSession.h):
// the end of a sitting with images, asked at Escape in the review window, with its two
// confirmations; Save As… on a thumbnail, with the save dialog and the save options; Images >
// Sort by Database Fields.

#include "support/OperatorSession.h"

#include "app/CurrentInputHandler.h"
#include "platform/files/FileSpecs.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "preferences/general/DatabaseSettings.h"
#include "preferences/general/OutputFileSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "settings/PredefinedTexts.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "support/KeptRecord.h"
#include "windows/review/ThumbnailStripWindow.h"

#include <gtest/gtest.h>

#include <Qt>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using vorn::test::COperatorSession;

using namespace vorn::test::station;

constexpr OSType kConfirmDelete = fourCC("cdl1");
constexpr OSType kConfirmDeleteAgain = fourCC("cdl2");
constexpr OSType kSaveOptions = fourCC("save");
constexpr OSType kSortFields = fourCC("sort");
constexpr OSType kKeyEscape = 0; // the answer given by the Escape key, not a button
constexpr short kHotFolderQuestion = 1054;

// The files of the sitting's images, in list order.
std::vector<std::filesystem::path> sittingFiles() {
    std::vector<std::filesystem::path> files;
    const TVORNFileHandler* handler = getCurrentInputHandler();
    for (long n = 1; handler && n <= handler->GetNumberOfFiles(); ++n) {
        const FSSpec spec = handler->GetImage(n)->GetFileSpec();
        std::filesystem::path file;
        if (pathFromFSSpec(&spec, &file) == noErr)
            files.push_back(file);
    }
    return files;
}

std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The demo's sitting with its captures in it, ended by Escape as the operator ends it.
class EndOfSittingAsOperator : public testing::Test {
protected:
    void SetUp() override {
        fBarcode->doDisplayMessageToUser = 1; // the setting that offers the deletion
        fPreview->noDeleteAllQuestion = 0;   // with both confirmations
        ASSERT_TRUE(vornX.waitForWindow(kReview));
        ASSERT_GE(vornX.feedCaptures(), 2);
        vornX.answerEveryAlert(kHotFolderQuestion, "", "Keep");
        fImages = sittingFiles();
        ASSERT_GE(fImages.size(), 2u);
    }

    vorn::test::CKeptRecord<tBarcodeAppPrefs> fBarcode{getMyBarcodeAppPrefs()};
    vorn::test::CKeptRecord<tPreviewPrefStruct> fPreview{getMyPreviewPrefs()};
    COperatorSession vornX;
    std::vector<std::filesystem::path> fImages;
};

// Each answer in turn, as the windows come: Keep returns to the main window with the images on
// the disk; Stay, or anything but Delete at a confirmation, stays in the sitting and deletes
// nothing; Delete confirmed twice deletes every image and returns.
TEST_F(EndOfSittingAsOperator, EscapeAsksWhetherToDeleteTheImagesAndEachAnswerDoesWhatItSays) {
    struct tCase {
        const char* name;
        std::vector<std::pair<OSType, OSType>> answers; // window, then the button pressed
        bool returned;
        bool deleted;
    };
    const std::vector<tCase> cases = {
        {"Stay in Sitting", {{kEndOfSittingWindow, fourCC("stop")}}, false, false},
        {"Delete, then Keep at the first confirmation",
         {{kEndOfSittingWindow, fourCC("dele")}, {kConfirmDelete, fourCC("main")}},
         false,
         false},
        {"Delete, then Escape at the first confirmation",
         {{kEndOfSittingWindow, fourCC("dele")}, {kConfirmDelete, kKeyEscape}},
         false,
         false},
        {"Delete, Delete, then Keep at the last",
         {{kEndOfSittingWindow, fourCC("dele")}, {kConfirmDelete, fourCC("ok  ")}, {kConfirmDeleteAgain, fourCC("main")}},
         false,
         false},
        {"Escape", {{kEndOfSittingWindow, kKeyEscape}}, true, false},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (!vornX.isShown(kReview))
            vornX.click(kMain, fourCC("stsi")); // the next sitting finds the kept images
        ASSERT_TRUE(vornX.waitForWindow(kReview));
        std::string shownPath, shownCount;
        for (const auto& [window, button] : c.answers)
            vornX.whenPosed(window, [&, window = window, button = button] {
                if (window == kEndOfSittingWindow)
                    shownPath = vornX.textOf(window, fourCC("fldr"));
                if (window == kConfirmDelete)
                    shownCount = vornX.textOf(window, fourCC("totf"));
                if (button == kKeyEscape)
                    vornX.key(Qt::Key_Escape);
                else
                    vornX.click(window, button);
            });
        const long images = getCurrentInputHandler()->GetNumberOfFiles();
        vornX.activate(kReview);
        vornX.key(Qt::Key_Escape);
        vornX.settle();
        EXPECT_EQ(vornX.isShown(kMain), c.returned);
        EXPECT_EQ(vornX.isShown(kReview), !c.returned);
        EXPECT_FALSE(shownPath.empty()) << "the first image's path";
        if (c.answers.size() > 1)
            EXPECT_EQ(shownCount, std::to_string(images));
        for (const std::filesystem::path& image : fImages)
            EXPECT_TRUE(std::filesystem::exists(image)) << image;
    }
}

TEST_F(EndOfSittingAsOperator, DeleteConfirmedTwiceDeletesTheImagesAndReturnsToTheMainWindow) {
    vornX.whenPosed(kEndOfSittingWindow, [&] {
        vornX.screenshot(kEndOfSittingWindow, "operator-end-of-sitting");
        vornX.click(kEndOfSittingWindow, fourCC("dele"));
    });
    vornX.whenPosed(kConfirmDelete, [&] {
        vornX.screenshot(kConfirmDelete, "operator-end-of-sitting-confirm");
        vornX.click(kConfirmDelete, fourCC("ok  "));
    });
    vornX.whenPosed(kConfirmDeleteAgain, [&] {
        vornX.screenshot(kConfirmDeleteAgain, "operator-end-of-sitting-confirm-again");
        vornX.click(kConfirmDeleteAgain, fourCC("ok  "));
    });
    vornX.activate(kReview);
    vornX.key(Qt::Key_Escape);
    ASSERT_TRUE(vornX.waitForWindow(kMain));
    for (const std::filesystem::path& image : fImages)
        EXPECT_FALSE(std::filesystem::exists(image)) << image;
}

// Save As… on a thumbnail's popup: the save dialog names the file, the save options its type. A
// picture type typed in the name is what the options offer and what is written; a type the station
// does not write is written as the settings say, and the operator is told what was written.
TEST(ImageQuestionsAsOperator, SaveAsOnAThumbnailSavesTheImageUnderTheNameAndTypeChosen) {
    COperatorSession vornX;
    vorn::test::CKeptRecord<tOutputPrefStruct> output{getMyOutputPrefs()};
    output->askBeforeSaving = 1;
    output->saveAsType = kSaveAsJPEG;
    // Save As makes the settings' type the one in use; the next case of the program finds it back.
    const struct tTypeInUseKept {
        short type = getCurrentSaveAsType();
        ~tTypeInUseKept() { setCurrentSaveAsType(type); }
    } typeInUse;
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    ASSERT_GE(vornX.feedCaptures(), 1);
    ASSERT_TRUE(vornX.waitForWindow(kThumbnailStripWindowID));
    const std::filesystem::path first = sittingFiles().front();
    const std::filesystem::path saved = vornX.demo().folder / "saved";
    std::filesystem::create_directories(saved);
    struct tCase {
        const char* name;
        const char* type; // the save options' type; "": left as offered; null: the dialog is cancelled
        std::string typed;
        std::string written;
        std::string begins; // the saved file's first bytes; empty: the image's own bytes
        std::string said;   // what the operator is told; empty: nothing
    };
    const std::vector<tCase> cases = {
        {"PNG", "PNG", "Portrait.png", "Portrait.png", "\x89PNG", ""},
        {"a copy of the file", "Copy of the image file", "Copy of it.jpg", "Copy of it.jpg", "", ""},
        {"PNG typed, the options as offered", "", "Typed.png", "Typed.png", "\x89PNG", ""},
        {"GIF typed", "", "Typed.gif", "Typed.jpg", "\xFF\xD8",
         "The image was saved as a JPEG picture, its name ending in \".jpg\": the station does not write GIF "
         "pictures."},
        {"cancelled", nullptr, "Never.jpg", "Never.jpg", "", ""},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t alerts = vornX.alertsShown().size();
        vornX.answerFileDialog(c.type ? saved / c.typed : std::filesystem::path());
        if (!c.said.empty())
            vornX.answerAlert(1001, "OK");
        if (c.type)
            vornX.whenPosed(kSaveOptions, [&] {
                if (*c.type)
                    vornX.choose(kSaveOptions, fourCC("type"), c.type);
                vornX.click(kSaveOptions, fourCC("ok  "));
            });
        vornX.choose(kThumbnailStripWindowID, fourCC("popu"), "Save As");
        vornX.settle();
        const std::filesystem::path file = saved / c.written;
        ASSERT_EQ(std::filesystem::exists(file), c.type != nullptr) << file;
        if (!c.type)
            continue;
        const std::string bytes = fileBytes(file);
        if (c.begins.empty())
            EXPECT_EQ(bytes, fileBytes(first)) << "the image file as it is";
        else
            EXPECT_EQ(bytes.substr(0, c.begins.size()), c.begins);
        const std::vector<std::string> shown = vornX.alertsShown();
        EXPECT_EQ(std::vector<std::string>(shown.begin() + std::ptrdiff_t(alerts), shown.end()),
                  c.said.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.said});
    }
    ASSERT_FALSE(vornX.fileDialogsShown().empty());
    EXPECT_FALSE(vornX.fileDialogsShown().back().foldersOnly) << "a file is named";
}

// Images > Sort by Database Fields asks for the two fields among the predefined texts' labels,
// the first and second preset to the third and second label; Cancel sorts nothing.
TEST(ImageQuestionsAsOperator, SortByDatabaseFieldsAsksForTheTwoFields) {
    COperatorSession vornX;
    vorn::test::CKeptRecord<tDatabasePrefs> database{getMyDatabasePrefs()};
    database->useDatabase = 1;
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    ASSERT_GE(vornX.feedCaptures(), 2);
    const std::vector<std::filesystem::path> before = sittingFiles();
    Str255 label3, label2, label5;
    getPredefinedLabel(3, label3);
    getPredefinedLabel(2, label2);
    getPredefinedLabel(5, label5);
    for (const OSType button : {fourCC("canc"), fourCC("ok  ")}) {
        SCOPED_TRACE(fourCCToString(button));
        std::string first, second;
        vornX.whenPosed(kSortFields, [&] {
            first = vornX.textOf(kSortFields, fourCC("fld1"));
            second = vornX.textOf(kSortFields, fourCC("fld2"));
            vornX.choose(kSortFields, fourCC("fld1"), label5.toUtf8());
            vornX.screenshot(kSortFields, "operator-sort-fields");
            vornX.click(kSortFields, button);
        });
        vornX.activate(kReview);
        vornX.chooseMenu("Images", "Sort by Database Fields");
        EXPECT_EQ(first, label3.toUtf8());
        EXPECT_EQ(second, label2.toUtf8());
        // Without a student database open no image has a record: the order stays.
        EXPECT_EQ(sittingFiles(), before);
    }
}

} // namespace
