/*
 * Puts questions about images into modal windows and file dialogs and hands back the answers. A
 * question's window is made anew for each call, filled in, posed, and its fields are passed on
 * only after OK; a window or field that cannot be had counts as a cancelled question. Paths chosen
 * in the dialogs go through specOfChosen, which turns them into the file specs the sitting code
 * takes. Only the rename window leaves something for the next call, its last position and size.
 */
#include "windows/sittings/ImageQuestionsOnScreen.h"

#include "platform/files/Catalogue.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/FileDialogs.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/MacRoman.h"
#include "sittings/MainImagesFolder.h"
#include "utilities/operator/UserMessages.h"

#include <QWidget>

#include <memory>

bool TImageObjectQuestionsOnScreen::AskGroupNumber(long* number) {
    std::unique_ptr<TWindow> dialog = NewTemplateWindowOrNull(kGroupNumberViewID);
    auto* field = dialog ? findSubViewAs<TCheckNumberText>(*dialog, fourCC("stat")) : nullptr;
    if (!field || !number)
        return false;
    // The value is passed on below without another check, so the range 1 to 99 rests on these
    // limits, which must be set before the window is posed.
    field->SetMin(1);
    field->SetMax(99);
    field->SelectAll();
    if (PoseModally(*dialog) != kOKIdentifier)
        return false;
    *number = field->GetValue();
    return true;
}

bool TImageObjectQuestionsOnScreen::AskNewFileName(const Str255& currentName, Str255* newName) {
    std::unique_ptr<TWindow> dialog = NewTemplateWindowOrNull(kRenameViewID);
    auto* field = dialog ? findSubViewAs<TEditText>(*dialog, fourCC("name")) : nullptr;
    if (!field || !newName)
        return false;
    const std::string current = pascalToUtf8(currentName.bytes);
    if (auto* shown = findSubViewAs<TStaticText>(*dialog, fourCC("curn")))
        shown->SetText(current);
    field->SetText(current);
    field->SelectAll();
    QWidget* widget = widgetOf(*dialog);
    // No frame is kept before the first rename, so the template's own position and size stand
    // then.
    if (widget && fRenameFrame) {
        widget->resize(fRenameFrame->width, fRenameFrame->height);
        widget->move(fRenameFrame->left, fRenameFrame->top);
    }
    // A refused name poses the same window again with the typed text still in it, so the operator
    // can correct it; only a usable name or an answer other than OK leaves the loop.
    for (;;) {
        const OSType answer = PoseModally(*dialog);
        // The frame is noted before the answer is looked at, so a cancelled rename is remembered
        // as well.
        if (widget)
            fRenameFrame = tFrame{widget->x(), widget->y(), widget->width(), widget->height()};
        if (answer != kOKIdentifier)
            return false;
        // Whether the name may name a file is decided where the file is renamed; here it has to
        // fit whole, never cut short into another name.
        const std::string typed = utf8ToMacRoman(field->GetText());
        // The length is counted in Mac Roman bytes, the form the name is stored in: an é counts as
        // one here, though it takes two in UTF-8.
        if (!typed.empty() && typed.size() <= Str255::kCapacity) {
            *newName = Str255(typed);
            return true;
        }
        DisplayFailureMessage(typed.empty() ? "Please enter a name for the file." : "That name is too long for a file.");
        field->SelectAll();
    }
}

// `selection` brings the preset choice and takes the new one, while `rotation` only takes: its
// value on entry is not shown. Both stay untouched unless the answer is OK.
OSType TImageHandlerQuestionsOnScreen::AskCustomRotation(OSType* selection, OSType* rotation) {
    std::unique_ptr<TWindow> dialog = NewTemplateWindowOrNull(kCustomRotationViewID);
    auto* which = dialog ? findSubViewAs<TCluster>(*dialog, fourCC("sele")) : nullptr;
    auto* turn = dialog ? findSubViewAs<TCluster>(*dialog, fourCC("rota")) : nullptr;
    if (!which || !turn || !selection || !rotation)
        return kAnswerCancel;
    which->SetChosen(*selection);
    // The clockwise quarter turn is only a fallback for a cluster with nothing chosen; a choice
    // already made in the template stands.
    if (turn->GetChosen() == 0)
        turn->SetChosen(fourCC("90CW"));
    const OSType answer = PoseModally(*dialog);
    if (answer == kOKIdentifier) {
        *selection = which->GetChosen();
        *rotation = turn->GetChosen();
    }
    return answer;
}

std::optional<FSSpec> specOfChosen(const std::filesystem::path& path) {
    FSSpec spec;
    if (myMakeFSSpecFromPath(path, &spec) != noErr)
        return std::nullopt;
    // The catalogue lookup proves that the item exists and tells whether it is a folder.
    tCatalogEntry entry;
    if (getCatalogEntry(spec.vRefNum, spec.parID, Str255(spec.name.text()), &entry) != noErr)
        return std::nullopt;
    // A folder is given by its own directory ID from the entry, since spec.parID is the ID of its
    // parent; a file keeps parent and name.
    return isFolderEntry(entry) ? folderForm(spec.vRefNum, entry.dirID) : spec;
}

std::optional<FSSpec> chooseFolderSpec(short prompt, const FSSpec& start) {
    const tFileDialogAnswer chosen = chooseFolder(prompt, folderFormPath(start));
    return chosen ? specOfChosen(*chosen) : std::nullopt;
}

std::optional<FSSpec> TImageHandlerQuestionsOnScreen::ChooseFolder(short prompt, const FSSpec& start) {
    return chooseFolderSpec(prompt, start);
}

// The dialog yields a single path, so the vector holds exactly one spec. A cancelled dialog or a
// path that is not there gives no vector at all, rather than an empty one.
std::optional<std::vector<FSSpec>> TImageHandlerQuestionsOnScreen::ChooseFilesOrFolders(short prompt,
                                                                                       const FSSpec& start) {
    tOpenFileRequest request;
    request.prompt = fileDialogPrompt(prompt);
    request.startFolder = folderFormPath(start);
    request.kind = FileDialogKind::fileOrFolder;
    const tFileDialogAnswer chosen = chooseFileToOpen(request);
    const std::optional<FSSpec> spec = chosen ? specOfChosen(*chosen) : std::nullopt;
    return spec ? std::optional(std::vector<FSSpec>{*spec}) : std::nullopt;
}
