/*
 * Lets the operator fetch images by folder and number into the current sitting's file list.
 * gotoSelectImageWindow covers the display, asks for the folder where the preferences want it and
 * then for the number, and hands both to the selection window. That window searches, shows the
 * files found as thumbnails with check boxes, and after OK the checked ones go to the current
 * input handler. The display is uncovered before the chosen images are shown.
 */
#include "windows/sittings/ImageSelectionWindows.h"

#include "imaging/ThumbnailPictureFile.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/MenuBar.h"
#include "windows/framework/Controls.h"
#include "windows/framework/HiddenFloatWindows.h"
#include "windows/framework/OffscreenImage.h"
#include "windows/framework/TemplatePose.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/ResizeSettings.h"
#include "sittings/InputHandlerShell.h"
#include "sittings/MainImagesFolder.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/files/FolderLookup.h"
#include "utilities/operator/UserMessages.h"

#include <QAbstractButton>
#include <QIcon>
#include <QPixmap>

#include <optional>
#include <string>

namespace {

constexpr OSType kSelectView = fourCC("slvw");
// placeID writes the place as one character, so 9 is the highest: '0' + 10 would give ':' and
// match no view.
constexpr short kMostPlaces = 9;

// Place 3 gives 'icn3' for its check box and 'txt3' for its caption.
OSType placeID(char kind, short place) {
    return fourCCFromString(std::string(kind == 'i' ? "icn" : "txt") + char('0' + place));
}

// The size of a thumbnail: the icon size of the first place, else 200 by 135.
Point thumbnailSizeIn(TView& layout) {
    TView* first = layout.FindSubView(placeID('i', 1));
    const auto* button = first ? widgetOf<QAbstractButton>(*first) : nullptr;
    // Point takes the height first, so an icon 200 wide and 135 high becomes {135, 200}.
    if (button && button->iconSize().width() > 0 && button->iconSize().height() > 0)
        return Point{SInt16(button->iconSize().height()), SInt16(button->iconSize().width())};
    return Point{kThumbnailPlaceHeight, kThumbnailPlaceWidth};
}

// The main images folder in the ordinary form that the folder lookups take.
std::optional<FSSpec> mainFolderSpec(const FSSpec& main) {
    // The folder form holds the folder's own directory ID; going through its path gives a spec of
    // parent and name instead.
    const std::filesystem::path path = folderFormPath(main);
    FSSpec spec;
    if (path.empty() || myMakeFSSpecFromPath(path, &spec) != noErr)
        return std::nullopt;
    return spec;
}

// `done` means that the exchange ends here without a search; the name counts only when it is
// false.
struct tFolderAnswer {
    bool done = false;
    std::string name;
};

// Only a folder name that is refused brings the question back. Cancel ends the exchange silently,
// an empty name ends it after a message.
tFolderAnswer askFolderId(const FSSpec& main) {
    const std::optional<FSSpec> mainSpec = mainFolderSpec(main);
    while (true) {
        const std::optional<std::string> typed = poseTemplateWindow<std::optional<std::string>>(
            kSelectFolderViewID,
            [](TWindow& window) {
                if (auto* field = findSubViewAs<TEditText>(window, fourCC("fldr"))) {
                    field->SetText(gLastFolderName);
                    field->SelectAll();
                }
            },
            [](OSType answer, TWindow& window) -> std::optional<std::string> {
                auto* field = findSubViewAs<TEditText>(window, fourCC("fldr"));
                if (answer != kOKIdentifier || !field)
                    return std::nullopt;
                return field->GetText();
            },
            std::nullopt);
        // No value means cancelled; an empty string is an answer given with OK, handled next.
        if (!typed)
            return {true, {}};
        if (typed->empty()) {
            DisplayFailureMessage("Folder name can not be an empty string!");
            return {true, {}};
        }
        if (mainSpec && selectedAValidFolder(*mainSpec, Str255::fromUtf8(*typed), true)) {
            // Kept only once the folder is accepted, so the next question, also one repeated after
            // a refusal, starts with the last good name and not the refused one.
            gLastFolderName = *typed;
            return {false, *typed};
        }
    }
}

std::optional<SInt32> askImageId() { return poseImageNumberQuestion(kSelectImageNumberViewID); }

// The menu bar hidden for the exchange and shown again on every way out.
class CMenuBarHidden {
public:
    CMenuBarHidden() { HideMenuBar(); }
    ~CMenuBarHidden() { ShowMenuBar(); }
    // The destructor of a copy would bring the menu bar back while the exchange still ran.
    CMenuBarHidden(const CMenuBarHidden&) = delete;
    CMenuBarHidden& operator=(const CMenuBarHidden&) = delete;
};

} // namespace

TSelectImageWindow::~TSelectImageWindow() = default;

// One layout decides both how many neighbours are searched for and which places are shown. False
// means there is nothing to pose, and the caller must then skip the window.
bool TSelectImageWindow::SetImageToShowSpecs(const FSSpec& mainFolder, SInt32 imageId, const std::string& folderId) {
    const tSelectionLayout layout = currentSelectionLayout();
    tSelectionRequest request;
    request.mainFolder = mainFolder;
    request.imageId = imageId;
    request.folderId = folderId;
    request.neighbours = layout.neighbours;
    // Results of an earlier search are dropped first, so they cannot mix with the new ones.
    fFound = CFoundImages();
    // A search set by the caller takes precedence; without one the file system is searched.
    if (!searchSelectionImages(request, fSearch ? *fSearch : fileSystemImageSearch(), fFound))
        return false;
    if (fFound.Files().empty()) {
        DisplayFailureMessage(cannotFindImageMessage(request).c_str());
        return false;
    }
    if (!FindSubView(kSelectView))
        return false;
    showPlaces(layout);
    return true;
}

void TSelectImageWindow::showPlaces(const tSelectionLayout& layout) {
    auto* holder = findSubViewAs<TSelectImageView>(*this, kSelectView);
    if (!holder)
        return;
    // The layout goes into the holder before anything else, because the check boxes and captions
    // looked up below belong to it.
    TView* placesView = NewTemplateView(layout.viewID, *holder);
    if (!placesView)
        return;
    fPlaces = std::min<short>(layout.places, kMostPlaces);
    // Files beyond the places are not shown: 12 files in a layout of 9 places give found = 9,
    // while the holder is still told 12.
    const short found = short(std::min<size_t>(fFound.Files().size(), size_t(fPlaces)));
    holder->SetNumberOfImages(short(fFound.Files().size()));

    fIconFile = std::make_unique<CIconResourceFile>();
    const Point size = thumbnailSizeIn(*placesView);
    // The thumbnails must be in the file before the loop, which reads them back by place number.
    // Without a file path the window still works, with captions and check boxes but no pictures.
    if (!fIconFile->Path().empty())
        storeSelectionThumbnails(fFound.Files(), fPlaces, fIconFile->Path(), size);

    for (short place = 1; place <= fPlaces; ++place) {
        // Places past the last file get an empty caption and a disabled box, so nothing from the
        // template looks like an image to choose.
        if (auto* caption = findSubViewAs<TStaticText>(*this, placeID('t', place)))
            caption->SetText(place <= found ? fFound.Files()[size_t(place - 1)].name.toUtf8() : std::string());
        auto* icon = findSubViewAs<TCheckBox>(*this, placeID('i', place));
        if (!icon)
            continue;
        auto* button = widgetOf<QAbstractButton>(*icon);
        if (place <= found && !fIconFile->Path().empty())
            if (vorn::tOwnedOffscreen picture = readThumbnailPicture(fIconFile->Path(), place); picture && button)
                button->setIcon(QIcon(QPixmap::fromImage(offscreenToImage(picture.get()))));
        icon->SetEnabled(place <= found);
        icon->SetOn(false);
    }
    // The caller has made sure that at least one file was found, so place 1 is filled; OK pressed
    // at once takes that image.
    if (auto* first = findSubViewAs<TCheckBox>(*this, placeID('i', 1))) {
        first->SetOn(true);
        if (QWidget* widget = widgetOf(*first))
            widget->setFocus();
    }
}

// Place n stands for file n - 1 of the search result. The loop stops at the end of the places or
// of the files, whichever comes first, and keeps the files in the order found.
std::vector<FSSpec> TSelectImageWindow::ChosenFiles() {
    std::vector<FSSpec> chosen;
    for (short place = 1; place <= fPlaces && size_t(place) <= fFound.Files().size(); ++place)
        if (auto* icon = findSubViewAs<TCheckBox>(*this, placeID('i', place)); icon && icon->IsOn())
            chosen.push_back(fFound.Files()[size_t(place - 1)]);
    return chosen;
}

// Counts only the files the handler accepted; without a current handler nothing is added and the
// result is 0.
long TSelectImageWindow::PutSelectedImagesInMainFileList() {
    TVORNFileHandler* handler = getCurrentInputHandler();
    if (!handler)
        return 0;
    long added = 0;
    for (const FSSpec& file : ChosenFiles())
        if (handler->AddFileToList(file))
            ++added;
    return added;
}

// Returns true however the exchange ends, so the result does not tell whether an image was chosen.
bool gotoSelectImageWindow(MImageNumberSearch* search) {
    const FSSpec main = mainImagesFolder();
    // Held in an optional so that reset can bring the menu bar back before the images are shown;
    // an earlier way out still restores it through the destructor.
    std::optional<CMenuBarHidden> menuBar(std::in_place);
    // The backdrop covers the display for the customer: the floating windows (the review's strip
    // and toolbar) would stand over it between the questions, under an alert that refuses an answer.
    CHiddenFloatWindows floating;
    floating.HideUnderAWholeDisplayWindow();
    std::unique_ptr<TWindow> backdrop = NewTemplateWindowOrNull(kSelectBackdropViewID);
    if (backdrop)
        backdrop->Show(true);

    bool selected = false;
    std::string folderId;
    bool done = false;
    // When all folders are searched, the question is skipped and the folder name stays empty.
    if (getMySelectImagePrefs()->searchAllFolders == 0) {
        const tFolderAnswer folder = askFolderId(main);
        done = folder.done;
        folderId = folder.name;
    }
    // Stays empty when either question was given up, so the one test below skips the search in
    // both cases.
    std::optional<SInt32> imageId;
    if (!done)
        imageId = askImageId();
    if (imageId) {
        std::unique_ptr<TWindow> made = NewTemplateWindowOrNull(kSelectImageViewID);
        if (auto* window = dynamic_cast<TSelectImageWindow*>(made.get())) {
            window->SetSearch(search);
            // The window is posed only if the search found something, as && stops at the first
            // false.
            if (window->SetImageToShowSpecs(main, *imageId, folderId) && PoseModally(*window) == kOKIdentifier) {
                // The count is not looked at: OK sets `selected` even if no box was checked or the
                // handler took no file.
                window->PutSelectedImagesInMainFileList();
                selected = true;
            }
            window->Show(false);
        }
    }
    if (backdrop)
        backdrop->Show(false);
    // The backdrop must be gone before the floating windows return, or they would stand over it
    // again.
    backdrop.reset();
    floating.ShowAgain();
    menuBar.reset();

    // This waits until the display is restored, so the chosen images appear in the ordinary
    // windows and not behind the backdrop.
    if (imageId && selected && getMySelectImagePrefs()->showAfterSelecting != 0) {
        inputHandlerShell().UpdateActiveWindow();
        if (TVORNFileHandler* handler = getCurrentInputHandler())
            showChosenImages(*handler);
    }
    return true;
}
