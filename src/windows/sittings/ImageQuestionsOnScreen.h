#pragma once
// The image questions in their windows: the group photo number (view 1184, field 'stat'), a new
// file name (view 1007: 'curn' the name now, 'name' the new one; the window opens again where
// the operator last left it in this run) and the custom rotation (view 1247: which images in
// 'sele', the turn in 'rota'); the folders and files to add or save into, in the file dialogs.
// The program's wiring installs them; the other questions of the image handler stay with
// whatever answered them before.

#include "sittings/ImageHandlerQuestions.h"
#include "sittings/ImageObjectQuestions.h"

#include <filesystem>
#include <optional>

enum : short {
    kRenameViewID = 1007,
    kGroupNumberViewID = 1184,
    kCustomRotationViewID = 1247,
};

// A chosen path as the sitting code takes it: a folder in the folder form, a file by its name;
// nothing when it is not there.
std::optional<FSSpec> specOfChosen(const std::filesystem::path& path);
// The folder dialog opening at `start` (folder form): the folder chosen, in the folder form.
std::optional<FSSpec> chooseFolderSpec(short prompt, const FSSpec& start);

class TImageObjectQuestionsOnScreen : public MImageObjectQuestions {
public:
    bool AskGroupNumber(long* number) override;
    bool AskNewFileName(const Str255& currentName, Str255* newName) override;

private:
    struct tFrame {
        int left, top, width, height;
    };
    std::optional<tFrame> fRenameFrame;
};

class TImageHandlerQuestionsOnScreen : public MImageHandlerQuestions {
public:
    explicit TImageHandlerQuestionsOnScreen(MImageHandlerQuestions& others) : fOthers(others) {}

    OSType AskCustomRotation(OSType* selection, OSType* rotation) override;

    bool AskSortFields(short* firstItem, short* secondItem) override {
        return fOthers.AskSortFields(firstItem, secondItem);
    }
    OSType AskEndOfSitting(const Str255& firstImagePath) override { return fOthers.AskEndOfSitting(firstImagePath); }
    OSType ConfirmDeleteAll(short windowID, const Str255& volumeText, const Str255& folderText,
                            long imageCount) override {
        return fOthers.ConfirmDeleteAll(windowID, volumeText, folderText, imageCount);
    }
    // The folder dialog: the folder chosen in the folder form, opening at `start` (folder form).
    std::optional<FSSpec> ChooseFolder(short prompt, const FSSpec& start) override;
    // The open dialog for a file or a folder.
    std::optional<std::vector<FSSpec>> ChooseFilesOrFolders(short prompt, const FSSpec& start) override;
    std::optional<FSSpec> ChooseSaveFile(short prompt, const FSSpec& start, const Str255& proposedName) override {
        return fOthers.ChooseSaveFile(prompt, start, proposedName);
    }
    void ShowAddSummary(long inList, long added, long before) override {
        fOthers.ShowAddSummary(inList, added, before);
    }

private:
    MImageHandlerQuestions& fOthers;
};
