/*
 * Checks the questions put to the user about files: opening, saving, choosing folders or
 * applications, and saving changes before closing. The questions go to the presenter installed in
 * gFileDialogPresenter, or to the shared headless one when none is installed. The headless
 * presenter takes its answers from a queue in order, answers as cancelled when the queue is empty,
 * and records the requests it gets. Both the presenter and the headless queue are global, so the
 * fixture resets them around its tests. The rules that need no dialog are checked directly: which
 * files a request shows, how extensions are added or swapped, and which file of a folder comes
 * first.
 */
#include "platform/framework/FileDialogs.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

#include <string>

namespace {

class FileDialogsTest : public testing::Test {
protected:
    void SetUp() override {
        // Installing null makes the headless presenter current. What was installed before is
        // returned and kept for TearDown.
        fPrevious = gFileDialogPresenter.install(nullptr);
        THeadlessFileDialogs::shared().reset();
    }
    void TearDown() override {
        // Drops unused answers and recorded requests, so neither reaches a later test through the
        // shared object.
        THeadlessFileDialogs::shared().reset();
        gFileDialogPresenter.install(fPrevious);
    }

private:
    MFileDialogPresenter* fPrevious = nullptr;
};

TEST_F(FileDialogsTest, UnscriptedQuestionsAnswerCancelled) {
    EXPECT_FALSE(chooseFileToOpen(tOpenFileRequest{}));
    EXPECT_FALSE(chooseWhereToSave(tSaveFileRequest{}));
    // A cancelled question is recorded too, and open and save requests are kept in separate lists.
    EXPECT_EQ(THeadlessFileDialogs::shared().openRequests().size(), 1u);
    EXPECT_EQ(THeadlessFileDialogs::shared().saveRequests().size(), 1u);
}

TEST_F(FileDialogsTest, ScriptedAnswersComeInOrderAndTheRequestIsRecorded) {
    THeadlessFileDialogs& dialogs = THeadlessFileDialogs::shared();
    dialogs.queueChoice("/a/first");
    // A cancel takes a place in the queue like any other answer, so the second question gets it
    // and the third still gets "/a/third".
    dialogs.queueCancel();
    dialogs.queueChoice("/a/third");
    tOpenFileRequest request;
    request.prompt = "P";
    request.startFolder = "/start";
    request.fileTypes = {0x70726566};
    EXPECT_EQ(chooseFileToOpen(request), std::filesystem::path("/a/first"));
    EXPECT_FALSE(chooseFileToOpen(request));
    EXPECT_EQ(chooseFileToOpen(request), std::filesystem::path("/a/third"));
    // Three questions used up three answers, the cancel included.
    EXPECT_EQ(dialogs.pendingAnswerCount(), 0u);
    const auto asked = dialogs.openRequests();
    // Stops the test if a request is missing, as the lines below index into the list.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].prompt, "P");
    EXPECT_EQ(asked[0].startFolder, std::filesystem::path("/start"));
    EXPECT_EQ(asked[0].fileTypes, std::vector<OSType>{0x70726566});
}

// A dialog's own button answers instead of a file, only where the request shows one; the
// answers around it keep their order.
TEST_F(FileDialogsTest, TheDialogsOwnButtonAnswersWhereTheRequestHasOne) {
    THeadlessFileDialogs& dialogs = THeadlessFileDialogs::shared();
    tOpenFileRequest withButton;
    withButton.ownButton = "&Automatic Node…";
    dialogs.queueChoice("/nodes/Wallet");
    dialogs.queueOwnButton();
    dialogs.queueOwnButton();
    dialogs.queueOwnButton();
    // Takes the queued file. A request with a button can still be answered by a file, and then the
    // button does not count as pressed.
    const tOpenFileOutcome chosen = chooseFileOrButton(withButton);
    EXPECT_EQ(chosen.file, std::filesystem::path("/nodes/Wallet"));
    EXPECT_FALSE(chosen.ownButtonPressed);
    const tOpenFileOutcome pressed = chooseFileOrButton(withButton);
    EXPECT_FALSE(pressed.file);
    EXPECT_TRUE(pressed.ownButtonPressed);
    // Uses up the second queued button press although the request shows no button. It comes out as
    // a cancel, and the press after it is left for the next question.
    const tOpenFileOutcome withoutButton = chooseFileOrButton(tOpenFileRequest{});
    EXPECT_FALSE(withoutButton.file);
    EXPECT_FALSE(withoutButton.ownButtonPressed) << "a button the dialog does not show cannot be pressed";
    // chooseFileToOpen can return only a file or nothing, so a button press looks like a cancel to
    // its caller. Code that must tell them apart uses chooseFileOrButton.
    EXPECT_FALSE(chooseFileToOpen(withButton)) << "the button chooses no file";
    EXPECT_EQ(dialogs.openRequests().front().ownButton, "&Automatic Node…");
}

// A presenter that shows no button of its own offers the file alone.
TEST_F(FileDialogsTest, APresenterWithoutOwnButtonsAnswersWithTheFile) {
    class CFilesOnly final : public MFileDialogPresenter {
    public:
        // Returns a bare path where a tFileDialogAnswer is expected, so a presenter that knows
        // nothing of buttons can answer with the file alone.
        tFileDialogAnswer PresentOpenFile(const tOpenFileRequest&) override { return std::filesystem::path("/only"); }
        tSaveFileAnswer PresentSaveFile(const tSaveFileRequest&) override { return {}; }
        short PresentSaveChanges(const tSaveChangesRequest&) override { return kCancelClosing; }
    } filesOnly;
    gFileDialogPresenter.install(&filesOnly);
    tOpenFileRequest request;
    request.ownButton = "&Other";
    const tOpenFileOutcome answer = chooseFileOrButton(request);
    // The presenter is a local object, so it is taken out before the checks and before it goes out
    // of scope.
    gFileDialogPresenter.install(nullptr);
    EXPECT_EQ(answer.file, std::filesystem::path("/only"));
    EXPECT_FALSE(answer.ownButtonPressed);
}

struct tExtensionCase {
    // Becomes part of the test's name, so it must be unique within the suite and made of letters
    // and digits.
    const char* label;
    const char* chosen;
    // Written without its dot. An empty string asks for no extension.
    const char* required;
    const char* expected;
};

// Takes the headless set-up from the fixture and the cases from WithParamInterface, since the
// fixture itself is not parameterised.
class SaveExtensionTest : public FileDialogsTest, public testing::WithParamInterface<tExtensionCase> {};

TEST_P(SaveExtensionTest, RequiredExtensionIsAddedOnce) {
    const tExtensionCase& c = GetParam();
    THeadlessFileDialogs::shared().queueChoice(c.chosen);
    tSaveFileRequest request;
    request.requiredExtension = c.required;
    // The extension is added after the dialog has answered, so the path returned can differ from
    // the one the user chose.
    EXPECT_EQ(chooseWhereToSave(request), std::filesystem::path(c.expected));
}

// An extension that matches apart from its letter case is left as typed: "Party.JPG" satisfies
// "jpg". A different one is kept and followed by the required one, so "p.txt" becomes
// "p.txt.plist" and does not lose its own ending.
INSTANTIATE_TEST_SUITE_P(Names, SaveExtensionTest,
                         testing::Values(tExtensionCase{"Missing", "/f/Packages on 2026-01-01", "plist",
                                                        "/f/Packages on 2026-01-01.plist"},
                                         tExtensionCase{"Present", "/f/p.plist", "plist", "/f/p.plist"},
                                         tExtensionCase{"PresentInUpperCase", "/f/Party.JPG", "jpg", "/f/Party.JPG"},
                                         tExtensionCase{"Other", "/f/p.txt", "plist", "/f/p.txt.plist"},
                                         tExtensionCase{"NoneRequired", "/f/p", "", "/f/p"}),
                         [](const auto& info) { return std::string(info.param.label); });

class TFixedPresenter final : public MFileDialogPresenter {
public:
    tFileDialogAnswer PresentOpenFile(const tOpenFileRequest&) override { return std::filesystem::path("/installed"); }
    tSaveFileAnswer PresentSaveFile(const tSaveFileRequest&) override { return {}; }
    short PresentSaveChanges(const tSaveChangesRequest&) override { return kDiscardChanges; }
};

TEST_F(FileDialogsTest, InstalledPresenterTakesOverFromTheHeadlessOne) {
    TFixedPresenter fixed;
    // Queued before the other presenter is installed and still waiting after it is taken out, as
    // the installed one answers without touching the headless queue.
    THeadlessFileDialogs::shared().queueChoice("/scripted");
    gFileDialogPresenter.install(&fixed);
    EXPECT_EQ(chooseFileToOpen(tOpenFileRequest{}), std::filesystem::path("/installed"));
    EXPECT_EQ(&currentFileDialogPresenter(), &fixed);
    gFileDialogPresenter.install(nullptr);
    // With null installed again the question falls back to the headless presenter and uses up the
    // answer queued at the start.
    EXPECT_EQ(chooseFileToOpen(tOpenFileRequest{}), std::filesystem::path("/scripted"));
}

TEST_F(FileDialogsTest, SaveChangesAnswersSaveDiscardOrCancel) {
    THeadlessFileDialogs& dialogs = THeadlessFileDialogs::shared();
    dialogs.queueSaveChangesAnswer(kSaveChanges);
    dialogs.queueSaveChangesAnswer(kDiscardChanges);
    dialogs.queueSaveChangesAnswer(7); // no such answer: as if the question could not be shown
    EXPECT_EQ(askToSaveChanges("Spring.tmpl"), kSaveChanges);
    EXPECT_EQ(askToSaveChanges("Spring.tmpl"), kDiscardChanges);
    // The 7 is used up but counts as cancel, the answer that neither saves nor discards anything.
    EXPECT_EQ(askToSaveChanges("Spring.tmpl"), kCancelClosing);
    EXPECT_EQ(askToSaveChanges("Spring.tmpl"), kCancelClosing); // unscripted
    // All four questions are recorded, including the one with the unknown answer and the one with
    // none queued.
    ASSERT_EQ(dialogs.saveChangesRequests().size(), 4u);
    EXPECT_EQ(dialogs.saveChangesRequests()[0].documentName, "Spring.tmpl");
}

TEST_F(FileDialogsTest, FoldersApplicationsAndPromptsComeFromTheirRequests) {
    THeadlessFileDialogs& dialogs = THeadlessFileDialogs::shared();
    // A global setting, used for requests that name no start folder. The last line of the test
    // empties it again.
    setDefaultFolder("/default");
    dialogs.queueChoice("/chosen/folder");
    // The number picks the prompt: 13 gives the text for the destination folder and 20 the one for
    // the image editor.
    EXPECT_EQ(chooseFolder(13), std::filesystem::path("/chosen/folder"));
    // Nothing is queued for this question or the next, so both come back empty, but their requests
    // are still recorded and checked below.
    EXPECT_FALSE(chooseApplication(20));
    EXPECT_FALSE(chooseFileToOpen(importFileRequest("Pick the list", "/lists")));
    // Folders, applications and files are asked for through the same kind of request, so all three
    // stand in one list and differ in their kind field.
    const auto asked = dialogs.openRequests();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].kind, FileDialogKind::folder);
    EXPECT_EQ(asked[0].prompt, "Choose the destination folder.");
    EXPECT_EQ(asked[0].startFolder, std::filesystem::path("/default")); // none given
    EXPECT_EQ(asked[1].kind, FileDialogKind::application);
    EXPECT_EQ(asked[1].prompt, "Choose the image editor application.");
    EXPECT_EQ(asked[2].prompt, "Pick the list");
    EXPECT_EQ(asked[2].startFolder, std::filesystem::path("/lists"));
    EXPECT_EQ(fileDialogPrompt(2), ""); // an entry the list leaves empty
    // A number outside the list gives an empty prompt, not an error.
    EXPECT_EQ(fileDialogPrompt(999), "");
    setDefaultFolder({});
}

struct tShowCase {
    const char* label;
    tOpenFileRequest request;
    const char* name;
    bool isFolder;
    // Zero stands for a file whose type is not known.
    OSType type;
    bool shown;
};

// An empty list of types puts no limit on the type, which is how the folder cases below use it.
tOpenFileRequest ofTypes(std::vector<OSType> types, FileDialogKind kind = FileDialogKind::file) {
    tOpenFileRequest request;
    request.fileTypes = std::move(types);
    request.kind = kind;
    return request;
}

tOpenFileRequest ofEndings(std::vector<std::string> endings, EndingCase letters) {
    tOpenFileRequest request;
    request.nameEndings = std::move(endings);
    request.endingCase = letters;
    return request;
}

class FileDialogFilter : public testing::TestWithParam<tShowCase> {};

TEST_P(FileDialogFilter, ShowsWhatTheRequestAsksFor) {
    const tShowCase& c = GetParam();
    // The folder flag and the type are handed in beside the path, so the cases need no files on
    // disk.
    EXPECT_EQ(fileDialogShows(c.request, std::filesystem::path("/f") / c.name, c.isFolder, c.type), c.shown);
}

constexpr OSType kDoc = 0x57384257;  // 'W8BW'
constexpr OSType kPref = 0x70726566; // 'pref'

// An import request shows a file for its text type or for its ending, and the ending counts in all
// small or all capital letters: "list.txt" and "list.TXT" are shown, "list.Txt" is not. With
// EndingCase::any the mix no longer matters, but the ending must still be the whole last part, so
// "Star.Pngx" stays hidden. A type filter hides a file of type 0, while a request without any
// filter shows it. A folder dialog shows folders alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileDialogFilter,
    testing::Values(tShowCase{"ImportShowsFolders", importFileRequest(""), "Sittings", true, 0, true},
                    tShowCase{"ImportShowsTextType", importFileRequest(""), "names", false, kTextFileType, true},
                    tShowCase{"ImportShowsTxtOfAnyType", importFileRequest(""), "list.TXT", false, kDoc, true},
                    tShowCase{"ImportShowsLowerTxt", importFileRequest(""), "list.txt", false, 0, true},
                    tShowCase{"ImportHidesOtherDocuments", importFileRequest(""), "notes.doc", false, kDoc, false},
                    tShowCase{"ImportHidesMixedCaseEnding", importFileRequest(""), "list.Txt", false, 0, false},
                    tShowCase{"AnyCaseShowsMixedCaseEnding", ofEndings({".png"}, EndingCase::any), "Star.Png", false,
                              0, true},
                    tShowCase{"AnyCaseShowsUpperCaseEnding", ofEndings({".png"}, EndingCase::any), "STAR.PNG", false,
                              0, true},
                    tShowCase{"AnyCaseHidesOtherEnding", ofEndings({".png"}, EndingCase::any), "Star.Pngx", false, 0,
                              false},
                    tShowCase{"NoFilterShowsAll", tOpenFileRequest{}, "anything", false, 0, true},
                    tShowCase{"AllTypeShowsAll", ofTypes({kAnyFileType}), "anything", false, kDoc, true},
                    tShowCase{"TypeShown", ofTypes({kPref}), "settings", false, kPref, true},
                    tShowCase{"OtherTypeHidden", ofTypes({kPref}), "settings", false, kDoc, false},
                    tShowCase{"UnknownTypeHidden", ofTypes({kPref}), "settings", false, 0, false},
                    tShowCase{"FolderDialogHidesFiles", ofTypes({}, FileDialogKind::folder), "a", false, 0, false},
                    tShowCase{"FolderDialogShowsFolders", ofTypes({}, FileDialogKind::folder), "a", true, 0, true}),
    [](const auto& info) { return std::string(info.param.label); });

struct tSwapCase {
    const char* label;
    const char* name;
    const char* extension;
    const char* swapped;
    // Length of the name before its new extension, counted in characters, so that a dialog can
    // select just that part for typing over.
    size_t baseLength;
};

class NameSwap : public testing::TestWithParam<tSwapCase> {};

TEST_P(NameSwap, ReplacesTheExtensionAndSelectsTheBase) {
    const tSwapCase& c = GetParam();
    const tProposedName proposed = swapExtension(c.name, c.extension);
    EXPECT_EQ(proposed.name, c.swapped);
    EXPECT_EQ(proposed.baseLength, c.baseLength);
}

// The new extension may come with or without its dot. Just the last extension is replaced:
// "a.b.tif" gives "a.b.psd" with a base of 3. The leading dot of ".hidden" starts no extension, so
// the name is kept whole and its base is 7. "Müller" has a base of 6, although its ü takes two
// bytes in UTF-8.
INSTANTIATE_TEST_SUITE_P(Cases, NameSwap,
                         testing::Values(tSwapCase{"TifToJpg", "Untitled.tif", ".jpg", "Untitled.jpg", 8},
                                         tSwapCase{"WithoutDot", "Untitled.tif", "jpg", "Untitled.jpg", 8},
                                         tSwapCase{"NoExtensionYet", "Class 4B", "png", "Class 4B.png", 8},
                                         tSwapCase{"OnlyTheLastExtension", "a.b.tif", "psd", "a.b.psd", 3},
                                         tSwapCase{"DotFileKeepsItsName", ".hidden", "txt", ".hidden.txt", 7},
                                         tSwapCase{"NoNewExtension", "Untitled.tif", "", "Untitled", 8},
                                         tSwapCase{"CountsCharacters", "Müller.tif", "jpg", "Müller.jpg", 6}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(FileDialogsTest, SaveAsTypesProposeTheirExtensionsAndTheAnswerGetsTheChosenOne) {
    // Given with a dot here, while saveAsTypeExtension returns it without one.
    setDefaultExtension(".jpg");
    tSaveFileRequest request;
    // Items are numbered from 1. The first has an empty extension and takes the default one, so
    // the three stand for jpg, tif and psd.
    request.types = {{"Default", ""}, {"TIFF", "tif"}, {"Photoshop", "psd"}};
    request.initialType = 2;
    EXPECT_EQ(saveAsTypeExtension(request, 1), "jpg"); // item 1: the default extension
    EXPECT_EQ(saveAsTypeExtension(request, 3), "psd");
    // Item 2 is preselected, so the proposed name ends in its extension, tif.
    EXPECT_EQ(initialSaveName(request).name, "Untitled.tif");
    EXPECT_EQ(initialSaveName(request).baseLength, 8u);

    THeadlessFileDialogs& dialogs = THeadlessFileDialogs::shared();
    // The second argument is the type item picked in the dialog. Item 3 turns "/out/Class" into
    // "/out/Class.psd".
    dialogs.queueChoice("/out/Class", 3);
    // The name already has the extension of item 1, so nothing is added to it.
    dialogs.queueChoice("/out/Class.jpg", 1);
    dialogs.queueChoice("/out/Class"); // the type left as proposed
    tSaveFileAnswer answer = chooseWhereToSaveAs(request);
    EXPECT_EQ(answer.file, std::filesystem::path("/out/Class.psd"));
    EXPECT_EQ(answer.typeItem, 3);
    answer = chooseWhereToSaveAs(request);
    EXPECT_EQ(answer.file, std::filesystem::path("/out/Class.jpg"));
    EXPECT_EQ(answer.typeItem, 1);
    // No item came with this answer, so the request's initialType 2 applies to both the extension
    // and the returned item.
    answer = chooseWhereToSaveAs(request);
    EXPECT_EQ(answer.file, std::filesystem::path("/out/Class.tif"));
    EXPECT_EQ(answer.typeItem, 2);
    // The queue is empty by now. Items start at 1, so 0 cannot be mistaken for a chosen type.
    EXPECT_EQ(chooseWhereToSaveAs(request).typeItem, 0); // cancelled
    // The default extension is global and is emptied again for later tests.
    setDefaultExtension("");
}

TEST_F(FileDialogsTest, ChoosingAnExistingFileLeavesItWhole) {
    // The dialog only names the file: the old one stays until its replacement is complete.
    TempDir folder;
    const std::filesystem::path existing = folder / "report.txt";
    // The stream is a temporary and closes at the end of this statement, so the text is in the
    // file before the dialog is asked.
    std::ofstream(existing) << "old report";
    THeadlessFileDialogs::shared().queueChoice(existing);
    tSaveFileRequest request;
    request.requiredExtension = "txt";
    EXPECT_EQ(chooseWhereToSave(request), existing);
    EXPECT_EQ(readFileText(existing), "old report");
}

TEST(FileDialogFiles, IsFileAndTheFirstFileOfAFolder) {
    TempDir folder;
    std::filesystem::create_directory(folder / "a folder");
    // Its dot sorts before the letters, so it would be the first file if hidden names were not
    // passed over.
    std::ofstream(folder / ".invisible") << "x";
    std::ofstream(folder / "b.jpg") << "x";
    std::ofstream(folder / "B.jpg") << "x";
    std::ofstream(folder / "c.jpg") << "x";
    // A link counts as the kind of thing it points to, here a file.
    std::filesystem::create_symlink(folder / "c.jpg", folder / "link.jpg");
    EXPECT_TRUE(IsFile(folder / "b.jpg"));
    EXPECT_TRUE(IsFile(folder / "link.jpg"));
    EXPECT_FALSE(IsFile(folder / "a folder"));
    EXPECT_FALSE(IsFile(folder / "missing"));
    // Capital B is 0x42 and small b is 0x62, so "B.jpg" comes before "b.jpg". The subfolder is no
    // candidate, as it is not a file.
    EXPECT_EQ(firstFileOfFolder(folder.path()), folder / "B.jpg"); // by the names' bytes
    EXPECT_FALSE(firstFileOfFolder(folder / "a folder"));
    // A folder that does not exist gives the same empty answer as one without files, so callers
    // need not check for it first.
    EXPECT_FALSE(firstFileOfFolder(folder / "missing"));
}

} // namespace
