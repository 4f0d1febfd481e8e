#pragma once
// The image questions in their windows: the group photo number (view 1184, field 'stat'), a new
// file name (view 1007: 'curn' the name now, 'name' the new one; the window opens again where
// the operator last left it in this run), the custom rotation (view 1247: which images in
// 'sele', the turn in 'rota'), the two database fields to sort by (view 1820: 'fld1', 'fld2'),
// the end of a sitting with images (view 1023: the first image's path in 'fldr'; Keep 'main',
// Stay 'stop', Delete 'dele') and its two confirmations (views 1036 and 1037: 'volu', 'fold',
// 'totf'), the summary of a folder tree added (view 1214: 'num1' to 'num3'); the folders and
// files to add, and where to save, in the file dialogs. The program's wiring installs them.

#include "sittings/ImageHandlerQuestions.h"
#include "sittings/ImageObjectQuestions.h"

#include <filesystem>
#include <optional>

enum : short {
    kRenameViewID = 1007,
    kEndOfSittingViewID = 1023,
    kConfirmDeleteAllViewID = 1036,
    kConfirmDeleteAllAgainViewID = 1037,
    kGroupNumberViewID = 1184,
    kAddSummaryViewID = 1214,
    kCustomRotationViewID = 1247,
    kSortFieldsViewID = 1820,
};

// A chosen path as the sitting code takes it: a folder in the folder form, a file by its name;
// nothing when it is not there.
std::optional<FSSpec> specOfChosen(const std::filesystem::path& path);
// The folder dialog opening at `start` (folder form): the folder chosen, in the folder form.
std::optional<FSSpec> chooseFolderSpec(short prompt, const FSSpec& start);
// A file to be made at `path`: its folder must exist and its name have a Mac OS Roman form that
// names no other file; nothing otherwise.
std::optional<FSSpec> specOfFileToSave(const std::filesystem::path& path);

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
    bool AskSortFields(short* firstItem, short* secondItem) override;
    OSType AskCustomRotation(OSType* selection, OSType* rotation) override;
    // Keep ('main') for a window closed without a choice.
    OSType AskEndOfSitting(const Str255& firstImagePath) override;
    // 'ok  ' only when Delete was pressed; anything else keeps the images ('main').
    OSType ConfirmDeleteAll(short windowID, const Str255& volumeText, const Str255& folderText,
                            long imageCount) override;
    // The folder dialog: the folder chosen in the folder form, opening at `start` (folder form).
    std::optional<FSSpec> ChooseFolder(short prompt, const FSSpec& start) override;
    // The open dialog for a file or a folder.
    std::optional<std::vector<FSSpec>> ChooseFilesOrFolders(short prompt, const FSSpec& start) override;
    // The save dialog proposing the image's name; a name it cannot take is said on screen.
    std::optional<FSSpec> ChooseSaveFile(short prompt, const FSSpec& start, const Str255& proposedName) override;
    void ShowAddSummary(long inList, long added, long before) override;
};
