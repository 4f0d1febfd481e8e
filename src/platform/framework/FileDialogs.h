#pragma once
// The file-dialog question interface: "choose a file (or folder, or application) to open",
// "choose where to save" and "save the changes?", each answering through an installable
// presenter. While none is installed the headless presenter answers from its script, and
// cancels when the script is empty. Nothing here reports anything: the caller decides what a
// cancel means.
//
// Nothing here deletes or overwrites a file: a chosen file that exists is only named. Callers
// write beside it under a temporary name and rename over it when the new file is complete, so a
// failure leaves the old file whole.

#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"

#include <cstddef>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// What an open dialog lets the operator choose.
enum class FileDialogKind { file, folder, fileOrFolder, application };

inline constexpr OSType kAnyFileType = 0x616C6C20;  // 'all ': no filter
inline constexpr OSType kTextFileType = 0x54455854; // 'TEXT'

enum class EndingCase { asWritten, any };

struct tOpenFileRequest {
    std::string title;                 // UTF-8
    std::string prompt;                // UTF-8
    std::filesystem::path startFolder; // empty: the default folder (setDefaultFolder)
    std::vector<OSType> fileTypes;     // empty or 'all ': any file
    FileDialogKind kind = FileDialogKind::file;
    // Files shown besides those of the types: names ending so (".txt"). With neither types nor
    // endings every file is shown.
    std::vector<std::string> nameEndings;
    // Whether an ending matches in any case ("Star.Png" for ".png"), as pictures other programs
    // name are; otherwise only as written.
    EndingCase endingCase = EndingCase::asWritten;
    // Several files may be chosen at once (chooseFilesToOpen).
    bool several = false;
    // A button of the caller's own beside Open and Cancel (UTF-8 caption, '&' before its mnemonic),
    // which closes the dialog with nothing chosen; empty: none. Asked through chooseFileOrButton.
    std::string ownButton;
};

// A type of the save dialog's type popup; its extension without the dot.
struct tSaveAsType {
    std::string name; // UTF-8
    std::string extension;
};

struct tSaveFileRequest {
    std::string title;                 // UTF-8
    std::string prompt;                // UTF-8
    std::filesystem::path startFolder; // empty: the default folder (setDefaultFolder)
    std::string proposedName;          // UTF-8, without the extension
    std::string requiredExtension;     // without the dot; empty: none
    // The type popup of a save-as dialog, items from 1; empty: no popup. Item 1 proposes the
    // required extension, or the default one (setDefaultExtension) when none is required.
    std::vector<tSaveAsType> types;
    short initialType = 1;
};

struct tSaveChangesRequest {
    std::string documentName; // UTF-8
};

// The chosen path, or nothing when the operator cancelled.
using tFileDialogAnswer = std::optional<std::filesystem::path>;

// The chosen path and, for a dialog with a type popup, the item chosen in it (else 0).
struct tSaveFileAnswer {
    tFileDialogAnswer file;
    short typeItem = 0;
};

// What an open dialog with a button of the caller's own answered: the file chosen, or that the
// button was pressed; neither when the operator cancelled.
struct tOpenFileOutcome {
    tFileDialogAnswer file;
    bool ownButtonPressed = false;
};

// The answers to "save the changes?"; cancel too when the question cannot be shown.
enum : short { kSaveChanges = 1, kCancelClosing = 2, kDiscardChanges = 3 };

class MFileDialogPresenter {
public:
    virtual ~MFileDialogPresenter() = default;
    virtual tFileDialogAnswer PresentOpenFile(const tOpenFileRequest& request) = 0;
    // The files chosen where the request lets several be (none: cancelled); a presenter that
    // offers one at a time answers with the one.
    virtual std::vector<std::filesystem::path> PresentOpenFiles(const tOpenFileRequest& request) {
        const tFileDialogAnswer one = PresentOpenFile(request);
        return one ? std::vector<std::filesystem::path>{*one} : std::vector<std::filesystem::path>{};
    }
    // The dialog with the request's own button; a presenter that cannot show one offers the file alone.
    virtual tOpenFileOutcome PresentOpenFileOrButton(const tOpenFileRequest& request) {
        return {PresentOpenFile(request), false};
    }
    virtual tSaveFileAnswer PresentSaveFile(const tSaveFileRequest& request) = 0;
    virtual short PresentSaveChanges(const tSaveChangesRequest& request) = 0;
};

// The installed presenter (borrowed); without one the headless one answers.
extern vorn::Installed<MFileDialogPresenter*> gFileDialogPresenter;
MFileDialogPresenter& currentFileDialogPresenter();

// The file type of an item, for the dialogs' filters; installed by the program (the type kept
// beside the file), without one every file's type is 0.
using FileTypeReader = OSType (*)(const std::filesystem::path& item);
extern vorn::Installed<FileTypeReader> gFileTypeReader;
OSType fileTypeOf(const std::filesystem::path& item);

// Entry `index` of the prompts' string list (4112), UTF-8; empty when there is none.
std::string fileDialogPrompt(short index);

// The folder a dialog opens at when its request names none, and the extension item 1 of a
// save-as type popup proposes when the request requires none (without the dot).
void setDefaultFolder(const std::filesystem::path& folder);
std::filesystem::path defaultFolder();
void setDefaultExtension(std::string_view extension);
std::string defaultExtension();

tFileDialogAnswer chooseFileToOpen(const tOpenFileRequest& request);
// The same dialog with the request's own button (ownButton), which answers instead of a file.
tOpenFileOutcome chooseFileOrButton(const tOpenFileRequest& request);
// The same dialog letting several files be chosen; none when cancelled.
std::vector<std::filesystem::path> chooseFilesToOpen(tOpenFileRequest request);
tFileDialogAnswer chooseFolder(short promptIndex, const std::filesystem::path& startFolder = {});
tFileDialogAnswer chooseApplication(short promptIndex);
// A text file to import: folders, files of type 'TEXT' and names ending ".txt" or ".TXT".
tOpenFileRequest importFileRequest(std::string message, const std::filesystem::path& startFolder = {});
// A chosen name without the required extension (or the chosen type's) gets it, as a save panel
// would add it.
tFileDialogAnswer chooseWhereToSave(const tSaveFileRequest& request);
tSaveFileAnswer chooseWhereToSaveAs(const tSaveFileRequest& request);
short askToSaveChanges(const std::string& documentName);

// The dialogs' pure parts, shared by every presenter.
// Whether an open dialog shows the item (a folder is always shown, to be opened or chosen).
bool fileDialogShows(const tOpenFileRequest& request, const std::filesystem::path& item, bool isFolder,
                     OSType fileType);
// The extension item `item` of the request's type popup proposes (without the dot).
std::string saveAsTypeExtension(const tSaveFileRequest& request, short item);
// A name with its extension replaced, and the length of its base in characters (what the
// dialog selects, from the start).
struct tProposedName {
    std::string name; // UTF-8
    size_t baseLength = 0;
};
tProposedName swapExtension(std::string_view name, std::string_view extension);
// What a save dialog proposes first: the proposed name ("Untitled" when none) with the initial
// type's extension.
tProposedName initialSaveName(const tSaveFileRequest& request);

// An existing file (links followed), not a folder.
bool IsFile(const std::filesystem::path& item);
// The first visible file of the folder in the catalogue's order (names by their bytes),
// folders and names beginning with '.' skipped; nothing when there is none or the folder cannot
// be read.
std::optional<std::filesystem::path> firstFileOfFolder(const std::filesystem::path& folder);

// Answers from a queue that tests fill; an empty queue answers cancelled (and 2, cancel, to
// "save the changes?"). Every request is recorded, so that tests can check what was asked.
// A press of a dialog's own button answers cancelled where the request has none.
class THeadlessFileDialogs final : public MFileDialogPresenter {
public:
    static THeadlessFileDialogs& shared();

    tFileDialogAnswer PresentOpenFile(const tOpenFileRequest& request) override;
    tOpenFileOutcome PresentOpenFileOrButton(const tOpenFileRequest& request) override;
    tSaveFileAnswer PresentSaveFile(const tSaveFileRequest& request) override;
    short PresentSaveChanges(const tSaveChangesRequest& request) override;

    // The next open or save answer; a save-as dialog's type item with it (0: the initial one).
    void queueChoice(const std::filesystem::path& path, short typeItem = 0);
    void queueCancel();
    // The next open dialog answered by its own button.
    void queueOwnButton();
    void queueSaveChangesAnswer(short answer);
    size_t pendingAnswerCount() const;

    std::vector<tOpenFileRequest> openRequests() const;
    std::vector<tSaveFileRequest> saveRequests() const;
    std::vector<tSaveChangesRequest> saveChangesRequests() const;
    // Clears the script and the record.
    void reset();

private:
    struct tScriptedAnswer {
        tSaveFileAnswer answer;
        bool ownButton = false;
    };

    THeadlessFileDialogs() = default;
    tScriptedAnswer takeAnswer();

    mutable std::mutex fMutex;
    std::deque<tScriptedAnswer> fAnswers;
    std::deque<short> fSaveChangesAnswers;
    std::vector<tOpenFileRequest> fOpenRequests;
    std::vector<tSaveFileRequest> fSaveRequests;
    std::vector<tSaveChangesRequest> fSaveChangesRequests;
};
