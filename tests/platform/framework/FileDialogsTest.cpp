#include "platform/framework/FileDialogs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class FileDialogsTest : public testing::Test {
protected:
    void SetUp() override {
        fPrevious = gFileDialogPresenter.install(nullptr);
        THeadlessFileDialogs::shared().reset();
    }
    void TearDown() override {
        THeadlessFileDialogs::shared().reset();
        gFileDialogPresenter.install(fPrevious);
    }

private:
    MFileDialogPresenter* fPrevious = nullptr;
};

TEST_F(FileDialogsTest, UnscriptedQuestionsAnswerCancelled) {
    EXPECT_FALSE(chooseFileToOpen(tOpenFileRequest{}));
    EXPECT_FALSE(chooseWhereToSave(tSaveFileRequest{}));
    EXPECT_EQ(THeadlessFileDialogs::shared().openRequests().size(), 1u);
    EXPECT_EQ(THeadlessFileDialogs::shared().saveRequests().size(), 1u);
}

TEST_F(FileDialogsTest, ScriptedAnswersComeInOrderAndTheRequestIsRecorded) {
    THeadlessFileDialogs& dialogs = THeadlessFileDialogs::shared();
    dialogs.queueChoice("/a/first");
    dialogs.queueCancel();
    dialogs.queueChoice("/a/third");
    tOpenFileRequest request;
    request.prompt = "P";
    request.startFolder = "/start";
    request.fileTypes = {0x70726566};
    EXPECT_EQ(chooseFileToOpen(request), std::filesystem::path("/a/first"));
    EXPECT_FALSE(chooseFileToOpen(request));
    EXPECT_EQ(chooseFileToOpen(request), std::filesystem::path("/a/third"));
    EXPECT_EQ(dialogs.pendingAnswerCount(), 0u);
    const auto asked = dialogs.openRequests();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].prompt, "P");
    EXPECT_EQ(asked[0].startFolder, std::filesystem::path("/start"));
    EXPECT_EQ(asked[0].fileTypes, std::vector<OSType>{0x70726566});
}

struct tExtensionCase {
    const char* label;
    const char* chosen;
    const char* required;
    const char* expected;
};

class SaveExtensionTest : public FileDialogsTest, public testing::WithParamInterface<tExtensionCase> {};

TEST_P(SaveExtensionTest, RequiredExtensionIsAddedOnce) {
    const tExtensionCase& c = GetParam();
    THeadlessFileDialogs::shared().queueChoice(c.chosen);
    tSaveFileRequest request;
    request.requiredExtension = c.required;
    EXPECT_EQ(chooseWhereToSave(request), std::filesystem::path(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Names, SaveExtensionTest,
    testing::Values(tExtensionCase{"Missing", "/f/Packages on 2026-01-01", "plist", "/f/Packages on 2026-01-01.plist"},
                    tExtensionCase{"Present", "/f/p.plist", "plist", "/f/p.plist"},
                    tExtensionCase{"Other", "/f/p.txt", "plist", "/f/p.txt.plist"},
                    tExtensionCase{"NoneRequired", "/f/p", "", "/f/p"}),
    [](const auto& info) { return std::string(info.param.label); });

class TFixedPresenter final : public MFileDialogPresenter {
public:
    tFileDialogAnswer PresentOpenFile(const tOpenFileRequest&) override { return std::filesystem::path("/installed"); }
    tFileDialogAnswer PresentSaveFile(const tSaveFileRequest&) override { return std::nullopt; }
};

TEST_F(FileDialogsTest, InstalledPresenterTakesOverFromTheHeadlessOne) {
    TFixedPresenter fixed;
    THeadlessFileDialogs::shared().queueChoice("/scripted");
    gFileDialogPresenter.install(&fixed);
    EXPECT_EQ(chooseFileToOpen(tOpenFileRequest{}), std::filesystem::path("/installed"));
    EXPECT_EQ(&currentFileDialogPresenter(), &fixed);
    gFileDialogPresenter.install(nullptr);
    EXPECT_EQ(chooseFileToOpen(tOpenFileRequest{}), std::filesystem::path("/scripted"));
}

} // namespace
