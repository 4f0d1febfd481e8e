#pragma once
// The image selection: a backdrop over the screen (view resource 1256), the folder id (1258)
// unless every folder is searched, the image number (1257), then the selection window (1270,
// 'slct', TSelectImageWindow) with the thumbnails of the images found in the layout of the
// settings' image count (1619, 1620, 1610, 1611, 1612: icon check boxes 'icn1' … 'icn9' with
// captions 'txt1' … 'txt9' inside the view 'slvw'). OK ("ok  ") hands the ticked images to the
// current input handler; Done leaves it alone. The search runs off the event thread under the
// progress window, which can stop it.

#include "platform/framework/Views.h"
#include "windows/framework/SmallWindows.h"
#include "sittings/ImageSelection.h"

#include <memory>
#include <vector>

enum : short {
    kSelectBackdropViewID = 1256,
    kSelectImageNumberViewID = 1257,
    kSelectFolderViewID = 1258,
    kSelectImageViewID = 1270,
};

inline constexpr short kThumbnailPlaceWidth = 200;
inline constexpr short kThumbnailPlaceHeight = 135;

// The view that holds the layout of the thumbnail places.
class TSelectImageView : public TView {
public:
    void SetNumberOfImages(short count) { fNumberFound = count; }
    short GetNumberOfImages() const { return fNumberFound; }

private:
    short fNumberFound = 0;
};

class TSelectImageWindow : public TResizeToScreenWindow {
public:
    ~TSelectImageWindow() override;
    // The search the window runs; the file system's unless a test gives another (not owned).
    void SetSearch(MImageNumberSearch* search) { fSearch = search; }
    // Finds the images (the progress window shows a search of every folder), lays out the places
    // of the current settings' layout and shows the thumbnails and names. False, with the message
    // "Cannot Find Your Image…", when nothing was found; false when the search was stopped.
    bool SetImageToShowSpecs(const FSSpec& mainFolder, SInt32 imageId, const std::string& folderId);
    // The found files of the ticked places, in place order.
    std::vector<FSSpec> ChosenFiles();
    // Hands them to the current input handler's list; the number added.
    long PutSelectedImagesInMainFileList();
    const std::vector<FSSpec>& FoundFiles() const { return fFound.Files(); }

private:
    void showPlaces(const tSelectionLayout& layout);

    MImageNumberSearch* fSearch = nullptr;
    CFoundImages fFound;
    std::unique_ptr<CIconResourceFile> fIconFile;
    short fPlaces = 0;
};

// The whole exchange; true. The search of a test may be given (not owned).
bool gotoSelectImageWindow(MImageNumberSearch* search = nullptr);
