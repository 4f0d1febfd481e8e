// The committed fixture templates under tests/fixtures/templates/: one object of each kind, the
// old format and the record versions the readers convert. Each is made here from the objects it
// holds and must match the committed bytes; run with VORN_WRITE_TEMPLATE_FIXTURES=1 to write
// them anew (and copy them into tests/fixtures/fuzz/templateReader/ as seeds).
#include "layout/LayoutTestSupport.h"
#include "layout/files/LayoutVersions.h"
#include "layout/objects/ImageObject.h"
#include "layout/objects/NodeViewObject.h"
#include "layout/objects/OverlayObjects.h"
#include "layout/objects/PageObjects.h"
#include "layout/objects/StampObject.h"
#include "layout/objects/TextObjects.h"
#include "support/FuzzReplay.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>

namespace {

// Top, left, bottom, right in points: 216 high and 144 wide, which fits the 432 by 288 page of
// oneObject. Four different edges make a mix-up of sides visible in the bytes.
const CLongRect_AC kBounds = pointsRect(36, 18, 252, 162);

// Climbs from the fuzz corpus folder of the template reader past its parent to the fixtures
// folder, then down into templates, so both places are found from one root.
std::filesystem::path fixtureFolder() {
    return fuzzCorpusFolder("templateReader").parent_path().parent_path() / "templates";
}

// Takes over the object and writes it alone on a page of 4 by 6 inches. The layout stays untitled,
// so the file carries kNewLayoutVersion; changing that constant changes the bytes of each fixture
// made here.
tBytes oneObject(std::unique_ptr<TLayoutObject> object) {
    tTemplateLayout layout;
    layout.pageHeight = 432, layout.pageWidth = 288, layout.inchWidth = 4, layout.inchHeight = 6;
    layout.resolution = 300;
    layout.objects.push_back(std::move(object));
    return writtenTemplate(layout);
}

// Builds a record straight from its descriptor, without a layout object, so that versions and
// field values the current objects would not write can be produced. The descriptor is a copy, so
// filling in the bounds leaves the caller's untouched.
template <typename Desc> tBytes rawRecord(UInt32 version, std::string_view type, Desc desc) {
    desc.head.top = kBounds.top, desc.head.left = kBounds.left;
    desc.head.bottom = kBounds.bottom, desc.head.right = kBounds.right;
    return envelope(version, type, recordBytes(desc, ByteOrder::big));
}

struct FixtureCase {
    const char* file;
    std::function<tBytes()> make;
    std::vector<const char*> kinds; // what the readers make of it
    // False where reading changes something: an older header, a converted or completed record, or
    // an unknown record that is dropped.
    bool rewritesIdentically;
};

void PrintTo(const FixtureCase& c, std::ostream* os) { *os << c.file; }

std::vector<FixtureCase> fixtureCases() {
    // The node case's lambda captures this by value, since it runs long after the function has
    // returned.
    FSSpec nodeFile;
    nodeFile.name.assign("Wallet");
    return {
        {"one-attr.tmpl", [] { return oneObject(TAttributeObject::New(kBounds)); }, {"attr"}, true},
        {"one-bkco.tmpl",
         [] {
             auto colour = TBackColorObject::New(kBounds);
             // Three different channels with different high and low bytes, so that swapped
             // channels or a wrong byte order would change the fixture.
             colour->fColor = {0x1234, 0x5678, 0x9ABC};
             return oneObject(std::move(colour));
         },
         {"bkco"},
         true},
        {"one-text.tmpl", [] { return oneObject(TTextObject::New(kBounds)); }, {"text"}, true},
        {"one-dtbs.tmpl", [] { return oneObject(TDatabaseObject::New(kBounds)); }, {"dtbs"}, true},
        {"one-edtx.tmpl", [] { return oneObject(TEditTextObject::New(kBounds)); }, {"edtx"}, true},
        {"one-stmp.tmpl", [] { return oneObject(TStampObject::New(kBounds)); }, {"stmp"}, true},
        {"one-imag.tmpl",
         [] {
             auto image = TImageObject::New(kBounds);
             image->fBorder = 1;
             image->fBorderColor = {0x1234, 0, 0};
             image->fCategory.assign("SCHOOL");
             image->fGraphicName.assign("FRAME.PNG");
             return oneObject(std::move(image));
         },
         {"imag"},
         true},
        {"one-node.tmpl", [nodeFile] { return oneObject(TNodeViewObject::New(kBounds, nodeFile)); }, {"node"}, true},
        {"one-fovl.tmpl",
         [] {
             auto overlay = TFileOverlayObject::New(kBounds);
             overlay->fGraphicFile.name.assign("FRAME.PNG");
             overlay->fCategory.assign("SCHOOL");
             // Kind and category flag agree, as 2 is also what a record of kind 0 with this flag
             // set would be given.
             overlay->fKind = 2;
             overlay->fUseCurrentCategory = true;
             return oneObject(std::move(overlay));
         },
         {"fovl"},
         true},
        {"one-grou.tmpl",
         [] {
             auto group = TGroupPhotoObject::New(kBounds);
             group->fPictureFile.name.assign("Group Photo 1");
             return oneObject(std::move(group));
         },
         {"grou"},
         true},
        {"old-format.tmpl",
         [] {
             auto colour = TBackColorObject::New(kBounds);
             colour->SetConstants();
             return templateBytes(1101, 1, {writtenRecord(*colour)}, true);
         },
         {"bkco"},
         false},
        {"legacy-edtx-1101-database.tmpl",
         [] {
             CEditTextDesc desc;
             desc.stringNumber = 4;
             // A set load flag in a 1101 record is what turns the edit text into a database
             // object; with 0 it would stay "edtx".
             desc.loadFlag = 1;
             return templateBytes(1101, 1, {rawRecord(1101, "edtx", desc)});
         },
         {"dtbs"},
         false},
        {"legacy-fovl-1101-group.tmpl",
         [] {
             COverlayDesc desc;
             desc.graphicFile.name.assign("Group Photo 2");
             // Kind 3 in a 1101 record reads as a group photo, so writing it again gives a "grou"
             // record rather than these bytes.
             desc.kind = 3;
             return templateBytes(1101, 1, {rawRecord(1101, "fovl", desc)});
         },
         {"grou"},
         false},
        {"legacy-fovl-kind0.tmpl",
         [] {
             COverlayDesc desc;
             // The kind is left at 0, so the reader derives it from the flags: current category
             // and not static gives 2. The rewritten record holds that 2 and no longer matches.
             desc.useCurrentCategory = 1;
             return templateBytes(1102, 1, {rawRecord(1102, "fovl", desc)});
         },
         {"fovl"},
         false},
        {"unknown-between.tmpl",
         [] {
             // Three records are announced and present, but the middle one is of no known kind and
             // is dropped, leaving two objects. The records keep version 1101 inside a 2125 file.
             return templateBytes(2125, 3,
                                  {rawRecord(1101, "attr", CAttributeDesc{}), envelope(1101, "wxyz", tBytes(64, 7)),
                                   rawRecord(1101, "bkco", CBackColorDesc{})});
         },
         {"attr", "bkco"},
         false},
    };
}

// A file that cannot be opened gives empty bytes, so a missing fixture shows up as a failed
// comparison in the test.
tBytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return tBytes(std::istreambuf_iterator<char>(in), {});
}

class TemplateFixtures : public testing::TestWithParam<FixtureCase> {
protected:
    void TearDown() override { setCurrentLayoutVersion(fVersion); }
    ShownMessages fMessages;
    UInt32 fVersion = getCurrentLayoutVersion();
};

TEST_P(TemplateFixtures, MatchTheCommittedFileAndReadAsTheirKinds) {
    const FixtureCase& c = GetParam();
    const tBytes made = c.make();
    const std::filesystem::path path = fixtureFolder() / c.file;
    // Being set is enough; the value of the variable is not looked at.
    if (std::getenv("VORN_WRITE_TEMPLATE_FIXTURES")) {
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file before readFile opens the same path below.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(made.data()), std::streamsize(made.size()));
    }
    const tBytes committed = readFile(path);
    // Stops the test on a difference, so the checks below run on bytes known to equal the
    // generated ones. Right after a rewrite this compares the file with what was just put there.
    ASSERT_EQ(committed, made) << path;

    tTemplateLayout layout;
    CBufferStream_AC stream(committed);
    ASSERT_EQ(readTemplateLayout(stream, layout), kTemplateRead);
    std::vector<std::string> kinds;
    for (const auto& object : layout.objects)
        kinds.push_back(fourCCToString(object->GetTypeCode()));
    // Order counts as well as content, and a dropped record must leave no entry.
    EXPECT_EQ(kinds, std::vector<std::string>(c.kinds.begin(), c.kinds.end()));
    if (c.rewritesIdentically) {
        // Keeps the version read from the file, so that the rewrite can match byte for byte.
        layout.untitled = false;
        EXPECT_EQ(writtenTemplate(layout), committed);
    }
}

// The cases are built when the suite is registered, but each make function runs only inside its
// test.
INSTANTIATE_TEST_SUITE_P(Files, TemplateFixtures, testing::ValuesIn(fixtureCases()),
                         [](const testing::TestParamInfo<FixtureCase>& info) {
                             std::string name = info.param.file;
                             // GoogleTest takes only letters, digits and underscores in parameter
                             // names, so "one-attr.tmpl" loses its extension and becomes
                             // "one_attr".
                             name = name.substr(0, name.find('.'));
                             for (char& ch : name)
                                 if (ch == '-')
                                     ch = '_';
                             return name;
                         });

} // namespace
