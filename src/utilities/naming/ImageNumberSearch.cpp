#include "utilities/naming/ImageNumberSearch.h"

#include "platform/files/Catalogue.h"
#include "platform/files/FileSpecs.h"
#include "platform/toolbox/Clock.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/files/FolderLookup.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <filesystem>
#include <functional>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

// How often the tree walk asks about a stop: one progress call per entry would redraw the
// progress window for every file of a large tree.
constexpr UInt32 kStopPollTicks = 6;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// An empty text, or one with anything but digits, carries no number: otherwise every name
// without digits would carry the number 0.
bool carriesNumber(std::string_view text, SInt32 number) {
    if (text.empty() || number < 0)
        return false;
    SInt64 value = 0;
    for (char c : text) {
        if (!isDigit(c))
            return false;
        value = value * 10 + (c - '0');
        if (value > number)
            return false;
    }
    return value == number;
}

// The run of digits that ends at `end`, at most `maxDigits` long.
std::string_view digitsBefore(std::string_view text, size_t end, size_t maxDigits) {
    size_t from = end;
    while (from > 0 && end - from < maxDigits && isDigit(text[from - 1]))
        --from;
    return text.substr(from, end - from);
}

// Offers every file of the folder (or its named subfolder) that carries the number to `found`,
// which answers whether to stop. False when the folder cannot be listed.
bool forEachMatchingFile(const FSSpec& folder, ConstStr255Param subfolderName, SInt32 number,
                         const std::function<bool(const FSSpec&)>& found) {
    SInt32 folderID = folder.parID;
    if (!pascalText(subfolderName).empty())
        folderID = findFolder(folder, subfolderName);
    UInt32 count = 0;
    if (getFolderItemCount(folder.vRefNum, folderID, &count) != noErr)
        return false;
    tCatalogEntry entry;
    for (UInt32 index = 1; index <= count; ++index) {
        if (getCatalogEntryAtIndex(folder.vRefNum, folderID, SInt32(index), &entry) != noErr || isFolderEntry(entry))
            continue;
        if (!matchImage(entry.longName, number))
            continue;
        FSSpec file;
        file.vRefNum = entry.vRefNum;
        file.parID = entry.parID;
        file.name = entry.name;
        if (found(file))
            break;
    }
    return true;
}

// Asks the progress indicator and the cancel key at the first entry and then every few ticks.
class CStopPoll {
public:
    bool stopRequested() {
        const UInt32 now = TickCount();
        if (fPolled && now - fLastPoll < kStopPollTicks)
            return false;
        fPolled = true;
        fLastPoll = now;
        const bool progressStop = gProgressIndicator && gProgressIndicator->Continue(1);
        return progressStop || checkForCmdDot(0);
    }

private:
    bool fPolled = false;
    UInt32 fLastPoll = 0;
};

struct tWalkFrame {
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    UInt32 count = 0;
    UInt32 index = 0;
    std::filesystem::path path;
};

bool isSymbolicLink(const std::filesystem::path& folder, const tCatalogEntry& entry) {
    std::filesystem::path item;
    if (pathForChild(folder, entry.longName.text(), &item) != noErr)
        return true; // it cannot be told apart from a link, so it is not entered
    struct stat st;
    return lstat(item.c_str(), &st) != 0 || S_ISLNK(st.st_mode);
}

} // namespace

constinit vorn::Installed<CurrentImageSinkSource> gCurrentImageSinkSource;

MFoundImageSink* getCurrentImageSink() {
    const CurrentImageSinkSource source = gCurrentImageSinkSource.get();
    return source ? source() : nullptr;
}

bool matchBexaImageFile(ConstStr255Param name, SInt32 number, short maxDigits, bool extensionRequired) {
    const std::string_view text = pascalText(name);
    size_t dot = text.rfind('.');
    if (dot == std::string_view::npos) {
        if (extensionRequired)
            return false;
        dot = text.size();
    }
    const size_t underscore = text.rfind('_');
    if (underscore != std::string_view::npos) {
        const std::string_view numberText =
            underscore < dot ? text.substr(underscore + 1, dot - underscore - 1) : std::string_view();
        return carriesNumber(numberText, number);
    }
    return carriesNumber(digitsBefore(text, dot, maxDigits > 0 ? size_t(maxDigits) : 0), number);
}

bool matchImage(ConstStr255Param name, SInt32 number) {
    if (matchBexaImageFile(name, number, 5, true))
        return true;
    const std::string_view text = pascalText(name);
    const size_t dot = text.rfind('.');
    // With a "_" the second rule reads the same text as the first.
    if (dot == std::string_view::npos || text.rfind('_') != std::string_view::npos)
        return false;
    return carriesNumber(digitsBefore(text, dot, text.size()), number);
}

bool findImage(const FSSpec& folder, ConstStr255Param subfolderName, SInt32 number, MFoundImageSink* handler) {
    if (!handler)
        return false;
    return forEachMatchingFile(folder, subfolderName, number, [handler](const FSSpec& file) {
        handler->AddFileToList(file);
        return false;
    });
}

bool findImage(const FSSpec& folder, ConstStr255Param subfolderName, SInt32 number) {
    MFoundImageSink* handler = getCurrentImageSink();
    if (!handler)
        return false;
    bool holdsFiles = false;
    forEachMatchingFile(folder, subfolderName, number, [&](const FSSpec& file) {
        handler->AddFileToList(file);
        holdsFiles = handler->GetNumberOfFiles() > 0;
        return holdsFiles;
    });
    return holdsFiles;
}

short findFileInAllFolders(const FSSpec& folder, SInt32 number, MFoundImageSink* handler, short maxCount) {
    CStopPoll poll;
    return findFileInAllFolders(folder, number, handler, maxCount, [&poll] { return poll.stopRequested(); });
}

short findFileInAllFolders(const FSSpec& folder, SInt32 number, MFoundImageSink* handler, short maxCount,
                           const std::function<bool()>& stopRequested) {
    if (!handler)
        return 0;
    tCatalogEntry entry;
    if (getCatalogEntry(folder.vRefNum, folder.parID, nullptr, &entry) != noErr || !isFolderEntry(entry))
        return 0;
    std::set<std::pair<SInt16, SInt32>> entered{{entry.vRefNum, entry.dirID}};
    std::vector<tWalkFrame> stack;
    tWalkFrame root{entry.vRefNum, entry.dirID, entry.valence, 0, {}};
    if (pathForFolder(root.vRefNum, root.dirID, &root.path) != noErr)
        return 0;
    stack.push_back(std::move(root));

    // Set when the current entry of the top frame has been handled and the stop and count
    // tests are due; a subfolder's walk ends with its parent's tests for that entry.
    bool entryDone = false;
    while (!stack.empty()) {
        if (entryDone) {
            entryDone = false;
            if (stopRequested && stopRequested())
                return kSearchStopped;
            if (handler->GetNumberOfFiles() >= maxCount)
                return 0;
            continue;
        }
        tWalkFrame& frame = stack.back();
        if (frame.index >= frame.count) {
            stack.pop_back();
            entryDone = !stack.empty();
            continue;
        }
        ++frame.index;
        if (getCatalogEntryAtIndex(frame.vRefNum, frame.dirID, SInt32(frame.index), &entry) != noErr)
            continue;
        entryDone = true;
        if (isFolderEntry(entry)) {
            if (isSymbolicLink(frame.path, entry) || !entered.insert({entry.vRefNum, entry.dirID}).second)
                continue;
            tWalkFrame child{entry.vRefNum, entry.dirID, entry.valence, 0, {}};
            if (pathForFolder(child.vRefNum, child.dirID, &child.path) != noErr)
                continue;
            stack.push_back(std::move(child));
            entryDone = false;
        } else if (!isInvisibleEntry(entry) && matchImage(entry.longName, number)) {
            FSSpec file;
            file.vRefNum = entry.vRefNum;
            file.parID = entry.parID;
            file.name = entry.name;
            handler->AddToList(file);
        }
    }
    return 0;
}
