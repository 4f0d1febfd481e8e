// The ways into the review window and the batch operations over customer images, on a station
// started over a small main images folder: each entry fills the input handler's list and opens
// the review window with its count; a batch that is stopped leaves the images after the stop
// untouched; the kiosk's folder name is only ever looked up among the main images folder's own
// folders.

#include "app/ProgressStopper.h"
#include "app/StationFixture.h"

#include "app/CurrentInputHandler.h"
#include "app/CustomerCanvasPrinting.h"
#include "app/ReviewEntries.h"
#include "app/StationWindows.h"
#include "app/TaskWindows.h"
#include "imaging/ImageFileWriting.h"
#include "imaging/Offscreen.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/FileDialogs.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/InternetUploadSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "sittings/CustomerOrderFiles.h"
#include "sittings/ImageFileObject.h"
#include "sittings/MainImagesFolder.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/operator/HeadlessAlerts.h"
#include "utilities/operator/ProgressIndicator.h"

#include <deque>
#include <fstream>
#include <functional>
#include <optional>

namespace {

// A main window that exists and a review window that opens, noting how.
class TReviewWindows : public THeadlessStationWindows {
public:
    bool MainWindowExists() override { return true; }
    bool MainWindowIsFront() override { return true; }
    // The call is noted before the result is given, so fOpened holds attempts, including those
    // answered with missing or failed. An empty fOpened means that the review window was not even
    // asked for.
    tReviewWindowResult OpenReviewWindow(short count, tReviewStart start) override {
        fOpened.push_back({count, start});
        return fResult;
    }
    struct tOpened {
        short count;
        tReviewStart start;
        // The defaulted comparison lets a test compare whole lists of openings, and so their
        // number and order as well as their contents.
        bool operator==(const tOpened&) const = default;
    };
    // Commands are only noted here and not carried out, so the tests can check both the number and
    // the delay that would have been used.
    void PostReviewCommand(long command, long delay) override { fPosted.push_back({command, delay}); }
    struct tPosted {
        long command;
        long delay;
        bool operator==(const tPosted&) const = default;
    };
    std::vector<tOpened> fOpened;
    std::vector<tPosted> fPosted;
    tReviewWindowResult fResult = tReviewWindowResult::opened;
};

// Answers the review's questions from values the test sets beforehand. An empty optional stands
// for a question the operator cancelled.
class TScriptedQuestions : public MReviewQuestions {
public:
    std::optional<std::string> AskBaseName() override { return fBaseName; }
    // Each call uses up one queued name, and an empty queue cancels. Code that asks again after a
    // refused name therefore cannot loop forever. Only answered questions are counted, so the
    // cancelling call does not raise fFolderQuestions.
    std::optional<std::string> AskKioskFolderName(const std::string&) override {
        if (fFolderNames.empty())
            return std::nullopt;
        std::string name = fFolderNames.front();
        fFolderNames.pop_front();
        ++fFolderQuestions;
        return name;
    }
    std::optional<SInt32> AskKioskImageNumber() override { return fImageNumber; }
    // Always agrees, and notes the name of the image it was shown. A non-empty fConfirmed means
    // that the flow got as far as finding an image.
    bool ConfirmKioskImage(const FSSpec& image) override {
        fConfirmed.push_back(pascalToUtf8(image.name.bytes));
        return true;
    }
    std::optional<std::vector<std::string>> EnterEmailAddresses(const FSSpec&) override { return fAddresses; }

    std::optional<std::string> fBaseName;
    std::deque<std::string> fFolderNames;
    int fFolderQuestions = 0;
    std::optional<SInt32> fImageNumber;
    std::vector<std::string> fConfirmed;
    std::optional<std::vector<std::string>> fAddresses;
};

// Builds on a started station: the windows and questions are replaced by the recording ones, and a
// small tree of customer images is laid out in the main images folder.
class ReviewEntriesTest : public StationFixture {
protected:
    void SetUp() override {
        StationFixture::SetUp();
        startStation();
        // The casts give Install a pointer of the interface's type, which is what the global
        // holds. Going through fInstallations lets TearDown put the former values back.
        fInstallations.Install(gStationWindows, static_cast<MStationWindows*>(&fWindows));
        fInstallations.Install(gReviewQuestions, static_cast<MReviewQuestions*>(&fQuestions));
        fInstallations.Install(gMessageSettingSource, [] { return short(1); });
        getMyInputPrefs()->inputType = kInputTypeCameraHotFolder;
        fHandler = initializeInputHandler();
        ASSERT_NE(fHandler, nullptr);
        const FSSpec main = mainImagesFolder();
        // fMain must be known before the loop below, since image() builds its paths from it.
        ASSERT_EQ(pathForFolder(main.vRefNum, main.parID, &fMain), noErr);
        // The counts in the tests rest on this layout. Smith has two images of its own and one in
        // a subfolder, Jones has images of two different base names, and Class has one image for
        // each of three customers. Adding a file here changes what the tests expect.
        for (const char* file :
             {"Smith/SMITH_0001.jpg", "Smith/SMITH_0002.jpg", "Smith/Sub/SMITH_0003.jpg", "Jones/JONES_0001.jpg",
              "Jones/KELLY_0001.jpg", "Class/ADAMS_0001.jpg", "Class/BAKER_0001.jpg", "Class/CLARK_0001.jpg"})
            image(file);
        std::filesystem::create_directories(fMain / "Empty");
        // Both are cleared as the last step, so that nothing shown or asked during the start is
        // counted by a test.
        THeadlessFileDialogs::shared().reset();
        THeadlessAlerts::shared().reset();
    }
    void TearDown() override {
        // The handler goes first, while the station's environment still stands, and the base class
        // is torn down last, in the reverse of SetUp. fHandler must not be used after this.
        destroyFileHandler(0);
        fInstallations.Restore();
        THeadlessFileDialogs::shared().reset();
        THeadlessAlerts::shared().reset();
        StationFixture::TearDown();
    }

public:
    // A small JPEG.
    void image(const std::string& relative) {
        const auto path = fMain / relative;
        std::filesystem::create_directories(path.parent_path());
        // An empty file is made first so that specOf has an existing item to refer to. The image
        // is then written into it.
        std::ofstream(path) << "";
        // A Rect is given as top, left, bottom, right, so this picture is 8 pixels wide and 6
        // high.
        const Rect bounds{0, 0, 6, 8};
        vorn::tOwnedOffscreen world(myNewGWorld(&bounds));
        const FSSpec spec = specOf(path);
        // A failure here leaves only this helper; the calling test goes on, with its failure
        // recorded.
        ASSERT_EQ(writeGWorldToImageFile(world.get(), &spec, kFileTypeJPEG, 72), noErr);
    }
    FSSpec specOf(const std::filesystem::path& path) {
        FSSpec spec;
        // EXPECT is used because the fatal ASSERT forms cannot stand in a function that returns a
        // value.
        EXPECT_EQ(myMakeFSSpecFromPath(path, &spec), noErr) << path;
        return spec;
    }
    // Collects what the program said was not there. Alert 1059 carries the name of the missing
    // thing as its first text, for example "The review window"; other alerts are passed over.
    std::vector<std::string> notAvailable() const {
        std::vector<std::string> texts;
        for (const tShownAlert& alert : THeadlessAlerts::shared().shown())
            if (alert.alertID == 1059)
                texts.push_back(alert.paramTexts[0]);
        return texts;
    }

    // These members are public because the lambdas in the case tables reach them through a
    // ReviewEntriesTest reference, and a derived test class may not use its base's protected
    // members that way.
    TReviewWindows fWindows;
    TScriptedQuestions fQuestions;
    vorn::CInstallations fInstallations;
    TVORNFileHandler* fHandler = nullptr;
    std::filesystem::path fMain;
};

TEST_F(ReviewEntriesTest, EachEntryFillsTheListAndOpensTheReviewWindowWithItsCount) {
    using tOpened = TReviewWindows::tOpened;
    struct tCase {
        const char* name;
        std::function<void(ReviewEntriesTest&)> enter;
        // The one opening expected, or nothing when the review window must not be asked for.
        std::optional<tOpened> opened;
    };
    const std::vector<tCase> cases = {
        {"images of a chosen folder",
         [](ReviewEntriesTest& t) {
             // The choice is queued before the entry runs, because the dialog answers at once from
             // the queue. Only the two images directly in Smith count here.
             THeadlessFileDialogs::shared().queueChoice(t.fMain / "Smith");
             EXPECT_TRUE(DoNewPreviewImages(false));
         },
         tOpened{2, tReviewStart::images}},
        {"one chosen image",
         [](ReviewEntriesTest& t) {
             THeadlessFileDialogs::shared().queueChoice(t.fMain / "Smith" / "SMITH_0002.jpg");
             EXPECT_TRUE(DoNewPreviewImages(false));
         },
         tOpened{1, tReviewStart::images}},
        {"a folder and the folders inside it",
         [](ReviewEntriesTest& t) {
             // The argument true takes in subfolders as well: two images in Smith and one in
             // Smith/Sub make three.
             THeadlessFileDialogs::shared().queueChoice(t.fMain / "Smith");
             EXPECT_TRUE(DoNewPreviewImages(true));
         },
         tOpened{3, tReviewStart::images}},
        {"a base name within a folder",
         [](ReviewEntriesTest& t) {
             THeadlessFileDialogs::shared().queueChoice(t.fMain / "Jones");
             // The base name is typed in small letters and still finds KELLY_0001.jpg, so case
             // does not matter. JONES_0001.jpg in the same folder stays out of the list.
             t.fQuestions.fBaseName = "kelly";
             DoPreviewImagesWithBaseName();
         },
         tOpened{1, tReviewStart::images}},
        {"files handed to the program",
         [](ReviewEntriesTest& t) {
             // A file and a folder may be handed over together: the one image and the three in
             // Class make four.
             PreviewFromDirectory({t.specOf(t.fMain / "Jones" / "JONES_0001.jpg"), t.specOf(t.fMain / "Class")});
         },
         tOpened{4, tReviewStart::images}},
        {"without images", [](ReviewEntriesTest&) { EXPECT_TRUE(EnterPreviewWindowWithoutImages()); },
         tOpened{0, tReviewStart::withoutImages}},
        {"without images at a chosen folder",
         [](ReviewEntriesTest& t) {
             // The folder is chosen only as the place to work in. Its images are not listed, so
             // the count stays 0, and the kind of start differs from the case before.
             THeadlessFileDialogs::shared().queueChoice(t.fMain / "Smith");
             EXPECT_TRUE(EnterPreviewWindowWithoutImagesWithSettingDirectory());
         },
         tOpened{0, tReviewStart::barcodeWithoutImages}},
        {"a cancelled choice",
         [](ReviewEntriesTest&) {
             THeadlessFileDialogs::shared().queueCancel();
             EXPECT_FALSE(DoNewPreviewImages(false));
         },
         std::nullopt},
        {"a cancelled base name",
         [](ReviewEntriesTest& t) {
             THeadlessFileDialogs::shared().queueChoice(t.fMain / "Jones");
             // An earlier case left "kelly" as the answer, so it has to be taken away for the
             // question to count as cancelled. The folder has been chosen by then; the cancel
             // comes at the second step.
             t.fQuestions.fBaseName.reset();
             DoPreviewImagesWithBaseName();
         },
         std::nullopt},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one handler and one window recorder, so both are emptied before each, or
        // the counts would run on from one case to the next.
        fHandler->ClearFileList();
        fWindows.fOpened.clear();
        c.enter(*this);
        if (c.opened) {
            // Comparing with a list of one also fails when the window is opened twice.
            EXPECT_EQ(fWindows.fOpened, std::vector<tOpened>{*c.opened});
            EXPECT_EQ(fHandler->GetNumberOfFiles(), c.opened->count);
        } else {
            EXPECT_TRUE(fWindows.fOpened.empty());
        }
    }
}

// Three different failures, each with its own message: an empty folder, a review window that does
// not exist, and one that could not be made.
TEST_F(ReviewEntriesTest, NoImagesOrNoReviewWindowIsSaidAndTheMainWindowComesBack) {
    THeadlessFileDialogs::shared().queueChoice(fMain / "Empty");
    EXPECT_FALSE(DoNewPreviewImages(false));
    EXPECT_TRUE(fWindows.fOpened.empty());
    EXPECT_NE(toldTheOperator().find("No images were found."), std::string::npos);

    // A missing window is reported through the "not available" alert, while a failed one, further
    // down, gives an error message. Both make the entry return false.
    fWindows.fResult = tReviewWindowResult::missing;
    THeadlessFileDialogs::shared().queueChoice(fMain / "Smith");
    EXPECT_FALSE(DoNewPreviewImages(false));
    EXPECT_EQ(notAvailable(), std::vector<std::string>{"The review window"});

    fWindows.fResult = tReviewWindowResult::failed;
    fHandler->ClearFileList();
    THeadlessFileDialogs::shared().queueChoice(fMain / "Smith");
    EXPECT_FALSE(DoNewPreviewImages(false));
    EXPECT_NE(toldTheOperator().find("Error in Trying to Create PreviewImageWindow!"), std::string::npos);
}

TEST_F(ReviewEntriesTest, CustomerFilesAreMadeForEachImageAndAStoppedRunTouchesNoneAfterTheStop) {
    struct tCase {
        const char* name;
        // The file after which the run is stopped, as the progress window shows it. A name that
        // matches no file lets the run go to its end.
        std::string stopAfter;
        std::vector<bool> made; // ADAMS, BAKER, CLARK
    };
    const std::vector<tCase> cases = {
        {"a whole run", "no such file", {true, true, true}},
        {"stopped after the first image", "ADAMS_0001.jpg", {true, false, false}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves files for all three customers. Without removing them the stopped
        // run would seem to have made BAKER's and CLARK's too.
        for (const char* customer : {"ADAMS", "BAKER", "CLARK"})
            std::filesystem::remove(fMain / "Class" / (std::string(customer) + ".info"));
        TStopAfterFile stopper(c.stopAfter);
        // SetSink hands back the sink that was there before. It has to be put back after the run,
        // because the stopper is local to this pass of the loop and the indicator would otherwise
        // keep a pointer to a destroyed object.
        MProgressSink* before = getTMyProgressIndicator()->SetSink(&stopper);
        THeadlessFileDialogs::shared().queueChoice(fMain / "Class");
        CreateCustomerInfoFiles();
        getTMyProgressIndicator()->SetSink(before);
        // Built in the order ADAMS, BAKER, CLARK to match the table. In the stopped case the stop
        // is asked for while ADAMS is shown, so ADAMS is finished and BAKER is not begun.
        std::vector<bool> made;
        for (const char* customer : {"ADAMS", "BAKER", "CLARK"})
            made.push_back(std::filesystem::exists(fMain / "Class" / (std::string(customer) + ".info")));
        EXPECT_EQ(made, c.made);
        // This holds for the stopped run as well as for the whole one.
        EXPECT_EQ(fHandler->GetNumberOfFiles(), 0) << "the batch empties the list";
        EXPECT_FALSE(getTMyProgressIndicator()->IsRunning());
    }
}

// The yearbook photo is the customer's last image in the folder chosen, the dialog opening at the
// main images folder without a sitting; a cancelled choice marks nothing.
TEST_F(ReviewEntriesTest, YearbookPhotosAreMarkedInTheChosenFolderOnly) {
    // The customers' records must exist first, since yearbookOf reads them with a call that does
    // not create them.
    THeadlessFileDialogs::shared().queueChoice(fMain / "Class");
    CreateCustomerInfoFiles();
    // Reads the record from disk each time, so the checks see what was really saved.
    const auto yearbookOf = [this](const char* customer) {
        tCustOrder record;
        EXPECT_EQ(readCustomerInfoDoNotCreate(specOf(fMain / "Class" / (std::string(customer) + ".info")), &record),
                  noErr);
        return std::string(record.yearbookPhotoFileName.text());
    };

    THeadlessFileDialogs::shared().queueCancel();
    // A cancelled choice gives -1, which sets it apart from a count of customers marked.
    EXPECT_EQ(MarkLastOneAsSpecial(), -1);
    EXPECT_EQ(yearbookOf("ADAMS"), "");

    // This gives ADAMS a second image, so that "last" and "only" are no longer the same for that
    // customer.
    image("Class/ADAMS_0002.jpg");
    THeadlessFileDialogs::shared().queueChoice(fMain / "Class");
    // The result counts customers and not images: Class now holds four images of three customers.
    EXPECT_EQ(MarkLastOneAsSpecial(), 3);
    EXPECT_EQ(yearbookOf("ADAMS"), "ADAMS_0002.jpg");
    EXPECT_EQ(yearbookOf("CLARK"), "CLARK_0001.jpg");
    const std::vector<tOpenFileRequest> asked = THeadlessFileDialogs::shared().openRequests();
    ASSERT_FALSE(asked.empty());
    // Both paths are made canonical, because the same folder may be reached through a symbolic
    // link and so be spelled in two ways. The last request is the one made by the marking above.
    EXPECT_EQ(std::filesystem::weakly_canonical(asked.back().startFolder), std::filesystem::weakly_canonical(fMain));
    EXPECT_EQ(asked.back().kind, FileDialogKind::folder);
}

TEST_F(ReviewEntriesTest, PrintingAllOrdersSaysItIsNotThereAndEmptiesTheList) {
    THeadlessFileDialogs::shared().queueChoice(fMain / "Class");
    PrintAllOrders();
    EXPECT_EQ(notAvailable(), std::vector<std::string>{"Printing all orders"});
    EXPECT_EQ(fHandler->GetNumberOfFiles(), 0);
    // The first run's alert is cleared, so that the check after the cancelled choice sees only
    // what that second run shows.
    THeadlessAlerts::shared().clearShown();
    THeadlessFileDialogs::shared().queueCancel();
    PrintAllOrders();
    EXPECT_TRUE(notAvailable().empty()) << "a cancelled choice does nothing";
}

// Held at file level because the question is installed as a plain function pointer, which cannot
// capture a local variable. Empty means that the operator cancels.
std::optional<tCustomerCanvasChoice> gCanvasChoice;

// Each image of a pass printed once, by itself; customer mode prints one pass per customer; the
// modes the run changes come back however it ends.
TEST_F(ReviewEntriesTest, TheCanvasForEveryCustomerPrintsEachImageOnceAndPutsTheModesBack) {
    fInstallations.Install(
        gAskCustomerCanvas, +[] { return gCanvasChoice; });
    // Known starting values for the two modes, different from the 4 seen during printing, so that
    // putting them back can be told apart from never having changed them.
    getMyPreviewPrefs()->previewMode = 1;
    getMyInputPrefs()->schoolPhotographyMode = 0;
    struct tCase {
        const char* name;
        bool customerMode;
        std::vector<std::string> printed;
    };
    const tCase cases[] = {
        {"one pass over the folder", false, {"ADAMS_0001.jpg", "BAKER_0001.jpg", "CLARK_0001.jpg"}},
        {"one customer at a time", true, {"ADAMS_0001.jpg", "BAKER_0001.jpg", "CLARK_0001.jpg"}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        gCanvasChoice = tCustomerCanvasChoice{c.customerMode, true, 0};
        // The run takes its folder from the handler's current file, so it is set again before each
        // run.
        fHandler->SetCurrentFile(specOf(fMain / "Class"));
        std::vector<std::string> printed;
        std::vector<long> listSizes;
        const bool done =
            printCanvasForCustomers(*fHandler, [&](const tNewCanvasSizesVersion14&, short, short position) {
                // The position given to the print function is an index into the handler's list as
                // it stands at that moment, so the name has to be looked up during the call and
                // not afterwards.
                printed.push_back(fHandler->GetImage(position)->GetFileName().toUtf8());
                listSizes.push_back(fHandler->GetNumberOfFiles());
                EXPECT_EQ(getMyPreviewPrefs()->previewMode, 4);
                return short(0);
            });
        ASSERT_TRUE(done);
        EXPECT_EQ(printed, c.printed);
        // The size of the list at each print tells the two ways apart, although the same images
        // come out. One pass over the folder gives 3, 3, 3; one customer at a time gives 1, 1, 1.
        EXPECT_EQ(listSizes, std::vector<long>(c.printed.size(), c.customerMode ? 1 : 3));
        EXPECT_TRUE(std::filesystem::exists(fMain / "Class" / "BAKER.info")) << "the customer files are made first";
        EXPECT_EQ(getMyPreviewPrefs()->previewMode, 1);
        EXPECT_EQ(getMyInputPrefs()->schoolPhotographyMode, 0);
    }

    // A print that fails by throwing still puts the modes back.
    fHandler->SetCurrentFile(specOf(fMain / "Class"));
    // The return type has to be written out: the body only throws, so it would be taken as void
    // and would not fit a print function that returns a short. The exception reaches the caller,
    // so the modes must be put back while it passes.
    EXPECT_ANY_THROW(printCanvasForCustomers(*fHandler, [](const tNewCanvasSizesVersion14&, short, short) -> short {
        throw std::runtime_error("printer gone");
    }));
    EXPECT_EQ(getMyPreviewPrefs()->previewMode, 1);
    EXPECT_EQ(getMyInputPrefs()->schoolPhotographyMode, 0);

    gCanvasChoice.reset();
    EXPECT_FALSE(printCanvasForCustomers(*fHandler, [](const tNewCanvasSizesVersion14&, short, short) {
        // Reaching this at all is the failure; the returned value only satisfies the signature.
        ADD_FAILURE() << "nothing is printed when the operator cancels";
        return short(0);
    }));
}

TEST_F(ReviewEntriesTest, TheKioskFolderNameIsOnlyAFolderOfTheMainImagesFolder) {
    // Names that would reach elsewhere are refused and asked again; then the customer gives up.
    fQuestions.fFolderNames = {"/", "..", "../Smith", "Smith/..", "Smith/Sub", ""};
    // Image 1 exists in Smith. If one of the refused names were accepted after all, the flow would
    // find that image and fConfirmed would not stay empty.
    fQuestions.fImageNumber = 1;
    FindImageAndEnterEmail();
    // All six queued answers were used, which shows that a refused name leads to another question
    // and does not end the flow.
    EXPECT_EQ(fQuestions.fFolderQuestions, 6);
    EXPECT_TRUE(fQuestions.fConfirmed.empty());
    EXPECT_NE(toldTheOperator().find("Please Select a Folder Inside the MAIN IMAGES FOLDER!"), std::string::npos);
}

TEST_F(ReviewEntriesTest, TheKioskKeepsTheCustomersAddressesWhereTheUploadFindsThem) {
    // Kept as a copy, because the second case changes the stored setting and it has to be put back
    // afterwards.
    const tFolderFSSpec upload = getMyInternetUploadPrefs()->uploadFolder;
    std::filesystem::path uploadFolder;
    // The setting names the folder by its parent and its own name, so the path is looked up as an
    // item within that parent.
    ASSERT_EQ(pathForItem(upload.volume, upload.parent, pascalToUtf8(upload.name.bytes), &uploadFolder), noErr);
    struct tCase {
        const char* name;
        bool uploadFolderSet;
        std::filesystem::path keptIn;
    };
    for (const tCase& c : std::vector<tCase>{{"in the internet upload folder", true, uploadFolder},
                                             {"beside the image without one", false, fMain / "Smith"}}) {
        SCOPED_TRACE(c.name);
        // The full setting is restored first, and only then is the volume cleared where the case
        // needs it. A volume of 0 counts as no upload folder being set, and the addresses are then
        // kept beside the image.
        getMyInternetUploadPrefs()->uploadFolder = upload;
        if (!c.uploadFolderSet)
            getMyInternetUploadPrefs()->uploadFolder.volume = 0;
        // Typed in small letters, and still the folder Smith is found.
        fQuestions.fFolderNames = {"smith"};
        // The customer gives only the number; 2 leads to SMITH_0002.jpg.
        fQuestions.fImageNumber = 2;
        fQuestions.fConfirmed.clear();
        fQuestions.fAddresses = std::vector<std::string>{"ann@example.org", "bob@example.org"};
        FindImageAndEnterEmail();
        EXPECT_EQ(fQuestions.fConfirmed, std::vector<std::string>{"SMITH_0002.jpg"});
        const auto kept = c.keptIn / "SMITH_0002.jpg e-mail.txt";
        ASSERT_TRUE(std::filesystem::exists(kept));
        std::ifstream in(kept);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The file has a fixed size however few addresses are given: two are entered here, and it
        // still holds 6 x 100 = 600 characters. The second address therefore begins at position
        // 100 and not right after the first.
        EXPECT_EQ(text.size(), 600u) << "six records of 100 characters";
        EXPECT_EQ(text.substr(0, 15), "ann@example.org");
        EXPECT_EQ(text.substr(100, 15), "bob@example.org");
        EXPECT_EQ(fHandler->GetNumberOfFiles(), 0) << "the flow ends with an empty list";
    }
    getMyInternetUploadPrefs()->uploadFolder = upload;

    // The folder exists but has no image 9, so the message repeats both entries to let the
    // customer see what was typed. Its lines are parted by carriage returns.
    fQuestions.fFolderNames = {"Smith"};
    fQuestions.fImageNumber = 9;
    FindImageAndEnterEmail();
    EXPECT_NE(toldTheOperator().find("Cannot Find Your Image:\rFolder ID: Smith\rImage ID: 9"), std::string::npos);
}

// A station that names its sitting folders itself finds the customer's image in that folder
// without asking for one.
TEST_F(ReviewEntriesTest, TheKioskUsesTheCustomFolderNameWhenSetTo) {
    // The whole group is copied, since several of its fields change below.
    const tStartSittingPrefStruct startSitting = *getMyStartSittingPrefs();
    getMyStartSittingPrefs()->folderNameUseText = 1;
    // With the date and the location off, the folder's name is made of the text alone, which gives
    // exactly "Smith".
    getMyStartSittingPrefs()->folderNameUseDate = 0;
    getMyStartSittingPrefs()->folderNameUseLocation = 0;
    getMyStartSittingPrefs()->folderNameText = Str31("Smith");
    getMyInternetUploadPrefs()->customFolderName = 1;
    // A name that leads nowhere is queued on purpose. It must stay unused, which the count of 0
    // questions below confirms.
    fQuestions.fFolderNames = {"Elsewhere"};
    fQuestions.fImageNumber = 2;
    // The customer gives no addresses, so the flow ends after the image has been confirmed; only
    // the finding of the image is tested here.
    fQuestions.fAddresses = std::nullopt;
    FindImageAndEnterEmail();
    getMyInternetUploadPrefs()->customFolderName = 0;
    *getMyStartSittingPrefs() = startSitting;
    EXPECT_EQ(fQuestions.fFolderQuestions, 0);
    EXPECT_EQ(fQuestions.fConfirmed, std::vector<std::string>{"SMITH_0002.jpg"});
}

// A review opened without images asks next for the image by its number, a barcode or school day
// for its new sitting; a review of chosen images asks nothing, unless a school sitting runs.
TEST_F(ReviewEntriesTest, AReviewWithoutImagesPostsWhatItAsksForNext) {
    using tPosted = TReviewWindows::tPosted;
    struct tCase {
        const char* name;
        std::function<void(ReviewEntriesTest&)> enter;
        std::vector<tPosted> posted;
    };
    const std::vector<tCase> cases = {
        {"without images: find an image by its number",
         [](ReviewEntriesTest&) { EXPECT_TRUE(EnterPreviewWindowWithoutImages()); },
         {{3333, 60}}},
        {"without images at a chosen folder: a new sitting",
         [](ReviewEntriesTest& t) {
             THeadlessFileDialogs::shared().queueChoice(t.fMain / "Smith");
             EXPECT_TRUE(EnterPreviewWindowWithoutImagesWithSettingDirectory());
         },
         {{1197, 60}}},
        {"chosen images: nothing",
         [](ReviewEntriesTest& t) {
             THeadlessFileDialogs::shared().queueChoice(t.fMain / "Smith");
             EXPECT_TRUE(DoNewPreviewImages(false));
         },
         {}},
        {"a window that failed: nothing",
         [](ReviewEntriesTest& t) {
             // The window is asked for and fails. Nothing may be posted then, because there would
             // be no review to receive the command.
             t.fWindows.fResult = tReviewWindowResult::failed;
             EXPECT_FALSE(EnterPreviewWindowWithoutImages());
         },
         {}},
        {"a school day's sitting: its first student",
         [](ReviewEntriesTest& t) {
             getMyInputPrefs()->schoolPhotographyMode = 1;
             // This case and the next both have a sitting running and differ only in the school
             // mode, which shows that the command needs both together.
             t.fHandler->SetStartSitting(true);
             EXPECT_TRUE(DoCreatePreviewImageWindow(0));
         },
         {{1197, 60}}},
        {"a sitting outside school photography: nothing",
         [](ReviewEntriesTest& t) {
             t.fHandler->SetStartSitting(true);
             EXPECT_TRUE(DoCreatePreviewImageWindow(0));
         },
         {}},
    };
    const SInt16 schoolMode = getMyInputPrefs()->schoolPhotographyMode;
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A case may change the mode, the sitting flag or the window's result, so all of them are
        // set back before each one. The cases then do not depend on their order.
        getMyInputPrefs()->schoolPhotographyMode = 0;
        fHandler->SetStartSitting(false);
        fHandler->ClearFileList();
        fWindows.fPosted.clear();
        fWindows.fResult = tReviewWindowResult::opened;
        c.enter(*this);
        // The delay is compared along with the command, so 3333 or 1197 posted with anything but
        // 60 fails as well.
        EXPECT_EQ(fWindows.fPosted, c.posted);
    }
    // The mode found before the loop is put back, since the last cases leave their own values
    // behind.
    getMyInputPrefs()->schoolPhotographyMode = schoolMode;
    fHandler->SetStartSitting(false);
}

} // namespace
