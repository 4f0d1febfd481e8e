#pragma once
// A chroma-key templates folder ("Keyed") and a templates folder ("Templates") on the folder
// tree's disk, with template files written by hand: real layouts (a page red on the left half,
// blue on the right) or any bytes, each with its Finder type and flags.

#include "layout/chromakey/CKTemplateFolders.h"
#include "layout/LayoutTestSupport.h"
#include "layout/files/HalvesLayout.h"
#include "layout/files/LayoutVersions.h"
#include "layout/files/TemplateFile.h"
#include "layout/objects/PageObjects.h"
#include "platform/files/SideFiles.h"
#include "platform/resources/ResourceManager.h"
#include "utilities/files/FolderTreeFixture.h"

#include <string>

class CKTemplateFolderTest : public FolderTreeTest {
protected:
    void SetUp() override {
        FolderTreeTest::SetUp();
        gTemplateFSSpec = folderForm("Templates");
        gTemplateFSSpec2 = folderForm("Keyed");
    }
    void TearDown() override {
        vorn::closeAllResourceFiles();
        setCurrentLayoutVersion(fVersion);
        FolderTreeTest::TearDown();
    }

    // A file of that type holding `content`, with the Finder flags given.
    void writeTyped(const std::string& relative, OSType type, const std::string& content = "x", UInt16 flags = 0) {
        writeFile(relative, content);
        tFinderInfo info;
        info.type = type;
        info.creator = kPhotoStationCreator;
        info.flags = flags;
        EXPECT_EQ(writeFinderInfo(disk() / relative, info), noErr) << relative;
    }
    // A real layout of that type, width x height points, without any picture.
    void writeLayout(const std::string& relative, OSType type, int width = 144, int height = 288) {
        tTemplateLayout layout = halvesLayout(width, height, type);
        const tBytes bytes = writtenTemplate(layout);
        writeTyped(relative, type, std::string(bytes.begin(), bytes.end()));
    }
    // The listed template of that name (upper-cased) in a listing.
    static tCKTemplateFile findListed(const std::vector<tCKTemplateFile>& files, const std::string& listName) {
        for (const tCKTemplateFile& file : files)
            if (file.listName.text() == listName)
                return file;
        ADD_FAILURE() << listName << " is not listed";
        return {};
    }

    UInt32 fVersion = getCurrentLayoutVersion();
};
