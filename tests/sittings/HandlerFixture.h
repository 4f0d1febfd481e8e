/*
 * Gives tests an image file handler that works on real files but needs no operator. The fixture
 * saves the process-wide preferences and question objects, puts known ones in their place, and
 * only then creates the handler and hooks a recorder to its list. A test writes images, loads
 * their folder, sets the scripted answers and calls the handler, then looks at the list, the
 * recorded changes and the alerts. Teardown destroys the handler before it puts the saved state
 * back.
 */
#pragma once
// The image file handler on a temporary folder tree: a handler that accepts ".jpg", ".png",
// ".tif" and ".cr2" (a camera raw file) files and reads them at full size, a recorder of the list's change codes,
// scripted operator questions, and the settings the handler reads put back after each test.

#include "SittingFilesFixture.h"
#include "imaging/ImageFileReading.h"
#include "imaging/ImageFileWriting.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/framework/Dependencies.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/OutputFileSettings.h"
#include "preferences/printers/GeneralPrintingSettings.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/ImageHandlerQuestions.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/files/FileObject.h"
#include "utilities/operator/HeadlessAlerts.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <string>
#include <vector>

class TTestHandler : public TVORNFileHandler {
public:
    bool IsValidFile(CFileObject* file) override {
        std::string name(file->GetFileSpec().name.text());
        // The comparison below is made in lower case, so "A.JPG" is accepted too. The cast matters
        // because tolower is undefined for negative char values.
        for (char& c : name)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return name.ends_with(".jpg") || name.ends_with(".png") || name.ends_with(".tif") || name.ends_with(".cr2");
    }
    // Reads the current file from the disk at each call and notes the rotation in force before
    // applying it. Without a current image it returns null and notes nothing, so fRotationSeen has
    // one entry per attempted read.
    GWorldPtr GetFullSizeImage() override {
        const TImageFileObject* image = GetImage(GetCurrentFile());
        if (!image)
            return nullptr;
        fRotationSeen.push_back(GetRotation());
        return RotateImage(getGWorldFromFileSpec(image->GetFileSpec()));
    }
    // The file itself stands in for its thumbnail and its preview.
    GWorldPtr GetPreviewImage() override { return GetThumbnailImage(); }
    // Neither rotates the picture nor notes a rotation, so previews and thumbnails leave
    // fRotationSeen unchanged.
    GWorldPtr GetThumbnailImage() override {
        const TImageFileObject* image = GetImage(GetCurrentFile());
        return image ? getGWorldFromFileSpec(image->GetFileSpec()) : nullptr;
    }
    std::vector<float> fRotationSeen;
};

// Every change announced on a list: the code and whether an object came with it.
class TChangeRecorder : public MDependent_AC {
public:
    // Both vectors grow together, so the same index gives the code and the object of one change.
    // The object pointers are only kept, and may outlive what they point to.
    void DoUpdate(long change, MDependable_AC*, void* object) override {
        fCodes.push_back(change);
        fObjects.push_back(object);
    }
    std::vector<long> fCodes;
    std::vector<void*> fObjects;
};

// Answers both kinds of question from its fields, which a test sets before the call that asks.
// Untouched, it declines sorting, custom rotation, save options and the choosers, but gives the
// main answer at the end of a sitting and to a delete confirmation.
class TScriptedHandlerQuestions : public MImageHandlerQuestions, public MSaveOptionsQuestion {
public:
    bool AskSortFields(short* first, short* second) override {
        if (!fSortAnswer)
            return false;
        *first = fSortFirst;
        *second = fSortSecond;
        return true;
    }
    OSType AskCustomRotation(OSType* selection, OSType* rotation) override {
        // The selection comes in as a preset and goes out as the answer, so it is kept before
        // being overwritten. Both outputs are filled in even when the answer is cancel.
        fPresetSelection = *selection;
        *selection = fSelection;
        *rotation = fRotation;
        return fRotationAnswer;
    }
    OSType AskEndOfSitting(const Str255&) override { return fEndAnswer; }
    OSType ConfirmDeleteAll(short windowID, const Str255&, const Str255&, long) override {
        fConfirmWindows.push_back(windowID);
        return fConfirmAnswer;
    }
    // A file type of 0 stands for a cancelled question and leaves the outputs alone. The question
    // is counted either way.
    bool AskSaveOptions(short& type, Point&, bool& crop) override {
        ++fSaveOptionsAsked;
        if (fFileType == 0)
            return false;
        type = fFileType;
        crop = false;
        return true;
    }
    std::optional<FSSpec> ChooseFolder(short, const FSSpec&) override { return fFolder; }
    std::optional<std::vector<FSSpec>> ChooseFilesOrFolders(short, const FSSpec&) override { return fSelection2; }
    std::optional<FSSpec> ChooseSaveFile(short, const FSSpec&, const Str255&) override { return fSaveFile; }
    void ShowAddSummary(long inList, long added, long before) override { fSummary = {inList, added, before}; }

    bool fSortAnswer = false;
    short fSortFirst = 3;
    short fSortSecond = 2;
    OSType fPresetSelection = 0;
    OSType fSelection = 0;
    OSType fRotation = 0;
    OSType fRotationAnswer = kAnswerCancel;
    OSType fEndAnswer = kAnswerMain;
    OSType fConfirmAnswer = kAnswerMain;
    std::vector<short> fConfirmWindows;
    short fFileType = 0;
    int fSaveOptionsAsked = 0;
    std::optional<FSSpec> fFolder;
    // The files or folders picked in a chooser, unrelated to fSelection, which answers the
    // rotation question.
    std::optional<std::vector<FSSpec>> fSelection2;
    std::optional<FSSpec> fSaveFile;
    std::vector<long> fSummary;
};

class HandlerFixture : public FileCopyFixture {
protected:
    void SetUp() override {
        FileCopyFixture::SetUp();
        fSavedPrinting = *getMyPrintingPrefs();
        fSavedInput = *getMyInputPrefs();
        *getMyPrintingPrefs() = tPrintingPrefs{};
        *getMyInputPrefs() = tInputPrefs{};
        // Has to follow the reset of the input preferences, which would wipe it.
        getMyInputPrefs()->defaultRotation = 3;
        // Installing returns the object that was there before, kept for TearDown to put back.
        fSavedQuestions = gImageHandlerQuestions.install(&fQuestions);
        fSavedOutput = *getMyOutputPrefs();
        setMyOutputPrefToFactoryDefaults(getMyOutputPrefs());
        // Set after the factory defaults, which overwrite the whole structure.
        getMyOutputPrefs()->askBeforeSaving = 1;
        fSavedSaveOptions = gSaveOptionsQuestion.install(&fQuestions);
        fHandler = std::make_unique<TTestHandler>();
        fHandler->GetFileList()->AddDependent(&fChanges);
    }
    void TearDown() override {
        // The handler goes first, while the scripted questions and test settings are still in
        // place. Members are destroyed in reverse order, so without this the recorder would go
        // before the list it is registered with.
        fHandler.reset();
        gImageHandlerQuestions.install(fSavedQuestions);
        gSaveOptionsQuestion.install(fSavedSaveOptions);
        *getMyOutputPrefs() = fSavedOutput;
        *getMyPrintingPrefs() = fSavedPrinting;
        *getMyInputPrefs() = fSavedInput;
        FileCopyFixture::TearDown();
    }

    // A small PNG (or JPEG for a ".jpg" name) of the given size.
    std::filesystem::path makeImage(const std::filesystem::path& folder, const std::string& name, short width = 8,
                                    short height = 6) {
        // A Rect is given as top, left, bottom, right, so the height comes before the width.
        const Rect bounds{0, 0, height, width};
        vorn::tOwnedOffscreen world(myNewGWorld(&bounds));
        const FSSpec spec = itemSpec(folder, name);
        // Only a lower case ".jpg" gives a JPEG. Any other name gets PNG data, whatever its ending
        // says. A failed write is recorded, but the path is still returned.
        const bool jpeg = name.ends_with(".jpg");
        EXPECT_EQ(writeGWorldToImageFile(world.get(), &spec, jpeg ? kFileTypeJPEG : kFileTypePNG, 72), noErr);
        return folder / name;
    }

    void loadFolder(const std::filesystem::path& folder) {
        const FSSpec spec = folderSpec(folder);
        fHandler->PutFilesInList(spec.vRefNum, spec.parID, false);
    }

    std::vector<std::string> listedNames() const {
        std::vector<std::string> names;
        // List positions run from 1 to the number of files, not from 0.
        for (long i = 1; i <= fHandler->GetNumberOfFiles(); ++i)
            names.push_back(fHandler->GetImage(i)->GetFileName().toUtf8());
        return names;
    }

    short positionOf(const std::string& name) const { return fHandler->FindImageName(Str255(name)); }

    long countOf(long code) const { return std::count(fChanges.fCodes.begin(), fChanges.fCodes.end(), code); }

    std::vector<short> alertsShown() const {
        std::vector<short> ids;
        for (const tShownAlert& alert : THeadlessAlerts::shared().shown())
            ids.push_back(alert.alertID);
        return ids;
    }

    TScriptedHandlerQuestions fQuestions;
    MImageHandlerQuestions* fSavedQuestions = nullptr;
    MSaveOptionsQuestion* fSavedSaveOptions = nullptr;
    tOutputPrefStruct fSavedOutput;
    tPrintingPrefs fSavedPrinting;
    tInputPrefs fSavedInput;
    std::unique_ptr<TTestHandler> fHandler;
    TChangeRecorder fChanges;
};
