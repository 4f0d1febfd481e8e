#pragma once
// The review window ('prev', view resource 1202): where the operator looks through the images of
// the current sitting or folder. It shows one main view at a time, chosen by its mode (1 to 6,
// view resources 1301, 1302, 1303 and 1308), under the bar 'wbar' (view resource 1401) with the
// mode popup 'pmod'. The decisions are the headless model's (review/): the window carries them
// out on the views and windows it finds by identifier, and skips those that are absent.
//
// The shown image follows the sitting's image list: the window is one of its dependents and
// shows the image announced with 1324 or 1335; its own keys announce the image they step to, so
// every other dependent follows as well. Pictures are decoded off the event thread.

#include "windows/chromakey/CKTemplateLists.h"
#include "platform/framework/Dependencies.h"
#include "platform/framework/Views.h"
#include "platform/toolbox/Installed.h"
#include "review/ReviewKeys.h"
#include "review/ReviewPrinting.h"
#include "school/BarcodeKeys.h"
#include "school/SchoolSession.h"
#include "windows/shared/SharedWindows.h"

#include <QPoint>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct tOneUpGraphic;
class MDropPagePrinter;
class QObject;
struct tNewCanvasSizesVersion14;
class TCaptureStationIdler;
class TImageFileList;
class TImageFileObject;
class TVORNFileHandler;
namespace vorn {
class MDropImageLoading;
}

inline constexpr short kPreviewImageWindowViewID = 1202;
inline constexpr short kReviewWindowBarViewID = 1401;
// The backdrop behind the review window (a TNoTouchWindow): a click on it selects the review window.
inline constexpr short kReviewBackdropViewID = 1006;
inline constexpr OSType kReviewBackdropWindowID = 0x6E6F746F; // 'noto'
inline constexpr OSType kPreviewImageWindowID = 0x70726576; // 'prev'

// Commands the review window takes.
enum : long {
    cShowDropPageMode = 6101,
};

class TCKFolderWindow;
class TDropView;
class TDropPreviewImage;
class TFileInfoWindow;
class TOneUpPreviewView;

class TPreviewImageWindow : public TWindow, public MCKTemplateReceiver, public MFloatWindowsHolder {
public:
    TPreviewImageWindow();
    ~TPreviewImageWindow() override;

    // Builds the bar, places the window on its display and switches to the preview settings'
    // default mode (a full change, forced).
    void DoPostCreate() override;

    SInt16 GetMode() const { return fMode; }
    // The one-up view's graphic in the one-up mode; none in the other modes.
    void GetGraphicOfPreviewImage(tOneUpGraphic& graphic);
    bool GetPackageMode() const { return fPackageMode; }
    bool IsWideScreen() const { return fWideScreen; }
    void SetBarcodeMode(bool on) { fBarcodeMode = on; }
    // Printing prints the current package instead of the canvas (the toolbar's package tab).
    // Switching on brings a current package beyond the packages there back to the first.
    void SetPackageMode(bool on);
    // The same from the toolbar's canvas-or-package choice, which then shows what holds: the drag
    // and drop page prints the page it shows, never a package. Nothing without a toolbar.
    void SetPrintPackageModeManual(bool on);
    // The print toolbar of the settings' kind; null for none.
    TWindow* GetPrintToolbar() const { return fPrintToolbar.get(); }

    // --- Main views and the bar ---
    // The main view of the mode now in the window; null for another mode or none.
    TView* GetPreviewMainView(SInt16 mode);
    void DestroyPreviewMainView(SInt16 mode);
    // Builds the mode's main view in place of any earlier one; null for a number outside 1 to 6
    // or a view resource that does not build.
    TView* CreatePreviewMainView(SInt16 mode);
    // The drop page of the page modes (3, 5 and 6); null in the other modes.
    TDropView* GetDropPage();
    // The chroma-key tool window ('ckto') the preview views edit in: the one open, else one made
    // from view resource 2135 that this window keeps. Null when it does not build.
    TWindow* KeyingToolWindow();
    // The page modes (3, 5 and 6): the page's selected image view, or, with none selected, the
    // only image view of a page that holds one image object. Null otherwise.
    TDropPreviewImage* PageImage();
    // The page's selected image view, or, with none selected, its first one; null without a page.
    TDropPreviewImage* SelectedOrFirstPageImage();
    // The same in modes 5 and 6 only.
    TDropPreviewImage* ChosenPageImage();
    // Modes 5 and 6: the page image whose mask can be saved: the selected view when keyed, else
    // the page's only keyed image view. Null otherwise.
    TDropPreviewImage* KeyedPageImage();
    // --- The chroma-key template pages (modes 5 and 6) ---
    // The page is built again from the template, named in the title; the images on it stay on
    // it in mode 6 or while the template window is shown. Outside modes 5 and 6 nothing happens.
    void SetNewCKTemplate(const FSSpec& file) override;
    // Mode 6, on a page of one image object: its image view takes the keying kept with the
    // template.
    void LoadDefaultCKSettingsFromTemplate();
    // The template the page was last built from; none until one was handed over.
    const std::optional<FSSpec>& GetTemplateSpec() const { return fTemplateSpec; }
    // The template window ('cktw') of the mode: brought forward when open, else opened on the
    // settings' category with the page's images kept. False when it did not open (a keying
    // window still open, or outside modes 5 and 6).
    bool OpenCKTemplateWindow();
    // --- Editing the page's template ---
    // The current canvas's template, or (`chromaKey`) the chroma-key template the page was built
    // from, in the template designer, this window and its floating windows hidden until it
    // closes; a missing file is told to the operator. False when the designer did not open.
    bool EditPageTemplate(bool chromaKey);
    // Back from the designer: the floating windows shown again and, with `reload`, the page built
    // again from its template, keeping the images on it.
    void TemplateEditorClosed(bool reload);
    TView* GetTestWindowBar();
    TView* CreateTestWindowBar();

    // --- Mode, showing and the floating windows ---
    void DoModeChange(SInt16 mode, bool force);
    // Hiding remembers the visible floating windows by identifier (never the external displays,
    // nor the thumbnail strip with `keepThumbnails`), beside those hidden before; showing brings
    // back those still open.
    void ShowFloatWindows(bool show, bool keepThumbnails) override;
    bool HoldsHiddenFloatWindows() const { return fHiddenFloatWindows.has_value(); }
    // Tab and Print > Show or Hide Floating Windows: the windows it hid come back, else the
    // visible ones hide (the thumbnail strip stays).
    void ToggleFloatWindows() { ShowFloatWindows(HoldsHiddenFloatWindows(), true); }
    // The window with its floating windows (the strip included).
    void ShowReview(bool show);

    // --- The sitting's images ---
    // The list has `count` images: the first (or the newest) is shown unless the settings or the
    // mode say otherwise.
    void SetNumberOfFiles(short count);
    // Shows the shown image's place in the sitting ("3 of 12") afresh.
    void UpdateCounterValue();
    // The list position of the image shown; 0 for none.
    long GetShownPosition() const;
    // Turns the image shown (mode 2: the left one; the page modes: the picture of the page's
    // selected image view, else of its first) to portrait or landscape.
    void RotateSelectedImage(bool portrait);
    // A key as the operator pressed it; false when it goes on to the next handler.
    bool HandleReviewKey(const tReviewKey& key);
    // Whether the key frames the one-up picture (wherever the focus is in the window).
    bool FramesWithKey(const tReviewKey& key);
    // A pressed key the window saw and passed on: when the framework hands the same key to
    // DoKeyEvent, it goes straight on up the chain instead of being acted on twice.
    void KeyPassedOn(UInt8 character) { fPassedOnKey = character; }
    // --- The slide show (ReviewSlideShow.cpp) ---
    // One step of the slide show in modes 1 and 4: the next image (or marked image) is shown.
    void ShowNextSlide();
    // The image before the one the show shows.
    void ShowPreviousSlide();
    // --- Printing ---
    // A print option command (1170 to 1178 but the print queue's 1174) for the window's mode.
    void ChoosePrintOption(long command);
    // The list position a print takes (-1 for none); with `ignoreCanvas` the canvas's own source
    // of images does not count.
    short GetImageToPrint(bool ignoreCanvas);
    // The same for a canvas other than the current one (a package's, a queued entry's).
    short GetImageToPrint(const tNewCanvasSizesVersion14& canvas);
    // Prints package `package` (0: the operator chooses it, or cancels) for the image shown;
    // the request's result, or kPrintCancelled when nothing was printed.
    short PrintPackage(short package, bool spool, bool preview, bool priority);
    // The current package for every image, or for every marked image, through the spooler.
    short PrintThisPackageForAllImages(bool markedOnly);
    // The list position the session queue takes for a package: the image shown; in mode 5
    // while session printing, that of a page's only slot; else 1.
    short GetCurrentImage();
    // The one image shown: the shown image in modes 1 and 4, the first slot's on a page of one
    // slot in modes 3, 5 and 6; none otherwise.
    TImageFileObject* GetCurrentImageObject();
    // The current canvas for the image to print without a job file: through the system printer
    // when neither flag is set, else to a file and/or as a preview. In mode 3 the drop page is
    // the page printed, rendered by itself.
    bool DoChooserPrint(bool preview, bool toFile);
    // A function key's package, printed the default way with the package tab's popup showing it.
    void PrintPackageOfKey(short package);

    // --- School photography (ReviewSchoolSitting.cpp) ---
    // A student's part of the running school sitting from a scanned or typed ID (empty: the
    // name is asked); false when none started.
    bool NewSchoolPhotographySitting(const std::string& id);
    // In a running school sitting the keys the window does not act on are collected as IDs: true
    // when the key ended one (it is then taken). A key the window acts on starts afresh.
    bool CollectBarcodeKey(const tReviewKey& key, bool windowActsOnKey);
    // The student's order, in step with the image shown while in school photography.
    TSchoolSession& SchoolSession() { return fSchool; }
    // The order of the image left is written (and the image marked when the settings say).
    void EndSchoolPreview();
    // In school photography the order of the image left is ended and the image's begun (the
    // image shown, or the one a node of the page takes); false when none was begun.
    bool BeginSchoolPreview(TImageFileObject* image);
    // The order summary of the student whose image is shown (1219); the order shown is saved
    // first and taken again after.
    void OpenOrderSummary();
    // The student's order as the school window holds it, for the image shown (keypad Enter, the
    // school window's 'prpa'); a beep when nothing is ordered. The print request's result.
    short PrintStudentOrder();
    // The orders of every image listed (item 17 of the print menu).
    void PrintAllOrders();
    // Every listed image that has an order is marked (1221).
    void MarkOrderedImages();
    // A copy of the shown image under a new customer's name (1318): the name asked in the student
    // dialog, made one safe name; false without a shown image, when cancelled or not copied.
    bool SaveCurrentWithNewName();
    // The composed page of mode 5 or 6 with every marked image, each as a file of its own in a
    // folder the operator chooses, its student order file beside it (1244). "Please load an
    // image first!" while the page's first slot is empty. The number of composites written.
    long SaveMarkedAsChromaKey();

    // --- Customers (ReviewCustomers.cpp) ---
    // The customer after (before) the current student among the customer files of the folder
    // shown, in school photography outside a running sitting: the list then holds that
    // customer's images. At the last customer alert 1069 offers the first one, and the answer is
    // false all the same. False too while a step runs or outside that state.
    bool GetNextCustomer();
    bool GetPreviousCustomer();
    // The customer becomes the current student and the list holds the customer's images from the
    // folder shown; its first image is shown.
    bool SetForNewCustomer(const std::string& name);
    // The student database window (made earlier this run, with a school open) on its find tab:
    // the student the operator displays becomes the customer, with his fields as the predefined
    // texts. False when cancelled or without the database.
    bool FindCustomer();
    // The current student's record on the database window's edit tab; the answer is always false
    // (nothing in the review window changes). Told when the database or the record is missing.
    bool GetCustomerAndEdit();
    // With the student database in use, the sitting's database is opened as the window is built;
    // when it holds no student, alert 1071 offers the database window's school tab to open or
    // import one. The floating windows' highlight is refreshed after either answer.
    void CheckStudentDatabase();

    // --- The page of the page modes (ReviewDropPage.cpp) ---
    // An item of the image popup for the image at `position` of the list, from any of the
    // window's views or the strip: the list's and file's commands, and the page's group photos
    // drawn again when the image became one. False when the caller should handle the item.
    bool ChooseImageItem(short item, long position);
    // The image popup of the page's image node under `where` (the page's coordinates; `globalWhere`
    // the screen's); false when no node with an image is there.
    bool PopupOnPage(QPoint where, QPoint globalWhere);

    // The capture station this window serves (the settings key "CaptureStation"); null for none.
    TCaptureStationIdler* GetCaptureStation() const { return fCaptureStation.get(); }

    // Whether pictures are still being decoded (tests wait for it).
    bool IsLoadingPictures() const { return fLoading; }

    // --- Handlers ---
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void DoMenuCommand(CommandNumber command) override;
    void DoKeyEvent(const tKeyEvent& event) override;
    // The close box returns to the main window, which closes the review window with the sitting.
    void Close() override;
    void DoSetupMenus() override;

    // --- Commands and control events (PreviewImageCommands.cpp) ---
    // The window's own menu commands; false for those that go on to the next handler.
    bool DoReviewCommand(CommandNumber command);
    // The events of the bar's and the views' buttons by their identifier; false when not taken.
    bool DoReviewControlEvent(OSType source);
    // Command-Delete: the shown image goes to the trash; the other command keys go on.
    void DoCommandKeyEvent(const tKeyEvent& event) override;
    // Marks the images of a range the operator gives (dialog 1092).
    void MarkRange();
    void ApplyShownToAll(CommandNumber command);
    // One address (dialog 1262) for every marked image; an invalid one is asked again.
    void EnterEmailForMarked();
    // Poses a dialog of the commands and gives the window back to the operator afterwards.
    OSType PoseDialog(TWindow& dialog);
    // Shown, in front and the target of the menus again after a window of its own went.
    void RegainControl();
    // The customer's e-mail addresses for the shown image (modes 1 and 4): kept for the upload
    // with the image, which goes into the upload folder; two beeps without a shown image.
    void GotoEnterEmailWindow();
    // The shown image full screen in the preview window, fitted to the display or, at high
    // resolution (or with the settings' full resolution), at its own size; decoded off the event
    // thread, with the progress window for the full size. Escape closes it.
    void ShowFullScreenPreview(bool highResolution);
    // The same for an image of the sitting (a view's, a thumbnail's); nothing for null.
    void ShowFullScreenPreview(bool highResolution, TImageFileObject* image);
    // The pair of mode 2 together in the preview window, as shown or (with `highRes`) decoded at
    // full size; one of them alone when only one is shown; "Need Two Images!!!" without either.
    void ShowTwoSideBySide(bool highRes);
    // Opens the file information palette (or, with `open` false, refreshes it while shown) with
    // the image shown.
    void ShowFileInformation(bool open);
    // --- The school and package palettes (ReviewSchoolWindows.cpp) ---
    // The floating school photography window (1228), made once and brought to the front; it
    // shows the student's session and follows every image shown and every new student.
    void OpenSchoolWindow();
    void RefreshSchoolWindow();
    // The package buttons (1213, the preview settings' layout), made once and brought to the
    // front; each prints its package for the image shown.
    void OpenPackageButtons();
    // The floating windows keep off what the operator works on in the mode, where the display
    // leaves room: the picture of the single image, the template's image nodes on the composed
    // pages (New One-Up, the chroma-key template page), which the package buttons and the
    // chroma-key orders keep off before they keep off the other floating windows; in the other
    // modes nothing holds them off.
    void KeepFloatingWindowsOffThePicture();
    // The shown (1223), every (1224) or every marked image's (1225) rotation and property record
    // back to the defaults; each is announced (1349) and shown again.
    void ResetImageProperties(CommandNumber command);
    // Every image of the list with an e-mail address goes into the upload folder.
    void SaveAddressedImagesForUpload(TVORNFileHandler& handler);
    // --- The graphics category (ReviewGraphicsCategory.cpp) ---
    // Command 1215: the category window ('slow'), made once and brought to the front.
    void OpenGraphicsCategoryWindow();
    // Another category is current: in the page modes the page's overlays that follow the current
    // category show its graphic. The window is told while it exists, and only then.
    void GraphicsCategoryChanged();

private:
    class CListWatch;
    friend class CListWatch;

    // The one-up view in the one-up mode; null otherwise.
    TOneUpPreviewView* OneUpView();
    // The window's state as its keys are decided by.
    tReviewKeyState KeyState();

    // The page's image popup follows the page built for the mode.
    void WatchPagePopup();
    void ChoosePageImageItem(short item);
    // An image became a group photo: the page's overlays and group photos load theirs again.
    void GroupPhotoChanged();
    // An image chosen for showing in a page mode: the page's template follows the image's
    // orientation; a page of one slot, or the selected slot, takes the image.
    void ShowImageOnPage(TImageFileObject& image);

    void PlaceOnDisplay();
    // The backdrop (view resource 1006) over the display, behind this window, handing clicks to it.
    void OpenBackdrop();
    // The page modes' page drawn from its template: the current canvas's in mode 3, the chosen
    // chroma-key template in modes 5 and 6 (named in the title when `titleWithTemplate` and the
    // page was built from it). False when the page could not be built from its template.
    bool DrawPage(bool titleWithTemplate);
    // Modes 5 and 6, unless the operator asked to choose each time: the template handed over
    // before stays while it is there, else the settings' default chroma-key template becomes the
    // page's when it is there; otherwise the operator chooses one in the chooser 2142 (Cancel
    // leaves the page without a template). The template chosen there, if any.
    std::optional<FSSpec> ChooseCKTemplateForPage();
    // After a choice: alert 1083 asks whether the chosen template becomes the default (item 1),
    // is used this time only (item 2) or whether every change to modes 5 and 6 asks (item 3).
    void OfferChosenCKTemplateAsDefault(const FSSpec& chosen);
    // The bar as wide as the room it has, its page popup shown only in the page mode (out of sight
    // below the bar otherwise), the mode and the folder of the image shown.
    void UpdateBar();
    void ShowImage(TImageFileObject* image);
    // Every change of the image shown goes through here: the thumbnail strip marks it anew.
    void SetShownImage(const TImageFileObject* image);
    void ListChanged(long change, void* object);
    // With the input settings' automatic showing, a capture that arrives in a running sitting is
    // shown as it comes (the change before it said the camera was acquiring).
    bool ShowsNewCapture(long previousChange) const;
    void AnnounceShown(long position);
    void ShowTitle(const std::string& title);
    // Decodes the pictures the current mode shows, one after another; a request made meanwhile
    // runs once the decode in hand ends.
    void LoadPictures();
    void LoadPicture(OSType container, OSType picture, TImageFileObject* image);
    void ShowFileLabel(OSType container, TImageFileObject* image, const std::string& none);
    void ShowShownFileLabel(TImageFileObject* image);
    void ClearShownImage();
    // Ends the order of the image left and begins the one of the image shown.
    void SchoolImageShown(TImageFileObject* image);
    // The image's state changed (a mark, a new name): the session follows its new name.
    void SchoolImageChanged(const TImageFileObject* image);
    bool StepCustomer(bool next);
    tImageToPrintState ImageToPrintState() const;
    // The print in a page mode, whose drop page is not built: beeps and says so.
    bool RefusesPagePrint() const;

    SInt16 fMode = 0;
    bool fPackageMode = false;
    bool fWideScreen = false;
    bool fBarcodeMode = false;
    // Set while a customer step runs: a step never starts from inside another.
    bool fCustomerBusy = false;
    SInt16 fSlideShowPosition = 999;
    // The pair the slide show put side by side (list positions), in place of the first two
    // marked images until the marks or the mode change; 0 for none.
    std::array<short, 2> fSlidePair{};
    // Hidden floating windows by identifier: a window freed meanwhile is simply not found again.
    std::optional<std::vector<OSType>> fHiddenFloatWindows;
    // The image shown, compared by identity only (never read through: it may have been freed).
    const TImageFileObject* fShownImage = nullptr;
    // The image whose order the school session holds, compared by identity only: its rename
    // takes the session along.
    const TImageFileObject* fSchoolImage = nullptr;
    TImageFileList* fWatchedList = nullptr;
    std::unique_ptr<CListWatch> fListWatch;
    std::unique_ptr<QObject> fPagePopupWatch;
    // The page's node whose image the open popup is for.
    CHandlerRef fPopupNode;
    std::unique_ptr<TWindow> fPrintToolbar;
    std::unique_ptr<TWindow> fThumbnailStrip;
    std::unique_ptr<TWindow> fBackdrop;
    std::unique_ptr<TWindow> fFileInformation;
    std::unique_ptr<TWindow> fKeyingTools;
    std::unique_ptr<TCKFolderWindow> fCKTemplateWindow;
    // The chroma-key template handed over last; the pages start from the settings' default.
    std::optional<FSSpec> fTemplateSpec;
    // The operator asked to choose the chroma-key template at every change to modes 5 and 6.
    // Kept beside the template rather than as a marker volume in it, which would reach the file
    // calls of the template's other users.
    bool fAskForCKTemplate = false;
    // The list positions of the images the page showed before it was built again.
    std::optional<std::vector<long>> fImagesUsed;
    std::unique_ptr<TCaptureStationIdler> fCaptureStation;
    TSchoolSession fSchool;
    TBarcodeKeyCollector fBarcodeKeys;
    // After fSchool, which the school window borrows: they go before it.
    std::unique_ptr<TWindow> fSchoolWindow;
    std::unique_ptr<TWindow> fPackageButtons;
    std::optional<UInt8> fPassedOnKey;
    // Where the image that left the list stood: the one now there is shown.
    long fReplacePosition = 0;
    long fLastChange = 0;
    bool fLoading = false;
    bool fLoadAgain = false;
    // The address last given to the marked images, offered again.
    std::string fEmailAddress;
    // Cleared when the window goes, so that a decode that ends afterwards touches nothing.
    std::shared_ptr<bool> fAlive = std::make_shared<bool>(true);
    // The hooks the window is the service of (the category followed, the review running), held for
    // its life.
    vorn::CInstallations fHooks;

    // --- The page's loading and printing (ReviewDropPage.cpp) ---
    // The page drawn for a page mode carries out its loading steps through this window.
    void FollowPageLoading(TDropView& page);
    // The drop page as the print request prints it in a page mode (3, 5 and 6); null in the
    // other modes or without a page.
    std::unique_ptr<MDropPagePrinter> PagePrinter();
    // After a print of the page in mode 3 that was done: the page is reset or cleared as the
    // preview and printing settings ask (a preview leaves it).
    void TidyPageAfterPrint(bool preview);
    // Around a print in the keyed page modes: the keying tool windows keep their settings and
    // close before it; on the chroma-key template page the editing resumes after it.
    void FinishPageEditing();
    void ResumePageEditing();
    std::unique_ptr<vorn::MDropImageLoading> fPageLoading;

public:
    // Before a package print: the shown image's colour goes onto its image object and the one-up
    // view's framing into its record, so the print takes what the operator sees.
    void SaveCurrentImageSettings();
};

// The one review window, or null.
TPreviewImageWindow* findPreviewImageWindow();

// The capture station's student start: the review window's, false without the window.
bool startSchoolSittingInReviewWindow(const std::string& id);

// Makes the review window and shows it in front, still without images (its owner keeps it before
// it gives it the number of files, whose first picture is decoded while events go on); null when
// the view resource does not build.
std::unique_ptr<TPreviewImageWindow> openPreviewImageWindow(bool barcodeMode);

// An item of the image popup for the image at `position`: through the review window when it is
// open (ChooseImageItem), else the list's and file's commands alone.
bool chooseImageItemOfSitting(short item, long position);

// Registers the review window's view classes; safe to call again.
void registerReviewViewClasses();
