#pragma once
// The file-dialog question interface: "choose a file to open" and "choose where to save", each
// answering a path or nothing (cancelled), through an installable presenter. While none is
// installed the headless presenter answers from its script, and cancels when the script is
// empty. Nothing here reports anything: the caller decides what a cancel means.

#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"

#include <cstddef>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct tOpenFileRequest {
    std::string title;  // UTF-8
    std::string prompt; // UTF-8
    std::filesystem::path startFolder;
    std::vector<OSType> fileTypes; // empty: any file
};

struct tSaveFileRequest {
    std::string title;  // UTF-8
    std::string prompt; // UTF-8
    std::filesystem::path startFolder;
    std::string proposedName;      // UTF-8, without the extension
    std::string requiredExtension; // without the dot; empty: none
};

// The chosen path, or nothing when the operator cancelled.
using tFileDialogAnswer = std::optional<std::filesystem::path>;

class MFileDialogPresenter {
public:
    virtual ~MFileDialogPresenter() = default;
    virtual tFileDialogAnswer PresentOpenFile(const tOpenFileRequest& request) = 0;
    virtual tFileDialogAnswer PresentSaveFile(const tSaveFileRequest& request) = 0;
};

// The installed presenter (borrowed); without one the headless one answers.
extern vorn::Installed<MFileDialogPresenter*> gFileDialogPresenter;
MFileDialogPresenter& currentFileDialogPresenter();

tFileDialogAnswer chooseFileToOpen(const tOpenFileRequest& request);
// A chosen name without the required extension gets it, as a save panel would add it.
tFileDialogAnswer chooseWhereToSave(const tSaveFileRequest& request);

// Answers from a queue that tests fill; an empty queue answers cancelled. Every request is
// recorded, so that tests can check what was asked.
class THeadlessFileDialogs final : public MFileDialogPresenter {
public:
    static THeadlessFileDialogs& shared();

    tFileDialogAnswer PresentOpenFile(const tOpenFileRequest& request) override;
    tFileDialogAnswer PresentSaveFile(const tSaveFileRequest& request) override;

    void queueChoice(const std::filesystem::path& path);
    void queueCancel();
    size_t pendingAnswerCount() const;

    std::vector<tOpenFileRequest> openRequests() const;
    std::vector<tSaveFileRequest> saveRequests() const;
    // Clears the script and the record.
    void reset();

private:
    THeadlessFileDialogs() = default;
    tFileDialogAnswer takeAnswer();

    mutable std::mutex fMutex;
    std::deque<tFileDialogAnswer> fAnswers;
    std::vector<tOpenFileRequest> fOpenRequests;
    std::vector<tSaveFileRequest> fSaveRequests;
};
