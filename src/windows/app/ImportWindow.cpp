/*
 * Keeps no list of its own: the chosen images sit in a list outside the window, which an add event
 * extends and ShowList copies into the view. CheckBeforeOK hands over the typed folder name and
 * reports whether the import succeeded. Creation and destruction both clear the outside list, so
 * the import has to run while the window still exists.
 */
#include "windows/app/ImportWindow.h"

#include "app/ImageImport.h"
#include "platform/framework/FileDialogs.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "platform/toolbox/FourCharCode.h"

namespace {

constexpr OSType kAddImages = fourCC("addi");
constexpr OSType kList = fourCC("list");
constexpr OSType kFolderName = fourCC("name");
constexpr short kChooseImagesPrompt = 12;

} // namespace

TImportWindow::~TImportWindow() { clearImagesToImport(); }

void TImportWindow::DoPostCreate() {
    TWindow::DoPostCreate();
    // What the list held before is no part of this import.
    clearImagesToImport();
    ShowList();
}

void TImportWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<TView*>(source);
    if (view && view->GetIdentifier() == kAddImages) {
        tOpenFileRequest request;
        request.prompt = fileDialogPrompt(kChooseImagesPrompt);
        request.kind = FileDialogKind::fileOrFolder;
        if (const tFileDialogAnswer chosen = chooseFileToOpen(request)) {
            addImagesToImport({chosen->string()});
            ShowList();
        }
        return;
    }
    TWindow::DoEvent(eventNumber, source);
}

bool TImportWindow::CheckBeforeOK() {
    auto* name = findSubViewAs<TEditText>(*this, kFolderName);
    // A window without the name field passes an empty name instead of failing here. Any result
    // other than imported gives false.
    return importImagesIntoNewFolder(name ? name->GetText() : std::string()) == tImportResult::imported;
}

void TImportWindow::ShowList() {
    if (auto* list = findSubViewAs<TListView>(*this, kList))
        list->SetItems(imagesToImport());
}
