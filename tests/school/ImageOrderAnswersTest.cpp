// An image and its student order file, as the station's wiring joins them: the order file
// follows a rename under either of its names, a rename it cannot follow is refused and said, and
// an image with an order is marked as it is read when the customer order settings say so.

#include "school/ImageOrderAnswers.h"

#include "PackagesOnHand.h"
#include "SchoolFixture.h"
#include "preferences/general/CustomerOrderSettings.h"
#include "preferences/general/InputSettings.h"
#include "sittings/ImageFileObject.h"
#include "sittings/ImageObjectQuestions.h"
#include "support/KeptRecord.h"

#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The rename window: answers from a script; an empty script cancels.
class TScriptedNames : public MImageObjectQuestions {
public:
    bool AskGroupNumber(long*) override { return false; }
    bool AskNewFileName(const Str255&, Str255* newName) override {
        if (fNames.empty())
            return false;
        newName->assign(fNames.front());
        fNames.pop_front();
        return true;
    }
    std::deque<std::string> fNames;
};

class ImageOrderAnswersTest : public SchoolFixture {
protected:
    void SetUp() override {
        SchoolFixture::SetUp();
        fInstallations.Install(gImageOrderFiles, static_cast<MImageOrderFiles*>(&fAnswers));
        fInstallations.Install(gImageObjectQuestions, static_cast<MImageObjectQuestions*>(&fNames));
        fPackages.package(1, "Package A", 10, {});
        fPackages.package(2, "Package B", 20, {});
        fPackages.package(3, "Package C", 30, {});
        fInput->schoolPhotographyMode = 1;
    }
    void TearDown() override {
        fImage.reset();
        fInstallations.Restore();
        SchoolFixture::TearDown();
    }

    // The picture read into the sitting as the image file handler reads it.
    TImageFileObject& read(const fs::path& picture) {
        fImage = std::make_unique<TImageFileObject>();
        fImage->IImageFileObject(std::make_unique<CFileObject>(existingSpec(picture)), 0);
        return *fImage;
    }
    // A sitting folder of its own for each case.
    void newSitting(const std::string& name) { fSitting = makeFolder(name); }
    // The folder's files, without the side files that carry the images' records.
    std::set<std::string> filesIn(const fs::path& folder) {
        std::set<std::string> names;
        for (const std::string& name : entriesOf(folder))
            if (!name.starts_with("._"))
                names.insert(name);
        return names;
    }
    void writeOrderFile(const fs::path& file, const tStudentOrder& order) {
        const std::vector<unsigned char> bytes = studentOrderBytes(order);
        writeFile(file, std::string(bytes.begin(), bytes.end()));
    }

    TImageOrderAnswers fAnswers;
    TScriptedNames fNames;
    PackagesOnHand fPackages;
    vorn::test::CKeptRecord<tInputPrefs> fInput{getMyInputPrefs()};
    vorn::test::CKeptRecord<tCustomerOrderPref> fCustomerOrder{getMyCustomerOrderPrefs()};
    vorn::CInstallations fInstallations;
    std::unique_ptr<TImageFileObject> fImage;
};

TEST_F(ImageOrderAnswersTest, TheOrderFileIsRenamedWithItsImageUnderEitherName) {
    const struct {
        const char* name;
        const char* suffix;
    } cases[] = {{"the older name", ".i"}, {"the newer name", ".info"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        newSitting(c.name);
        const fs::path picture = this->picture("4004_001.jpg", 0xFF336699);
        const tStudentOrder order = orderOf({{3, 1}});
        writeOrderFile(fSitting / (std::string("4004_001.jpg") + c.suffix), order);
        TImageFileObject& image = read(picture);
        fNames.fNames = {"4004_009.jpg"};

        ASSERT_TRUE(image.RenameFile());
        EXPECT_EQ(image.GetFileName().toUtf8(), "4004_009.jpg");
        EXPECT_EQ(filesIn(fSitting), (std::set<std::string>{"4004_009.jpg", "4004_009.jpg.i"}))
            << "the order file went with its image, under the name a new one has";
        EXPECT_EQ(bytesOf(fSitting / "4004_009.jpg.i"), studentOrderBytes(order));
        EXPECT_TRUE(fMessages.texts().empty());
    }
}

// An order file already under the new name would become this image's order: the image keeps its
// name and its order, the operator is told and asked again.
TEST_F(ImageOrderAnswersTest, ARenameTheOrderFileCannotFollowKeepsBothAndSaysSo) {
    const struct {
        const char* name;
        const char* standing;
    } cases[] = {{"an older order file stands there", "4004_009.jpg.i"},
                 {"a newer order file stands there", "4004_009.jpg.info"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        newSitting(c.name);
        const fs::path picture = this->picture("4004_001.jpg", 0xFF336699);
        writeOrderFile(fSitting / "4004_001.jpg.i", orderOf({{3, 1}}));
        writeOrderFile(fSitting / c.standing, orderOf({{1, 5}}));
        TImageFileObject& image = read(picture);
        fNames.fNames = {"4004_009.jpg"};
        const size_t told = fMessages.texts().size();

        EXPECT_FALSE(image.RenameFile()) << "asked again, then cancelled";
        EXPECT_EQ(image.GetFileName().toUtf8(), "4004_001.jpg");
        EXPECT_EQ(filesIn(fSitting), (std::set<std::string>{"4004_001.jpg", "4004_001.jpg.i", c.standing}));
        EXPECT_EQ(bytesOf(fSitting / "4004_001.jpg.i"), studentOrderBytes(orderOf({{3, 1}})));
        EXPECT_EQ(bytesOf(fSitting / c.standing), studentOrderBytes(orderOf({{1, 5}})));
        const std::vector<std::string> texts = fMessages.texts();
        EXPECT_EQ(std::vector<std::string>(texts.begin() + std::ptrdiff_t(told), texts.end()),
                  std::vector<std::string>{"The student order file 4004_001.jpg.i could not take the new name, so the "
                                           "image keeps its name and its order."});
    }
}

TEST_F(ImageOrderAnswersTest, AnImageWithAnOrderIsMarkedAsItIsReadWhenTheSettingSaysSo) {
    const struct {
        const char* name;
        bool markSetting;
        std::optional<tStudentOrder> order;
        bool marked;
    } cases[] = {
        {"an order, the setting ticked", true, orderOf({{2, 1}}), true},
        {"an order, the setting off", false, orderOf({{2, 1}}), false},
        {"no order file", true, std::nullopt, false},
        {"an order file of nothing", true, tStudentOrder{}, false},
        {"only a package no longer defined", true, orderOf({{4, 2}}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fCustomerOrder->autoMarkOrderedImages = c.markSetting ? 1 : 0;
        newSitting(c.name);
        const fs::path picture = this->picture("4004_001.jpg", 0xFF336699);
        if (c.order)
            writeOrderFile(fSitting / "4004_001.jpg.i", *c.order);
        EXPECT_EQ(read(picture).IsImageMarked(), c.marked);
    }
}

} // namespace
