#pragma once
// The thumbnail strip ('tnwd', view resource 1201): a floating window along the top of the
// display, above the review window, that shows the images of the sitting as one row of slots, a
// page at a time. Only one page of slots (view resource 1300) exists; paging renumbers them.
// Pictures are read at the slot's size, from their cache files when they have one
// (review/ThumbnailPictures.h), one after another off the event thread, and each slot shows its
// picture as soon as it is read, so the strip fills visibly. The paging and the reactions to the
// sitting's change codes are the headless CThumbnailPages and CThumbnailListReactions.
//
// A click on a thumbnail shows the image in the review window (1343, then 1324); a drag takes it
// to a drop target (the review window's main view, the print queue). The slot's popup 'popu'
// holds the image's commands, its check box 'mark' its mark. Escape or Command-period while the
// pictures are read asks (alert 1036) whether to stop; stopped, the slots left stay empty.
//
// The slots come from the view resource of the thumbnail size, with or without the file name
// (thumbnailSlotViewFor). The menu 'Thumbnails' (2032) is on the bar while the strip is open.

#include "platform/framework/Dependencies.h"
#include "windows/framework/DrawnView.h"
#include "review/ThumbnailPages.h"
#include "windows/shared/SharedWindows.h"

#include <QImage>

#include <deque>
#include <map>
#include <memory>
#include <string>

class TDragHandler;
class TImageFileList;
class TImageFileObject;

inline constexpr OSType kThumbnailStripWindowID = 0x746E7764; // 'tnwd'
inline constexpr short kThumbnailStripViewID = 1201;
inline constexpr short kThumbnailSlotViewID = 1300;
inline constexpr SInt16 kThumbnailsMenuID = 2032;
inline constexpr short kStopFillingStripAlert = 1036;

// The picture of one slot ('pict'): the image of its number, fitted and centred; a group photo
// framed green, a yearbook image blue, the image the review window shows underlined; a file that
// cannot be read as a grey placeholder with its name.
class TThumbnailView : public TDrawnView {
public:
    long GetThumbnailNumber() const { return fNumber; }
    void SetThumbnailNumber(long number) { fNumber = number; }
    void ShowPicture(const QImage& picture);
    void ShowDamaged(const std::string& name);
    void ShowNothing();
    bool IsDamaged() const { return fDamaged; }
    bool HasPicture() const { return !fPicture.isNull(); }
    const QImage& Picture() const { return fPicture; }
    // Raised while the mouse is down on it.
    bool IsPressed() const { return fPressed; }
    void SetPressed(bool pressed);

    void Draw(QPainter& painter, const QRect& area) override;
    // A press starts a drag of the image; released where it was pressed, it shows the image.
    void DoMouseCommand(const tMouseDown& mouse) override;
    // The image's commands its popup sends: turning (1151, 1152, 1153, 1166), deleting (1154),
    // full screen (1167, 1185), one to one (1200), removing (1333) and the trash (1355).
    void DoMenuCommand(CommandNumber command) override;

private:
    long fNumber = 0;
    QImage fPicture;
    bool fDamaged = false;
    bool fPressed = false;
    std::string fDamagedName;
};

class TThumbnailStripWindow : public TTopBarWindow {
public:
    TThumbnailStripWindow();
    ~TThumbnailStripWindow() override;

    // Places the window, watches the current input handler's list and makes the first page.
    void DoPostCreate() override;

    const CThumbnailPages& GetPages() const { return fPages; }
    // The list as it now stands: counted again and the page loaded (the last one with `toEnd`).
    void Reload(bool toEnd);
    // As the paging buttons: false (after a beep) when it could not go further.
    bool ScrollTo(OSType code, bool toEnd);
    // Image `n` in the first slot; a beep and false when there is no such image.
    bool JumpTo(long n);
    // Asks for an image by number, special number or name (the jump window) and jumps to it; a
    // search that finds nothing beeps and leaves the strip where it was.
    void JumpToImage();
    // The add-files button 'adfl': in a started sitting the settings' start-sitting choice, else
    // their preview-images choice.
    void AddFiles();
    // 1 adds files from another folder to the sitting, 2 opens the image selection window, 3
    // reads the card again, 4 starts a new card sitting in the same sitting folder; any other
    // choice does nothing.
    void DoStartSittingChoice(short choice);
    // The list emptied first when the settings say (alert 1032 asks when they want it asked; its
    // second button keeps the list), then 1 adds the files or folders chosen, 2 a folder with its
    // subfolders, 3 opens the image selection window.
    void DoPreviewImagesChoice(short choice);
    // The slot picture of the image, when it is on the page; null otherwise.
    TThumbnailView* FindThumbnail(long imageNumber);
    // Whether pictures are still being read (tests wait for it).
    bool IsLoadingPictures() const { return fLoading; }
    // The view resource the slots were made from.
    short GetSlotViewID() const { return fSlotViewID; }
    // The list position of the image the review window shows (0 for none): the slot marked.
    long GetShownNumber() const;
    // The review window shows another image (or none): the slots are marked anew.
    void ShownImageChanged();

    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    // A choice of a slot's image popup: the image's list and file commands, then the slot's own.
    void ChooseImageItem(TThumbnailView& picture, short item);

private:
    class CListWatch;
    friend class CListWatch;

    void PlaceOnDisplay();
    int StripWidth() const;
    void Recalculate();
    // As many slots as the page has, numbered from the first shown; pictures already read are shown.
    void Renumber();
    void LoadPictures();
    void ShowSlot(TView& slot, long number);
    void ListChanged(long change, void* object);
    void ForgetPicture(const TImageFileObject* image);
    void ShowTitle();
    // The add button's popups and the 'Thumbnails' menu follow whether a sitting runs.
    void ShowAddChoices();
    TImageFileList* List() const;

    CThumbnailPages fPages;
    CThumbnailListReactions fReactions;
    TImageFileList* fWatchedList = nullptr;
    std::unique_ptr<CListWatch> fListWatch;
    std::unique_ptr<TDragHandler> fReviewDrop;
    std::unique_ptr<QObject> fResizeWatch;
    short fThumbnailWidth = 56;
    short fSlotViewID = 0;
    // Pictures read, by file, rotation and size; the oldest go once a few pages are kept.
    std::map<std::string, QImage> fPictures;
    std::deque<std::string> fPictureOrder;
    bool fLoading = false;
    bool fLoadAgain = false;
    std::shared_ptr<bool> fAlive = std::make_shared<bool>(true);
};

// The strip, or null.
TThumbnailStripWindow* findThumbnailStrip();
// Makes the strip over the current sitting and shows it; null when the view resource does not build.
std::unique_ptr<TWindow> openThumbnailStrip();

void registerThumbnailStripViewClasses();
