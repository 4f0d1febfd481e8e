#pragma once
// Fetching images by number for the image selection windows: how many neighbouring numbers the
// prompt-for-images settings ask for and which layout shows them, the search of one sitting
// folder or of the whole main images folder tree (run off the event thread, stoppable), the
// scratch file that holds the found images' thumbnails, and handing the chosen images to the
// current input handler. The windows are in windows/sittings/ImageSelectionWindows.h.

#include "platform/files/FileTypes.h"
#include "platform/toolbox/Geometry.h"
#include "platform/toolbox/MacTypes.h"
#include "utilities/naming/ImageNumberSearch.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class TVORNFileHandler;

struct tSelectionLayout {
    short neighbours = 0; // on each side of the number asked
    short places = 0;     // thumbnail places of the layout
    short viewID = 0;     // the layout's view resource
};

// The layout for the settings' image count choice (1 to 5; any other: five places, no neighbours).
tSelectionLayout selectionLayoutFor(short imageCountChoice);
// The layout the prompt-for-images settings ask for now.
tSelectionLayout currentSelectionLayout();

// The last folder id entered; it prefills the folder-id window for the rest of the run.
extern std::string gLastFolderName;

// The two searches, replaceable for tests.
class MImageNumberSearch {
public:
    virtual ~MImageNumberSearch() = default;
    // The files numbered `number` in the folder `folderName` inside `mainFolder` (folder form).
    virtual void InFolder(const FSSpec& mainFolder, const std::string& folderName, SInt32 number,
                          MFoundImageSink& sink) = 0;
    // The files numbered `number` anywhere in the tree, until the sink holds `limit`; false when
    // stopped.
    virtual bool InTree(const FSSpec& mainFolder, SInt32 number, MFoundImageSink& sink, short limit,
                        const std::function<bool()>& stopRequested) = 0;
};
// The searches over the file system (ImageNumberSearch.h).
MImageNumberSearch& fileSystemImageSearch();

// Files found, in the order found, each location once; only files a decoder reads are taken.
// Safe off the event thread (it touches no handler).
class CFoundImages final : public MFoundImageSink {
public:
    using tAccepts = bool (*)(const FSSpec& file);
    // `accepts` says whether a file is an image; by default a decoder must read it.
    explicit CFoundImages(tAccepts accepts = nullptr) : fAccepts(accepts) {}
    bool AddFileToList(const FSSpec& file) override;
    bool AddToList(const FSSpec& file) override;
    long GetNumberOfFiles() override { return long(fFiles.size()); }
    const std::vector<FSSpec>& Files() const { return fFiles; }

private:
    tAccepts fAccepts;
    std::vector<FSSpec> fFiles;
};

struct tSelectionRequest {
    FSSpec mainFolder;     // folder form
    std::string folderId;  // empty: every folder is searched
    SInt32 imageId = 0;
    short neighbours = 0;
};

// The images for a request, the number asked first. With a folder id: that number, then the
// numbers from imageId - e to imageId + e rising, leaving out imageId and numbers below 1.
// Without: the tree for imageId (at most 2e + 1 files), then imageId - 1, imageId - 2, ... and
// then imageId + 1, ... while fewer than 2e + 1 are found; numbers below 0 are carried by no
// name and are not searched. False when the operator stopped the search.
bool findSelectionImages(const tSelectionRequest& request, MImageNumberSearch& search, CFoundImages& found,
                         const std::function<bool()>& stopRequested);

// The same off the event thread; a search of every folder shows the progress window 9015
// ("Searching Files…", an endless bar) and its Stop ends the search.
bool searchSelectionImages(const tSelectionRequest& request, MImageNumberSearch& search, CFoundImages& found);

// "Cannot Find Your Image:\rFolder ID: <id>\rImage ID: <number>".
std::string cannotFindImageMessage(const tSelectionRequest& request);

// The scratch file of the thumbnails while a selection window exists: a new file of a name
// no other holds, readable by its owner only, removed with its side file when the holder goes.
class CIconResourceFile {
public:
    CIconResourceFile();
    ~CIconResourceFile();
    CIconResourceFile(const CIconResourceFile&) = delete;
    CIconResourceFile& operator=(const CIconResourceFile&) = delete;

    // Empty when the file could not be made.
    const std::filesystem::path& Path() const { return fPath; }

private:
    std::filesystem::path fPath;
};

// The thumbnails of the first min(found, places) files, fitted into `size`, stored as picture
// resources 8001 onward of the file (LoadImagesIntoResourceFile); the reads run off the event
// thread. The number stored.
long storeSelectionThumbnails(const std::vector<FSSpec>& files, short places, const std::filesystem::path& iconFile,
                              Point size);

// Hands the files of the chosen places (from 1; those past the files are left out) to the
// handler's list, as the operator chose them. The number added.
long putChosenImagesInList(const std::vector<FSSpec>& files, const std::vector<long>& chosenPlaces,
                           TVORNFileHandler& handler);

// After a selection with the show-chosen flag on: the handler's list announces 1343 (when the
// preview settings allow it) and then 1335 with its last image. Nothing for an empty list.
void showChosenImages(TVORNFileHandler& handler);
