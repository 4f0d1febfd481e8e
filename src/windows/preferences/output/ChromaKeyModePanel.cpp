#include "windows/preferences/output/ChromaKeyModePanel.h"

#include "imaging/ImageFileSettings.h"
#include "layout/files/TemplatePageLimits.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/FileDialogs.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/preferences/output/PopupItems.h"
#include "windows/preferences/output/PopupWords.h"
#include "utilities/files/FileExistence.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/files/FolderLookup.h"
#include "utilities/aliases/HeldChoices.h"
#include "utilities/operator/UserMessages.h"

#include <array>
#include <utility>

namespace {

using R = tNewOneUpPrefStruct;
constexpr OSType kFolderPopup = fourCC("ovfo");
constexpr OSType kZoomCluster = fourCC("whzo");
constexpr OSType kPreviewGroup = fourCC("view");
constexpr OSType kZoomedImage = fourCC("zoo1");
constexpr short kTemplatePrompt = 5;

constexpr std::array<tSwitchWord<R>, 5> kSwitches{{
    {fourCC("matc"), &R::ckMatchOrientation},
    {fourCC("atlo"), &R::keepCKPropertiesInImage},
    {fourCC("clck"), &R::closeCKFolderWindowOnPick},
    {fourCC("arck"), &R::useOrientationTemplates},
    {fourCC("nwca"), &R::useCoreImageColorAdjust},
}};
constexpr std::array<tNumberWord<R>, 1> kNumbers{{{fourCC("dpi "), &R::ckPreviewResolution}}};
constexpr std::array<tPopupWord<R>, 2> kPopups{{
    {fourCC("resi"), &R::ckResizeMode},
    {fourCC("rota"), &R::ckMatchRotation, rotationItem, rotationOfItem},
}};
constexpr std::array<tChoiceWord<R>, 1> kChoices{{
    {kZoomCluster, &R::ckPreviewMode, {kZoomedImage, fourCC("zoo2"), fourCC("zoo3"), 0, 0, 0}, 0},
}};

std::filesystem::path folderPath(const FSSpec& folder) {
    std::filesystem::path path;
    return pathForFolder(folder.vRefNum, folder.parID, &path) == noErr ? path : std::filesystem::path();
}

// A template file chosen through the file dialogs, as a file specification; nothing when cancelled.
std::optional<FSSpec> chooseTemplateFile(const FSSpec& startFolder, OSType fileType) {
    tOpenFileRequest request;
    request.prompt = fileDialogPrompt(kTemplatePrompt);
    request.startFolder = folderPath(startFolder);
    request.fileTypes = {fileType};
    const tFileDialogAnswer chosen = chooseFileToOpen(request);
    FSSpec file;
    if (!chosen || myMakeFSSpecFromPath(*chosen, &file) != noErr)
        return std::nullopt;
    return file;
}

} // namespace

std::span<const tSwitchWord<R>> TNewOneUpPrefs::Switches() const { return kSwitches; }
std::span<const tNumberWord<R>> TNewOneUpPrefs::Numbers() const { return kNumbers; }
std::span<const tPopupWord<R>> TNewOneUpPrefs::Popups() const { return kPopups; }
std::span<const tChoiceWord<R>> TNewOneUpPrefs::Choices() const { return kChoices; }

void TNewOneUpPrefs::DoPostCreate() {
    if (TPopup* popup = Popup(kFolderPopup))
        // By their own names: the choice is stored as the folder is named, and a name stored
        // upper-cased before still shows its folder (the popup matches it in any case).
        setPopupItems(*popup, subfolderNames(gTemplateFSSpec2));
    TSwitchPanel::DoPostCreate();
}

void TNewOneUpPrefs::SetSettings(const R& record) {
    TSwitchPanel::SetSettings(record);
    if (!record.defaultCKTemplateName.empty())
        if (auto* name = findSubViewAs<TStaticText>(*this, fourCC("name")))
            name->SetText(record.defaultCKTemplateName.toUtf8());
    if (!record.ckPreviewTemplateName.empty())
        if (auto* name = findSubViewAs<TStaticText>(*this, fourCC("ptem")))
            name->SetText(record.ckPreviewTemplateName.toUtf8());
    if (TPopup* popup = Popup(kFolderPopup))
        fFolder.Show(*popup, Str255(record.ckFolderName.text()));
    FollowZoom();
}

void TNewOneUpPrefs::SetFactorySettings() {
    if (!CopyFromDefaultPrefFile())
        setMyNewOneUpPrefToFactoryDefaults(&Record());
    SetSettings(Record());
}

void TNewOneUpPrefs::StoreSettings() {
    TSwitchPanel::StoreSettings();
    if (const TPopup* popup = Popup(kFolderPopup))
        if (const std::optional<Str255> chosen = fFolder.Changed(*popup))
            Record().ckFolderName = Str63(chosen->text());
}

void TNewOneUpPrefs::FollowZoom() {
    const TCluster* zoom = Cluster(kZoomCluster);
    if (auto* preview = findSubViewAs<TControl>(*this, kPreviewGroup))
        preview->Show(zoom && zoom->GetChosen() != 0 && zoom->GetChosen() != kZoomedImage);
}

void TNewOneUpPrefs::ChooseTemplate() {
    FSSpec folder = gTemplateFSSpec2;
    if (const TPopup* popup = Popup(kFolderPopup); popup && popup->GetChosenItem() > 0)
        if (const SInt32 own = findFolder(gTemplateFSSpec2, chosenPopupText(*popup).bytes); own > 0)
            folder.parID = own;
    std::optional<FSSpec> file = chooseTemplateFile(folder, kChromaKeyTemplateFileType);
    if (!file)
        return;
    if (!IsExistingTemplateFile2(&*file)) {
        DisplayFailureMessage("This is not a valid ChromaKey Template File\xC9");
        return;
    }
    // The page prints at the current canvas's resolution; one it cannot hold is not taken.
    if (refuseTemplatePage(*file, currentCanvasResolution()))
        return;
    takeRecordChoice("chroma-key template", Record().defaultCKTemplateName, Str31(file->name.text()));
    ShowFolders();
}

void TNewOneUpPrefs::ChoosePreviewTemplate() {
    std::optional<FSSpec> file = chooseTemplateFile(gTemplateFSSpec, kTemplateFileType);
    if (!file)
        return;
    if (!IsExistingTemplateFile(&*file)) {
        DisplayFailureMessage("This is not a valid Template File\xC9");
        return;
    }
    // The preview prints at the resolution the panel shows.
    const TCheckNumberText* resolution = Field(kNumbers[0].control);
    if (refuseTemplatePage(*file, resolution && resolution->GetValue() > 0 ? SInt16(resolution->GetValue()) : 72))
        return;
    takeRecordChoice("chroma-key preview template", Record().ckPreviewTemplateName, Str31(file->name.text()));
    ShowFolders();
}

void TNewOneUpPrefs::ShowFolders() {
    for (const auto& [label, name] : {std::pair{fourCC("name"), &Record().defaultCKTemplateName},
                                      std::pair{fourCC("ptem"), &Record().ckPreviewTemplateName}})
        if (auto* text = findSubViewAs<TStaticText>(*this, label))
            text->SetText(name->toUtf8());
}

void TNewOneUpPrefs::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<TView*>(source);
    const OSType identifier = view ? view->GetIdentifier() : 0;
    // A template is taken before the event goes on, so that the window's check for changes sees it.
    if (identifier == fourCC("link"))
        ChooseTemplate();
    else if (identifier == fourCC("psel"))
        ChoosePreviewTemplate();
    TSwitchPanel::DoEvent(eventNumber, source);
    if (identifier == kZoomCluster)
        FollowZoom();
}
