/*
 * Puts the file questions to the installed presenter, or to the scripted headless one, and tidies
 * both sides of the exchange. On the way in, a request without a start folder gets the default
 * one. On the way out, a save path gets its extension, and type items and save-changes answers are
 * brought into range. The filter and naming rules are plain functions of their arguments, apart
 * from the default extension, so that presenters can share them. The defaults and the headless
 * script each have their own mutex, and their readers hand out copies.
 */
#include "platform/framework/FileDialogs.h"

#include "platform/resources/AppResources.h"
#include "platform/toolbox/Joined.h"

#include <algorithm>
#include <cctype>
#include <system_error>

constinit vorn::Installed<MFileDialogPresenter*> gFileDialogPresenter;
constinit vorn::Installed<FileTypeReader> gFileTypeReader;

namespace {

inline constexpr short kPromptListID = 4112;
inline constexpr OSType kApplicationFileType = 0x4150504C; // 'APPL'

// One mutex guards both values. Each accessor locks it for a single read or write and answers a
// copy, so no reference to the guarded data gets out.
struct tDialogDefaults {
    std::mutex mutex;
    std::filesystem::path folder;
    std::string extension;
};

tDialogDefaults& dialogDefaults() {
    static tDialogDefaults defaults;
    return defaults;
}

// Works on a copy, so the caller's request keeps its empty folder while the presenter sees the
// folder filled in.
template <class Request> Request withDefaultFolder(Request request) {
    if (request.startFolder.empty())
        request.startFolder = defaultFolder();
    return request;
}

bool sameLetter(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// A text shorter than the ending is turned away first, because the subtraction below would wrap
// around.
bool endsWith(std::string_view text, std::string_view end, EndingCase letters = EndingCase::asWritten) {
    if (text.size() < end.size())
        return false;
    const std::string_view tail = text.substr(text.size() - end.size());
    return letters == EndingCase::any ? std::ranges::equal(tail, end, sameLetter) : tail == end;
}

// The chosen path with the extension, unless it has it already in any letter case ("Party.JPG"
// stays as typed where "jpg" is asked for).
tFileDialogAnswer withExtension(tFileDialogAnswer answer, const std::string& extension) {
    const std::string had = answer ? answer->extension().string() : std::string(), wanted = "." + extension;
    // Equal length plus a matching end means the whole extension is equal apart from case. For
    // "jpg", "Party" becomes "Party.jpg", and "Party.png" becomes "Party.png.jpg" because a
    // different extension is kept. A cancelled answer passes through untouched.
    if (answer && !extension.empty() && !(had.size() == wanted.size() && endsWith(had, wanted, EndingCase::any)))
        *answer += "." + extension;
    return answer;
}

size_t characterCount(std::string_view utf8) {
    // Counts the bytes that start a UTF-8 character by leaving out continuation bytes (binary
    // 10xxxxxx). "é" is the two bytes C3 A9 and counts as one.
    return size_t(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

} // namespace

MFileDialogPresenter& currentFileDialogPresenter() {
    if (MFileDialogPresenter* installed = gFileDialogPresenter.get())
        return *installed;
    return THeadlessFileDialogs::shared();
}

OSType fileTypeOf(const std::filesystem::path& item) {
    const FileTypeReader reader = gFileTypeReader.get();
    return reader ? reader(item) : 0;
}

std::string fileDialogPrompt(short index) {
    Str255 prompt;
    GetIndString(prompt, kPromptListID, index);
    return prompt.toUtf8();
}

void setDefaultFolder(const std::filesystem::path& folder) {
    const std::lock_guard lock(dialogDefaults().mutex);
    dialogDefaults().folder = folder;
}

std::filesystem::path defaultFolder() {
    const std::lock_guard lock(dialogDefaults().mutex);
    return dialogDefaults().folder;
}

void setDefaultExtension(std::string_view extension) {
    // Stored without its dot, since the code that joins name and extension adds one.
    if (!extension.empty() && extension.front() == '.')
        extension.remove_prefix(1);
    const std::lock_guard lock(dialogDefaults().mutex);
    dialogDefaults().extension = std::string(extension);
}

std::string defaultExtension() {
    const std::lock_guard lock(dialogDefaults().mutex);
    return dialogDefaults().extension;
}

tFileDialogAnswer chooseFileToOpen(const tOpenFileRequest& request) {
    return currentFileDialogPresenter().PresentOpenFile(withDefaultFolder(request));
}

tOpenFileOutcome chooseFileOrButton(const tOpenFileRequest& request) {
    return currentFileDialogPresenter().PresentOpenFileOrButton(withDefaultFolder(request));
}

std::vector<std::filesystem::path> chooseFilesToOpen(tOpenFileRequest request) {
    request.several = true;
    // The headless presenter keeps the base version of this call, so it answers with one file at
    // most.
    return currentFileDialogPresenter().PresentOpenFiles(withDefaultFolder(request));
}

tFileDialogAnswer chooseFolder(short promptIndex, const std::filesystem::path& startFolder) {
    tOpenFileRequest request;
    request.prompt = fileDialogPrompt(promptIndex);
    request.startFolder = startFolder;
    request.kind = FileDialogKind::folder;
    return chooseFileToOpen(request);
}

tFileDialogAnswer chooseApplication(short promptIndex) {
    tOpenFileRequest request;
    request.prompt = fileDialogPrompt(promptIndex);
    request.kind = FileDialogKind::application;
    request.fileTypes = {kApplicationFileType};
    return chooseFileToOpen(request);
}

tOpenFileRequest importFileRequest(std::string message, const std::filesystem::path& startFolder) {
    tOpenFileRequest request;
    request.prompt = std::move(message);
    request.startFolder = startFolder;
    request.fileTypes = {kTextFileType};
    // With the default EndingCase::asWritten only these two spellings match: "notes.Txt" is shown
    // only if its file type is 'TEXT'.
    request.nameEndings = {".txt", ".TXT"};
    return request;
}

tFileDialogAnswer chooseWhereToSave(const tSaveFileRequest& request) { return chooseWhereToSaveAs(request).file; }

tSaveFileAnswer chooseWhereToSaveAs(const tSaveFileRequest& request) {
    tSaveFileAnswer answer = currentFileDialogPresenter().PresentSaveFile(withDefaultFolder(request));
    if (!answer.file)
        return {};
    // Without a type popup the item is forced to 0, whatever the presenter filled in, and the
    // required extension applies.
    if (request.types.empty()) {
        answer.typeItem = 0;
        answer.file = withExtension(std::move(answer.file), request.requiredExtension);
        return answer;
    }
    // An item outside the popup, such as the 0 of a scripted choice, falls back to the initial
    // type. With three types and an initialType of 5, the clamp gives 3.
    if (answer.typeItem < 1 || answer.typeItem > short(request.types.size()))
        answer.typeItem = std::clamp<short>(request.initialType, 1, short(request.types.size()));
    answer.file = withExtension(std::move(answer.file), saveAsTypeExtension(request, answer.typeItem));
    return answer;
}

short askToSaveChanges(const std::string& documentName) {
    const short answer = currentFileDialogPresenter().PresentSaveChanges({documentName});
    // Any answer other than save or discard counts as cancel, so an unexpected value never leads
    // to closing without saving.
    return answer == kSaveChanges || answer == kDiscardChanges ? answer : short(kCancelClosing);
}

bool fileDialogShows(const tOpenFileRequest& request, const std::filesystem::path& item, bool isFolder,
                     OSType fileType) {
    // The order of these tests matters: folders pass for every kind of request, and a folder
    // request then refuses everything else before the type filters are looked at.
    if (isFolder)
        return true;
    if (request.kind == FileDialogKind::folder)
        return false;
    const bool anyType = std::ranges::find(request.fileTypes, kAnyFileType) != request.fileTypes.end();
    if (anyType || (request.fileTypes.empty() && request.nameEndings.empty()))
        return true;
    // Type 0 means unknown and never matches, even if the list holds a 0. Such a file can still be
    // shown by its name ending.
    if (fileType != 0 && std::ranges::find(request.fileTypes, fileType) != request.fileTypes.end())
        return true;
    const std::string name = item.filename().string();
    return std::ranges::any_of(request.nameEndings,
                               [&](const std::string& ending) { return endsWith(name, ending, request.endingCase); });
}

std::string saveAsTypeExtension(const tSaveFileRequest& request, short item) {
    // Items count from 1, so item 2 reads types[1]. Item 1 and items out of range take the
    // required or default extension; the extension stored in types[0] is not used.
    if (item > 1 && item <= short(request.types.size()))
        return request.types[size_t(item - 1)].extension;
    return request.requiredExtension.empty() ? defaultExtension() : request.requiredExtension;
}

tProposedName swapExtension(std::string_view name, std::string_view extension) {
    std::string base(name);
    const size_t dot = base.rfind('.');
    // A dot in first place belongs to the name, so ".profile" stays whole. "a.b.txt" with "png"
    // loses only its last part and becomes "a.b.png" with a base length of 3.
    if (dot != std::string::npos && dot > 0)
        base.erase(dot);
    if (!extension.empty() && extension.front() == '.')
        extension.remove_prefix(1);
    tProposedName proposed{base, characterCount(base)};
    if (!extension.empty())
        proposed.name += joined(".", extension);
    return proposed;
}

tProposedName initialSaveName(const tSaveFileRequest& request) {
    const std::string name = request.proposedName.empty() ? "Untitled" : request.proposedName;
    const std::string extension =
        request.types.empty() ? request.requiredExtension : saveAsTypeExtension(request, request.initialType);
    // The proposed name has no extension of its own: a dot in it stays.
    return swapExtension(name + ".", extension);
}

bool IsFile(const std::filesystem::path& item) {
    std::error_code error;
    // The error_code overload answers false for a missing or unreadable item instead of throwing.
    return std::filesystem::is_regular_file(item, error);
}

std::optional<std::filesystem::path> firstFileOfFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        return std::nullopt;
    std::optional<std::filesystem::path> first;
    for (const std::filesystem::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.front() == '.' || !entry.is_regular_file(error))
            continue;
        // Directory entries come in no particular order, so all of them are compared. Comparing by
        // bytes puts "Zoo" before "apple".
        if (!first || name < first->filename().string())
            first = entry.path();
    }
    return first;
}

THeadlessFileDialogs& THeadlessFileDialogs::shared() {
    static THeadlessFileDialogs dialogs;
    return dialogs;
}

tFileDialogAnswer THeadlessFileDialogs::PresentOpenFile(const tOpenFileRequest& request) {
    // Takes no lock here, because the call below locks fMutex and a std::mutex must not be locked
    // twice by one thread.
    return PresentOpenFileOrButton(request).file;
}

tOpenFileOutcome THeadlessFileDialogs::PresentOpenFileOrButton(const tOpenFileRequest& request) {
    const std::lock_guard lock(fMutex);
    fOpenRequests.push_back(request);
    const tScriptedAnswer scripted = takeAnswer();
    // The scripted press is used up even if the request has no button of its own; the outcome then
    // reads as cancelled.
    if (scripted.ownButton)
        return {std::nullopt, !request.ownButton.empty()};
    return {scripted.answer.file, false};
}

tSaveFileAnswer THeadlessFileDialogs::PresentSaveFile(const tSaveFileRequest& request) {
    const std::lock_guard lock(fMutex);
    fSaveRequests.push_back(request);
    // Open and save dialogs draw from the same queue, so a test must script them in the order they
    // will be asked. A queued button press carries no file and reads as cancelled here.
    return takeAnswer().answer;
}

short THeadlessFileDialogs::PresentSaveChanges(const tSaveChangesRequest& request) {
    const std::lock_guard lock(fMutex);
    fSaveChangesRequests.push_back(request);
    if (fSaveChangesAnswers.empty())
        return kCancelClosing;
    const short answer = fSaveChangesAnswers.front();
    fSaveChangesAnswers.pop_front();
    return answer;
}

// Called with fMutex already held. An empty queue gives an answer without a file, which means
// cancelled.
THeadlessFileDialogs::tScriptedAnswer THeadlessFileDialogs::takeAnswer() {
    if (fAnswers.empty())
        return {};
    tScriptedAnswer answer = std::move(fAnswers.front());
    fAnswers.pop_front();
    return answer;
}

void THeadlessFileDialogs::queueChoice(const std::filesystem::path& path, short typeItem) {
    const std::lock_guard lock(fMutex);
    fAnswers.push_back({{path, typeItem}});
}

void THeadlessFileDialogs::queueCancel() {
    const std::lock_guard lock(fMutex);
    fAnswers.push_back({});
}

void THeadlessFileDialogs::queueOwnButton() {
    const std::lock_guard lock(fMutex);
    fAnswers.push_back({{}, true});
}

void THeadlessFileDialogs::queueSaveChangesAnswer(short answer) {
    const std::lock_guard lock(fMutex);
    fSaveChangesAnswers.push_back(answer);
}

size_t THeadlessFileDialogs::pendingAnswerCount() const {
    const std::lock_guard lock(fMutex);
    return fAnswers.size() + fSaveChangesAnswers.size();
}

std::vector<tOpenFileRequest> THeadlessFileDialogs::openRequests() const {
    const std::lock_guard lock(fMutex);
    return fOpenRequests;
}

std::vector<tSaveFileRequest> THeadlessFileDialogs::saveRequests() const {
    const std::lock_guard lock(fMutex);
    return fSaveRequests;
}

std::vector<tSaveChangesRequest> THeadlessFileDialogs::saveChangesRequests() const {
    const std::lock_guard lock(fMutex);
    return fSaveChangesRequests;
}

// The presenter is shared by the whole process, so answers left over from one test would otherwise
// be given to the next.
void THeadlessFileDialogs::reset() {
    const std::lock_guard lock(fMutex);
    fAnswers.clear();
    fSaveChangesAnswers.clear();
    fOpenRequests.clear();
    fSaveRequests.clear();
    fSaveChangesRequests.clear();
}
