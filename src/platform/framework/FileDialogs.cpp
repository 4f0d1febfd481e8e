#include "platform/framework/FileDialogs.h"

#include <atomic>

constinit vorn::Installed<MFileDialogPresenter*> gFileDialogPresenter;

MFileDialogPresenter& currentFileDialogPresenter() {
    if (MFileDialogPresenter* installed = gFileDialogPresenter.get())
        return *installed;
    return THeadlessFileDialogs::shared();
}

tFileDialogAnswer chooseFileToOpen(const tOpenFileRequest& request) {
    return currentFileDialogPresenter().PresentOpenFile(request);
}

tFileDialogAnswer chooseWhereToSave(const tSaveFileRequest& request) {
    tFileDialogAnswer answer = currentFileDialogPresenter().PresentSaveFile(request);
    if (answer && !request.requiredExtension.empty() && answer->extension() != "." + request.requiredExtension)
        *answer += "." + request.requiredExtension;
    return answer;
}

THeadlessFileDialogs& THeadlessFileDialogs::shared() {
    static THeadlessFileDialogs dialogs;
    return dialogs;
}

tFileDialogAnswer THeadlessFileDialogs::PresentOpenFile(const tOpenFileRequest& request) {
    const std::lock_guard lock(fMutex);
    fOpenRequests.push_back(request);
    return takeAnswer();
}

tFileDialogAnswer THeadlessFileDialogs::PresentSaveFile(const tSaveFileRequest& request) {
    const std::lock_guard lock(fMutex);
    fSaveRequests.push_back(request);
    return takeAnswer();
}

tFileDialogAnswer THeadlessFileDialogs::takeAnswer() {
    if (fAnswers.empty())
        return std::nullopt;
    tFileDialogAnswer answer = std::move(fAnswers.front());
    fAnswers.pop_front();
    return answer;
}

void THeadlessFileDialogs::queueChoice(const std::filesystem::path& path) {
    const std::lock_guard lock(fMutex);
    fAnswers.emplace_back(path);
}

void THeadlessFileDialogs::queueCancel() {
    const std::lock_guard lock(fMutex);
    fAnswers.emplace_back(std::nullopt);
}

size_t THeadlessFileDialogs::pendingAnswerCount() const {
    const std::lock_guard lock(fMutex);
    return fAnswers.size();
}

std::vector<tOpenFileRequest> THeadlessFileDialogs::openRequests() const {
    const std::lock_guard lock(fMutex);
    return fOpenRequests;
}

std::vector<tSaveFileRequest> THeadlessFileDialogs::saveRequests() const {
    const std::lock_guard lock(fMutex);
    return fSaveRequests;
}

void THeadlessFileDialogs::reset() {
    const std::lock_guard lock(fMutex);
    fAnswers.clear();
    fOpenRequests.clear();
    fSaveRequests.clear();
}
