/*
 * Finds images by number, stores thumbnails of the hits and hands the chosen ones to the input
 * handler's list. searchSelectionImages runs findSelectionImages off the event thread; that asks
 * an MImageNumberSearch for one number after another and gathers the hits in a CFoundImages. The
 * order of the gathered files fixes the places, counted from 1, that storeSelectionThumbnails
 * fills and putChosenImagesInList takes back, so both need the same unchanged vector.
 * showChosenImages belongs after the adding, as it announces the list's last image.
 */
#include "sittings/ImageSelection.h"

#include "imaging/ImageFileReading.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/SideFiles.h"
#include "platform/framework/EventThread.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "preferences/general/ResizeSettings.h"
#include "sittings/ChangeCodes.h"
#include "sittings/CroppedCopies.h"
#include "sittings/ImageFileList.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

std::string gLastFolderName;

namespace {

struct tLayoutRow {
    short choice;
    tSelectionLayout layout;
};

// Places are always twice the neighbours plus one, the same sum findSelectionImages uses as its
// limit: choice 3 asks for 2 on each side and shows 2 * 2 + 1 = 5.
constexpr tLayoutRow kLayouts[] = {
    {1, {0, 1, 1619}}, {2, {1, 3, 1620}}, {3, {2, 5, 1610}}, {4, {3, 7, 1611}}, {5, {4, 9, 1612}},
};
constexpr tSelectionLayout kOtherLayout{0, 5, 1610};
constexpr short kSearchingFilesProgressWindow = 9015;

bool sameLocation(const FSSpec& a, const FSSpec& b) {
    return a.vRefNum == b.vRefNum && a.parID == b.parID && a.name == b.name;
}

class CFileSystemImageSearch final : public MImageNumberSearch {
public:
    void InFolder(const FSSpec& mainFolder, const std::string& folderName, SInt32 number,
                  MFoundImageSink& sink) override {
        findImage(mainFolder, Str255::fromUtf8(folderName), number, &sink);
    }
    bool InTree(const FSSpec& mainFolder, SInt32 number, MFoundImageSink& sink, short limit,
                const std::function<bool()>& stopRequested) override {
        // Every result but kSearchStopped counts as finished, so a walk that found nothing is not
        // taken for a stop by the operator.
        return findFileInAllFolders(mainFolder, number, &sink, limit, stopRequested) != kSearchStopped;
    }
};

} // namespace

tSelectionLayout selectionLayoutFor(short imageCountChoice) {
    for (const tLayoutRow& row : kLayouts)
        if (row.choice == imageCountChoice)
            return row.layout;
    return kOtherLayout;
}

tSelectionLayout currentSelectionLayout() { return selectionLayoutFor(getMySelectImagePrefs()->imagesPerViewItem); }

MImageNumberSearch& fileSystemImageSearch() {
    static CFileSystemImageSearch search;
    return search;
}

bool CFoundImages::AddFileToList(const FSSpec& file) { return AddToList(file); }

bool CFoundImages::AddToList(const FSSpec& file) {
    // The location check comes first, so a file met twice is not put through the decoder test
    // again.
    if (std::any_of(fFiles.begin(), fFiles.end(), [&file](const FSSpec& f) { return sameLocation(f, file); }) ||
        !(fAccepts ? fAccepts(file) : isValidQTFile(file)))
        return false;
    fFiles.push_back(file);
    return true;
}

bool findSelectionImages(const tSelectionRequest& request, MImageNumberSearch& search, CFoundImages& found,
                         const std::function<bool()>& stopRequested) {
    const SInt32 id = request.imageId;
    const long e = std::max<short>(request.neighbours, 0);
    if (!request.folderId.empty()) {
        search.InFolder(request.mainFolder, request.folderId, id, found);
        // For image 100 with 2 neighbours the folder is asked for 100, 98, 99, 101, 102; for image
        // 1 it is asked for 1, 2, 3.
        for (long number = long(id) - e; number <= long(id) + e; ++number) {
            if (stopRequested && stopRequested())
                return false;
            if (number != id && number >= 1)
                search.InFolder(request.mainFolder, request.folderId, SInt32(number), found);
        }
        return true;
    }
    // The limit counts files, not numbers, since one number can turn up in several folders. With 2
    // neighbours it is 5, and five files numbered 100 leave no room for 99 or 101.
    const short limit = short(2 * e + 1);
    if (!search.InTree(request.mainFolder, id, found, limit, stopRequested))
        return false;
    for (int side : {-1, 1})
        for (long k = 1; k <= e && found.GetNumberOfFiles() < limit; ++k) {
            // Computed as long so that a step past the SInt32 range can be seen before the cast.
            // The break ends one side only: for image 1 with 3 neighbours, 0 is searched, -1 ends
            // the lower side, and 2, 3, 4 follow.
            const long number = long(id) + side * k;
            if (number < 0 || number > 0x7FFFFFFFL)
                break;
            if (!search.InTree(request.mainFolder, SInt32(number), found, limit, stopRequested))
                return false;
        }
    return true;
}

bool searchSelectionImages(const tSelectionRequest& request, MImageNumberSearch& search, CFoundImages& found) {
    const bool everyFolder = request.folderId.empty();
    TMyProgressIndicator& progress = *getTMyProgressIndicator();
    if (everyFolder)
        progress.Start(-1, kSearchingFilesProgressWindow, Str255("Searching Files\xC9"), 0);
    // The walk asks the event thread, which owns the progress window.
    const std::function<bool()> stopRequested = stopCheckOffEventThread(progress, [] { return checkForCmdDot(0); });
    bool finished = true;
    // The lambda writes to locals by reference, so this call has to last until the search is over.
    // A search with a folder id gets no stop check and therefore returns true.
    vorn::runOffEventThread(
        [&] { finished = findSelectionImages(request, search, found, everyFolder ? stopRequested : nullptr); });
    if (everyFolder)
        progress.Stop();
    return finished;
}

std::string cannotFindImageMessage(const tSelectionRequest& request) {
    return "Cannot Find Your Image:\rFolder ID: " + request.folderId + "\rImage ID: " + std::to_string(request.imageId);
}

CIconResourceFile::CIconResourceFile() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error)
        return;
    // mkstemp overwrites the six X characters in place, so the path is kept only after the call
    // has succeeded; on failure fPath stays empty.
    std::string name = (folder / "Icon Resource File XXXXXX").string();
    // mkstemp makes the file new (never one already there, nor through a link) for its owner only.
    const int descriptor = mkstemp(name.data());
    if (descriptor < 0)
        return;
    close(descriptor);
    fPath = name;
}

CIconResourceFile::~CIconResourceFile() {
    if (fPath.empty())
        return;
    (void)deleteSideFile(fPath);
    // The overload with an error code reports failure without throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove(fPath, ignored);
}

long storeSelectionThumbnails(const std::vector<FSSpec>& files, short places, const std::filesystem::path& iconFile,
                              Point size) {
    tThumbnailSource source;
    source.count = long(files.size());
    source.name = [&files](long position) { return Str255(files[size_t(position - 1)].name.text()); };
    // Positions count from 1. A file whose path cannot be resolved yields a null preview. The
    // lambdas hold `files` by reference, so it must stay in place until LoadImagesIntoResourceFile
    // returns.
    source.preview = [&files, size](long position) {
        GWorldPtr preview = nullptr;
        std::filesystem::path path;
        if (pathFromFSSpec(&files[size_t(position - 1)], &path) != noErr)
            return preview;
        // Decoded no larger than the thumbnail needs, off the event thread.
        vorn::runOffEventThread([&] {
            short resolution = 72;
            Point natural;
            preview = readPictureAtLeast(
                path, [size](int, int) { return Point{std::max<SInt16>(size.v, 1), std::max<SInt16>(size.h, 1)}; },
                resolution, natural);
        });
        return preview;
    };
    return LoadImagesIntoResourceFile(source, iconFile, size, places);
}

long putChosenImagesInList(const std::vector<FSSpec>& files, const std::vector<long>& chosenPlaces,
                           TVORNFileHandler& handler) {
    long added = 0;
    // Only files the handler accepts are counted, so the result can be smaller than the number of
    // places chosen.
    for (long place : chosenPlaces)
        if (place >= 1 && place <= long(files.size()) && handler.AddFileToList(files[size_t(place - 1)]))
            ++added;
    return added;
}

void showChosenImages(TVORNFileHandler& handler) {
    TImageFileList* list = handler.GetFileList();
    // Without this check an empty list would be asked for At(0), while positions start at 1.
    if (!list || list->GetSize() == 0)
        return;
    if (getMyPreviewPrefs()->zoomAfterSelecting != 0)
        list->Changed(cImageChosenByHand, nullptr);
    list->Changed(cJumpToImage, list->At(list->GetSize()));
}
