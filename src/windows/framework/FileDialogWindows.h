#pragma once
// The file dialogs on a display: the presenter of the file-dialog questions (FileDialogs.h)
// over Qt's own file dialog, shown inside a box with the request's prompt above it so that the
// operator reads what is asked. Filters follow the request (the file types through the type
// reader, the name endings, folders always shown); a save dialog's type popup is the dialog's
// list of file types: choosing one gives the proposed name that type's extension and selects
// its base. A request for a file or a folder adds "Choose This Folder", which takes the folder
// shown; a request with a button of its own shows it below the list. A dialog that opens or
// chooses offers no Rename, Delete or New Folder and takes no drop, so it changes nothing on disk;
// a save dialog may make a folder. "Save the changes?" is a message box: Save, Don't Save, Cancel.

#include "platform/framework/FileDialogs.h"

#include <memory>

class QDialog;
class QFileDialog;

class TFileDialogWindows final : public MFileDialogPresenter {
public:
    tFileDialogAnswer PresentOpenFile(const tOpenFileRequest& request) override;
    tOpenFileOutcome PresentOpenFileOrButton(const tOpenFileRequest& request) override;
    std::vector<std::filesystem::path> PresentOpenFiles(const tOpenFileRequest& request) override;
    tSaveFileAnswer PresentSaveFile(const tSaveFileRequest& request) override;
    short PresentSaveChanges(const tSaveChangesRequest& request) override;
};

// The box of a request, not yet shown, with its file dialog inside (fileDialogOf). For the
// presenter and for tests that look at or drive the dialog.
std::unique_ptr<QDialog> newOpenFileBox(const tOpenFileRequest& request);
std::unique_ptr<QDialog> newSaveFileBox(const tSaveFileRequest& request);
QFileDialog* fileDialogOf(QDialog& box);
// The type item the save box's popup shows, from 1; 0 without a popup.
short chosenSaveType(QDialog& box);
