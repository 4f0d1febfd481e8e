// A template whose page no print could make is refused where the operator links it to a canvas:
// the preferences window's canvas panel names the template and why, and the canvas keeps its own.

#include "support/OperatorSession.h"

#include "layout/files/TemplateFile.h"
#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "platform/streams/CBufferStream_AC.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/PreferencePanels.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "settings/CanvasModel.h"
#include "settings/PrinterTypes.h"
#include "support/KeptRecord.h"
#include "utilities/files/FolderGlobals.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using vorn::test::COperatorSession;
using vorn::test::CKeptRecord;

// Writes three templates into the templates folder and tries to link each to a canvas through the
// preferences window. Two have pages that must be refused, with an alert giving the template's
// name and the reason; the third must be accepted. The checks run in a handler registered before
// the window is opened, and the handler in turn prepares the file dialog's and alert's answers
// before it clicks the link button. After the window closes, the stored canvases are searched to
// see that no link was written.
constexpr OSType kPreferences = fourCC("pref");
constexpr OSType kLinkButton = fourCC("link");
constexpr OSType kTemplateLine = fourCC("file");

// A template of one image slot in the templates folder, as the designer saves it.
std::filesystem::path placeTemplateOfPage(const std::string& name, SInt32 widthPoints, float widthInches) {
    std::filesystem::path folder;
    // The folder comes from the program's own global, so the file lies where the link dialog is
    // later expected to open.
    EXPECT_EQ(pathForFolder(gTemplateFSSpec.vRefNum, gTemplateFSSpec.parID, &folder), noErr);
    tTemplateLayout layout;
    layout.untitled = false;
    // 432 points are 6 inches at 72 points an inch, matching inchHeight, so only the width differs
    // between the templates.
    layout.pageHeight = 432;
    layout.pageWidth = widthPoints;
    layout.inchWidth = widthInches;
    layout.inchHeight = 6;
    CBufferStream_AC stream;
    EXPECT_EQ(writeTemplate(stream, layout), noErr);
    const std::filesystem::path file = folder / name;
    // Creates the file with its creator and type first; the stream below then replaces only its
    // contents. That stream is a temporary, closed at the end of its statement, so the file is
    // complete on return.
    EXPECT_EQ(createFileAtPath(file, kPhotoStationCreator, kTemplateFileType), noErr);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(stream.Bytes().data()), std::streamsize(stream.Bytes().size()));
    return file;
}

// Whether any canvas of any printer links the template of that name.
bool anyCanvasLinks(const std::string& name) {
    // The last printer type is included, and a type without canvases is skipped.
    for (SInt16 type = 0; type <= kLastPrinterType; ++type)
        if (const tNewCanvasSizesVersion14* canvases = getThePrinterCanvas(type))
            for (int slot = 0; slot < kCanvasSlotCount; ++slot)
                if (canvases[slot].templateFileName.toUtf8() == name)
                    return true;
    return false;
}

TEST(TemplateChoiceAsOperator, TheCanvasPanelRefusesATemplateNoPrintCouldMakeByNameAndKeepsItsOwn) {
    CKeptRecord barcode(getMyBarcodeAppPrefs());
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(vorn::test::station::kReview));
    // Out of the review, whose canvas the panel would keep from changes.
    vornX.key(Qt::Key_Escape);
    ASSERT_TRUE(vornX.waitForWindow(vorn::test::station::kMain));
    // Here only the width in points is out of range, while the next has ordinary points and an
    // enormous width in inches, so each measure is tested alone. The card agrees in both: 576
    // points are 8 inches.
    const std::filesystem::path absurd = placeTemplateOfPage("Absurd Banner", 2000000, 6);
    const std::filesystem::path wide = placeTemplateOfPage("Wide Banner", 612, 2000); // 600000 pixels at 300 dpi
    const std::filesystem::path card = placeTemplateOfPage("Card 6x8", 576, 8);

    struct tCase {
        const char* name;
        std::filesystem::path file;
        const char* why; // empty: linked
    };
    const tCase cases[] = {
        {"a page of two million points", absurd, "its page of 2000000 x 432 points is larger than a page can be"},
        {"a page too wide at the canvas's resolution", wide, "more than a page can hold"},
        {"an ordinary page", card, ""},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.file.filename().string();
        const bool refused = *c.why != '\0';
        // Set before the menu choice so that the preferences window opens on the canvases panel.
        gLastSelectedPreference = getItemNumberFromConstant(kOutputCanvasesPanel);
        // Shows that the handler ran; without it, a window that never opened would skip every
        // check inside and the case would pass.
        bool posed = false;
        vornX.whenPosed(kPreferences, [&] {
            posed = true;
            // Messages shown, not only logged (the window works on the settings it read).
            getMyBarcodeAppPrefs()->doDisplayMessageToUser = 1;
            const std::string before = vornX.textOf(kPreferences, kTemplateLine);
            // Alerts add up over the session, so each case compares with the count before its own
            // click.
            const size_t alertsBefore = vornX.alertsShown().size();
            vornX.answerFileDialog(c.file);
            if (refused)
                vornX.answerAlert(1001, "OK");
            vornX.click(kPreferences, kLinkButton);
            // A fatal assertion here leaves only the handler, not the test. It guards back(),
            // which needs a list that is not empty.
            ASSERT_FALSE(vornX.fileDialogsShown().empty());
            EXPECT_EQ(std::filesystem::path(vornX.fileDialogsShown().back().folder), c.file.parent_path())
                << "the dialog opens in the templates folder";
            if (refused) {
                ASSERT_EQ(vornX.alertsShown().size(), alertsBefore + 1);
                const std::string said = vornX.alertsShown().back();
                EXPECT_NE(said.find("The template \"" + name + "\" cannot be used: "), std::string::npos) << said;
                EXPECT_NE(said.find(c.why), std::string::npos) << said;
                EXPECT_EQ(vornX.textOf(kPreferences, kTemplateLine), before) << "the canvas keeps its template";
                vornX.screenshot(kPreferences, "operator-canvas-template-refused");
                // OK is the stricter way out after a refusal: had the panel taken the template
                // after all, this would store it and the search below would find it.
                vornX.click(kPreferences, fourCC("ok  "));
            } else {
                EXPECT_EQ(vornX.alertsShown().size(), alertsBefore);
                EXPECT_EQ(vornX.textOf(kPreferences, kTemplateLine), name);
                // Cancel drops the accepted link, so the search below expects no canvas to name
                // the template in this case either.
                vornX.click(kPreferences, fourCC("canc"));
            }
        });
        vornX.chooseMenu("Edit", "Preferences");
        EXPECT_TRUE(posed);
        EXPECT_FALSE(anyCanvasLinks(name)) << "nothing written, not even after OK";
    }
}

} // namespace
