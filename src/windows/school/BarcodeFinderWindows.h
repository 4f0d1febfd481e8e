#pragma once
// The barcode image finder on screen (view resource 8000, 'bcfw'): a scanned student's images
// in three rows of thumbnails ('lst1' to 'lst3', each cell from view resource 1317: picture
// 'pict', number 'imag', mark 'mark'), the number searched in 'nmbr', the student in 'sta0' and
// the ID mode in 'text'. 'next' and 'prev' (or + and -) search the neighbouring numbers, 'find'
// asks a number (dialog 8003), 'slc1' to 'slc3' mark a whole row and 'dsl1' to 'dsl3' unmark it.
// OK makes the marked images the sitting's images. Thumbnails are read when first drawn. Each
// search reads the sitting folder off the event thread under the progress window (9003); its
// Stop ends the search with the rows empty.

#include "windows/framework/DrawnView.h"
#include "platform/toolbox/FourCharCode.h"
#include "school/BarcodeImageFinder.h"
#include "school/BarcodeThumbnailList.h"

#include <QImage>

#include <cstdint>
#include <optional>
#include <string>

inline constexpr short kBarcodeFinderViewID = 8000;
inline constexpr short kBarcodeNumberViewID = 8003;
inline constexpr short kThumbnailCellViewID = 1317;
inline constexpr OSType kBarcodeFinderWindowID = fourCC("bcfw");
inline constexpr OSType kBarcodeNumberWindowID = fourCC("bcnm");

// The last number entered or searched; the number dialog starts with it.
extern std::uint32_t gLastValue;

class TThumbnailListView : public TView {
public:
    void SetImageList(std::vector<std::filesystem::path> images);
    void CreateThumbNailViews(std::size_t count);
    void RemoveViews();
    void MarkAll(bool on);
    bool IsAnyFileMarked();
    std::vector<std::filesystem::path> MarkedFiles();
    const CBarcodeThumbnailList& Model() const { return fModel; }

private:
    // The model's marks as the check boxes have them.
    void ReadMarks();

    CBarcodeThumbnailList fModel;
};

class TMyThumbNailView : public TDrawnView {
public:
    void Draw(QPainter& painter, const QRect& area) override;
    bool IsLoaded() const { return fLoaded; }

private:
    bool fLoaded = false;
    QImage fThumbnail;
};

class TMyThumbnailListWindow : public TWindow {
public:
    // The finder covers the whole display it opens on.
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void DoKeyEvent(const tKeyEvent& event) override;

    void SetModeText(bool threeIDs);
    // Searches the current sitting's folder for the number and fills the three rows.
    void DoSearch(std::uint32_t number);
    void FindImage();
    std::uint32_t CurrentNumber() const { return fNumber; }
    TThumbnailListView* List(int n);

private:
    std::uint32_t fNumber = 0;
};

// What the number dialog answered: a number to search, Done (nothing), or back to the main window.
struct tBarcodeNumberAnswer {
    enum class Kind { search, done, mainWindow } kind = Kind::done;
    std::uint32_t number = 0;
};
tBarcodeNumberAnswer askBarcodeNumber(bool threeIDs);

// A barcode scanned in barcode mode (empty: the operator types the number): the finder window
// for it, modal; on OK with images marked they become the sitting's images.
void gotoNewThumbnailWindowMode(const std::string& barcode);
