/*
 * Two settings windows that choose the graphic of an object: a file picked by the operator, or a
 * group photo picked by number. Each keeps its choice in fFile and fCategory, which FillControls
 * loads from the object and SetSettings shows. Apply hands ChangeObject a pair of functions, one
 * that sets the new values and one that puts the old ones back. In the file window a successful
 * choice is applied at once, while the check boxes and the mode wait for Apply.
 */
#include "windows/layout/OverlayFileSettingsWindows.h"

#include "layout/graphics/GraphicDecoding.h"

#include "layout/graphics/GraphicsFolder.h"
#include "layout/objects/OverlayObjects.h"
#include "windows/layout/LayoutView.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/MacNames.h"
#include "platform/framework/EventThread.h"
#include "platform/framework/FileDialogs.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "utilities/operator/UserMessages.h"

#include <QComboBox>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

constexpr OSType kChooseButton = fourCC("slfi");
constexpr OSType kFollowsCurrent = fourCC("usec");
constexpr OSType kStatic = fourCC("stat");
constexpr OSType kModeCluster = fourCC("clus");
constexpr OSType kFirstMode = fourCC("mod0");
constexpr OSType kNumberPopup = fourCC("numb");
constexpr short kGroupPhotoCount = 99;

// A volume number of -999 stands for no file chosen.
bool isSet(const FSSpec& file) { return file.vRefNum != -999; }

bool sameFile(const FSSpec& a, const FSSpec& b) {
    return a.vRefNum == b.vRefNum && a.parID == b.parID && a.name == b.name;
}

// The name of the folder that holds the file; empty when it cannot be told.
Str31 folderNameOf(const FSSpec& file) {
    // The spec knows its folder only by number, so the folder is turned into a path and the path
    // into a spec of its own, which carries the name.
    std::filesystem::path folder;
    FSSpec folderSpec;
    if (file.parID < 0 || pathForFolder(file.vRefNum, file.parID, &folder) != noErr ||
        myMakeFSSpecFromPath(folder, &folderSpec) != noErr)
        return Str31();
    // Cut to the 31 characters that a Str31 can hold.
    return Str31(folderSpec.name.text().substr(0, 31));
}

void showText(TView& window, OSType id, const std::string& utf8) {
    if (auto* text = findSubViewAs<TStaticText>(window, id))
        text->SetText(utf8);
}

// Hides the graphics' cache files while a dialog lists the graphics folder.
class CCacheFilesHidden {
public:
    CCacheFilesHidden() { showHideCacheFilesInFolder(gOverlayFilesFSSpec, false); }
    // The destructor shows the files again however the block is left, and copying is barred so
    // that this happens once.
    ~CCacheFilesHidden() { showHideCacheFilesInFolder(gOverlayFilesFSSpec, true); }
    CCacheFilesHidden(const CCacheFilesHidden&) = delete;
    CCacheFilesHidden& operator=(const CCacheFilesHidden&) = delete;
};

// A full copy by value of what Apply may change, so that doing and undoing need neither the window
// nor its controls.
struct tFileOverlaySettings {
    FSSpec file;
    Str31 category;
    bool useCurrentCategory;
    bool isStatic;
    SInt16 kind;
    CLongRect_AC bounds;
    Rect graphicSize;
};

tFileOverlaySettings settingsOf(const TFileOverlayObject& o) {
    // The values are matched to the struct's members by position, so both lists must keep the same
    // order.
    return {o.fGraphicFile, o.fCategory, o.fUseCurrentCategory, o.fStatic, o.fKind, o.Bounds(), o.fGraphicSize};
}

void setFields(TFileOverlayObject& o, const tFileOverlaySettings& s) {
    o.fGraphicFile = s.file;
    o.fCategory = s.category;
    o.fUseCurrentCategory = s.useCurrentCategory;
    o.fStatic = s.isStatic;
    o.fKind = s.kind;
    o.SetBounds(s.bounds);
    o.fGraphicSize = s.graphicSize;
    // The graphic already loaded belongs to the earlier settings, so it is dropped both on
    // applying and on undoing.
    o.fGraphic.reset();
}

// The graphic's size at 72 dots per inch, loaded the way the page draws it; nothing when it
// cannot be found or read.
std::optional<Rect> graphicSizeOf(const TFileOverlayObject& object, const FSSpec& file, const Str31& category) {
    // A clone does the loading, so the object on the page keeps its file, size and loaded graphic
    // while the new one is tried.
    auto probe = std::unique_ptr<TFileOverlayObject>(static_cast<TFileOverlayObject*>(object.Clone().release()));
    probe->fGraphicFile = file;
    probe->fCategory = category;
    probe->fKind = 1; // looked up in the chosen category, whatever the object follows
    bool loaded = false;
    // The lambda writes to a local variable by reference, so this relies on the call returning
    // only after the work is done.
    vorn::runOffEventThread([&] { loaded = probe->GetOverlayOffscreenFromRecordNumber() != nullptr; });
    if (!loaded)
        return std::nullopt;
    return probe->fGraphicSize;
}

} // namespace

// Reads the number back from a name, ignoring case: "Group Photo 7" gives 7 and "group photo 12"
// gives 12. Anything else falls back to 1, such as "Group Photo 0", or "Group Photo 7.jpg", where
// characters 13 and 14 are "7.".
short groupPhotoItemOfName(const std::string& name) {
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    if (upper.size() < 13 || upper.compare(0, 11, "GROUP PHOTO") != 0)
        return 1;
    // Character 13 alone when 14 is a blank, else 13 and 14.
    const std::string digits = upper.size() >= 14 && upper[13] != ' ' ? upper.substr(12, 2) : upper.substr(12, 1);
    if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
        return 1;
    // There are one or two characters here and both are known to be digits, so stoi cannot throw.
    const int number = std::stoi(digits);
    return number >= 1 && number <= kGroupPhotoCount ? short(number) : 1;
}

// groupPhotoItemOfName expects the number from character 13 on, so the two must change together.
std::string groupPhotoFileName(short number) { return "Group Photo " + std::to_string(number); }

CLongRect_AC fitGraphicInBounds(const CLongRect_AC& bounds, SInt32 graphicWidth, SInt32 graphicHeight) {
    // Widened to double before subtracting, so that far-apart 32-bit edges cannot overflow.
    const double width = double(bounds.right) - bounds.left, height = double(bounds.bottom) - bounds.top;
    if (graphicWidth <= 0 || graphicHeight <= 0 || width <= 0 || height <= 0)
        return bounds;
    // The smaller ratio makes both sides fit. A graphic of 400 by 100 in bounds of 200 by 100 gets
    // 0.5 and becomes 200 by 50; one of 50 by 50 gets 2 and grows to 100 by 100. The top left
    // stays put.
    const double scale = std::min(width / graphicWidth, height / graphicHeight);
    return {bounds.top, bounds.left, bounds.top + SInt32(std::lround(graphicHeight * scale)),
            bounds.left + SInt32(std::lround(graphicWidth * scale))};
}

// --- TFileOverlaySettingsWindow ---

TFileOverlayObject* TFileOverlaySettingsWindow::Overlay() const {
    return dynamic_cast<TFileOverlayObject*>(GetObject());
}

void TFileOverlaySettingsWindow::FillControls() {
    const TFileOverlayObject* overlay = Overlay();
    if (!overlay)
        return;
    // These copies are what Apply later compares with the object to tell whether a new graphic was
    // chosen.
    fFile = overlay->fGraphicFile;
    fCategory = overlay->fCategory;
    fUseCurrentCategory = overlay->fUseCurrentCategory;
    showText(*this, fourCC("file"), overlay->fGraphicFile.name.toUtf8());
    showText(*this, fourCC("fold"), overlay->fCategory.toUtf8());
    ShowOn(kFollowsCurrent, overlay->fUseCurrentCategory);
    ShowOn(kStatic, overlay->fStatic);
    if (auto* cluster = findSubViewAs<TCluster>(*this, kModeCluster))
        cluster->SetChosen(kFirstMode + OSType(std::max<SInt16>(overlay->fKind, 0)));
}

void TFileOverlaySettingsWindow::SetSettings() {
    ShowOn(kFollowsCurrent, fUseCurrentCategory);
    if (!isSet(fFile))
        return;
    // The category is the name of the folder the file lies in. It must be set before Apply, which
    // writes it with the file.
    fCategory = folderNameOf(fFile);
    showText(*this, fourCC("file"), fFile.name.toUtf8());
    showText(*this, fourCC("fold"), fCategory.toUtf8());
}

bool TFileOverlaySettingsWindow::SelectOverlayFile() {
    TLayoutView* owner = GetOwnerView();
    if (!Overlay() || !owner || !owner->HoldsObject(Overlay()))
        return false;
    tFileDialogAnswer chosen;
    {
        // The block ends as soon as the dialog is answered, so the cache files are shown again
        // before any message about the choice appears.
        const CCacheFilesHidden hidden;
        tOpenFileRequest request;
        request.title = "Choose a Graphics file(s)\xE2\x80\xA6";
        request.prompt = fileDialogPrompt(kChooseGraphicPrompt);
        request.fileTypes = graphicFileTypes();
        request.nameEndings = graphicNameEndings();
        request.endingCase = EndingCase::any;
        std::filesystem::path graphicsFolder;
        // When the graphics folder cannot be found, the request keeps its default start folder.
        if (pathForFolder(gOverlayFilesFSSpec.vRefNum, gOverlayFilesFSSpec.parID, &graphicsFolder) == noErr)
            request.startFolder = graphicsFolder;
        chosen = chooseFileToOpen(request);
    }
    if (!chosen || !validateFSSpec(*chosen))
        return false;
    std::error_code error;
    // Symbolic links are followed, so the folder and name kept are those of the file itself. On
    // failure the name stays empty and the choice is refused below.
    const std::filesystem::path real = std::filesystem::canonical(*chosen, error);
    const std::optional<std::string> name = error ? std::nullopt : macNameFromPosixName(real.filename().string());
    FSSpec file;
    if (!name || myMakeFSSpecFromPath(real, &file) != noErr) {
        DisplayFailureMessage("The graphic cannot be used: its name cannot be kept in a template. Please rename it and "
                             "choose it again.");
        return false;
    }
    // A long name would be kept in its shortened form, which names no graphic in another folder.
    if (!acceptGraphicName(*name))
        return false;
    if (!isReadableGraphic(real)) {
        DisplayFailureMessage("The file \"" + real.filename().string() +
                               "\" is not a picture the station can read, so it cannot be the graphic. Please choose "
                               "a PNG, JPEG, TIFF, Photoshop, PICT or Targa file.");
        return false;
    }
    // Set only after each check has passed, so a refused file leaves the earlier choice in place.
    fFile = file;
    SetSettings();
    Apply();
    return true;
}

void TFileOverlaySettingsWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<TView*>(source);
    const OSType id = view ? view->GetIdentifier() : 0;
    if (id == kChooseButton) {
        SelectOverlayFile();
        return;
    }
    if (id == kFollowsCurrent) {
        if (const auto* box = dynamic_cast<const TCheckBox*>(view))
            fUseCurrentCategory = box->IsOn();
        return;
    }
    TSettingsWindow::DoEvent(eventNumber, source);
}

void TFileOverlaySettingsWindow::Apply() {
    const TFileOverlayObject* overlay = Overlay();
    if (!overlay)
        return;
    // Starting from the object's present settings leaves alone whatever the controls do not show,
    // and gives the undo its values.
    const tFileOverlaySettings before = settingsOf(*overlay);
    tFileOverlaySettings after = before;
    after.useCurrentCategory = fUseCurrentCategory;
    if (const auto* box = findSubViewAs<TCheckBox>(*this, kStatic))
        after.isStatic = box->IsOn();
    // With no mode button chosen the identifier is 0, and the object's kind stays as it is.
    if (const auto* cluster = findSubViewAs<TCluster>(*this, kModeCluster); cluster && cluster->GetChosen())
        after.kind = SInt16(cluster->GetChosen() - kFirstMode);
    // A new graphic takes its proportions inside the object's bounds; the same one leaves the
    // object where and as large as the operator made it.
    if (!sameFile(fFile, before.file) || fCategory != before.category) {
        after.file = fFile;
        after.category = fCategory;
        // A graphic that cannot be loaded still becomes the object's file and category; only the
        // bounds and the size stay as they were.
        if (const std::optional<Rect> size = graphicSizeOf(*overlay, fFile, fCategory)) {
            after.graphicSize = *size;
            after.bounds = fitGraphicInBounds(before.bounds, IntToFixed(size->right - size->left),
                                              IntToFixed(size->bottom - size->top));
        }
    }
    // Both functions capture their settings by value, so they stay valid after this call returns.
    ChangeObject([after](TLayoutObject& object) { setFields(static_cast<TFileOverlayObject&>(object), after); },
                 [before](TLayoutObject& object) { setFields(static_cast<TFileOverlayObject&>(object), before); });
}

// --- TGroupPhotoSettingsWindow ---

TGroupPhotoObject* TGroupPhotoSettingsWindow::GroupPhoto() const {
    return dynamic_cast<TGroupPhotoObject*>(GetObject());
}

void TGroupPhotoSettingsWindow::DoPostCreate() {
    TSettingsWindow::DoPostCreate();
    auto* popup = findSubViewAs<TPopup>(*this, kNumberPopup);
    auto* combo = popup ? widgetOf<QComboBox>(*popup) : nullptr;
    // The list is rebuilt only when the view resource gave it fewer than 99 items. Item and number
    // must agree, as Apply takes the item chosen for the photo's number.
    if (!combo || combo->count() >= kGroupPhotoCount)
        return;
    // Clearing and filling the box changes its current item; with its signals blocked this is not
    // taken for a choice by the operator.
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (short number = 1; number <= kGroupPhotoCount; ++number)
        combo->addItem(QString::fromStdString(groupPhotoFileName(number)));
    popup->SetChosenItem(1);
}

void TGroupPhotoSettingsWindow::FillControls() {
    const TGroupPhotoObject* photo = GroupPhoto();
    if (!photo)
        return;
    fFile = photo->fPictureFile;
    fCategory = photo->fCategory;
    // The number is read from the file's name, so a name that is not a group photo's shows item 1
    // while the object keeps its file until Apply.
    ShowItem(kNumberPopup, groupPhotoItemOfName(std::string(fFile.name.text())));
    SetSettings();
}

void TGroupPhotoSettingsWindow::SetSettings() {
    // A slot that names its group photo shows it, kept where its folder is or by its name alone
    // (then in the slot's own category).
    if (fFile.name.empty())
        return;
    // When the folder cannot be told, the category taken from the object stays.
    if (const Str31 folder = folderNameOf(fFile); !folder.empty())
        fCategory = folder;
    showText(*this, fourCC("file"), fFile.name.toUtf8());
    showText(*this, fourCC("fold"), fCategory.toUtf8());
}

void TGroupPhotoSettingsWindow::Apply() {
    const TGroupPhotoObject* photo = GroupPhoto();
    const auto* popup = findSubViewAs<TPopup>(*this, kNumberPopup);
    if (!photo || !popup)
        return;
    // A popup with nothing chosen, item 0, counts as photo 1.
    const short number = std::clamp<short>(popup->GetChosenItem(), 1, kGroupPhotoCount);
    // Without the group photo folder the slot names no folder (-1) and so finds no graphic there.
    fFile = TGroupPhotoObject::FolderFileNamed(Str63(groupPhotoFileName(number)));
    SetSettings();
    const FSSpec before = photo->fPictureFile;
    const FSSpec after = fFile;
    // Only the file is written to the object; fCategory serves the window's display. The undo puts
    // back the whole earlier spec, folder included.
    ChangeObject([after](TLayoutObject& object) { static_cast<TGroupPhotoObject&>(object).fPictureFile = after; },
                 [before](TLayoutObject& object) { static_cast<TGroupPhotoObject&>(object).fPictureFile = before; });
}
