/*
 * Builds and runs the boxes for opening, choosing and saving files, and the question about unsaved
 * changes. The two builders put Qt's file dialog as a widget into a box of the program's own, with
 * the extra buttons a request asks for. Those buttons end the box themselves and leave their
 * answer as a property on it, so the Present methods look at the properties before the dialog's
 * selection. A cancelled file box gives an empty answer.
 */
#include "windows/framework/FileDialogWindows.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>

namespace {

QString qText(const std::string& text) { return QString::fromStdString(text); }

// Shows what the request lets the operator choose; folders stay, to be opened.
class CRequestFilter : public QSortFilterProxyModel {
public:
    // The filter keeps its own copy of the request, since it lives as long as the dialog it is
    // made for.
    CRequestFilter(tOpenFileRequest request, QObject* parent)
        : QSortFilterProxyModel(parent), fRequest(std::move(request)) {}

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // The rule can only be applied to a file system model; over another model every row shows.
        if (!files)
            return true;
        // `row` and `parent` are the source model's, so they can be used on `files` without
        // mapping.
        const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
        const std::filesystem::path item = info.filePath().toStdString();
        // Folders usually carry the execute permission too, so they are excluded here and left to
        // the common rule below.
        if (fRequest.kind == FileDialogKind::application && !info.isDir() && info.isExecutable())
            return true;
        return fileDialogShows(fRequest, item, info.isDir(), fileTypeOf(item));
    }

private:
    tOpenFileRequest fRequest;
};

// Whether the request narrows what is shown. When it does not, newOpenFileBox sets no proxy model.
bool filters(const tOpenFileRequest& request) {
    return request.kind == FileDialogKind::application || !request.fileTypes.empty() || !request.nameEndings.empty();
}

// The box: the prompt, then the file dialog as a widget; the dialog's own buttons end the box.
std::unique_ptr<QDialog> newBox(const std::string& title, const std::string& prompt, QFileDialog*& dialog) {
    auto box = std::make_unique<QDialog>();
    box->setWindowTitle(qText(title));
    auto* column = new QVBoxLayout(box.get());
    if (!prompt.empty()) {
        auto* label = new QLabel(qText(prompt), box.get());
        label->setObjectName("prompt");
        label->setWordWrap(true);
        column->addWidget(label);
    }
    dialog = new QFileDialog(box.get());
    // A native dialog could be neither placed in the layout nor searched for its parts, as
    // nameEditOf and keepTheDiskAsItIs do.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // A QDialog is a window of its own even with a parent; as a plain widget it sits in the box's
    // layout.
    dialog->setWindowFlags(Qt::Widget);
    dialog->setSizeGripEnabled(false);
    column->addWidget(dialog);
    // The dialog's result becomes the box's, so exec on the box answers Accepted or Rejected for
    // the dialog's own buttons too.
    QObject::connect(dialog, &QFileDialog::finished, box.get(), &QDialog::done);
    box->resize(720, 480);
    return box;
}

// Qt's dialog renames, deletes and moves items on a right-click, a key or a drag, past the program's
// own Trash and records. A chooser that opens or chooses changes nothing on disk; one that saves
// may only make a folder to save into. Called once the dialog's mode is set.
void keepTheDiskAsItIs(QFileDialog& dialog) {
    // Read from the dialog itself, so with the accept mode not yet set a save box would be treated
    // as one that opens.
    const bool saves = dialog.acceptMode() == QFileDialog::AcceptSave;
    dialog.setOption(QFileDialog::ReadOnly, !saves);
    // These are the names Qt gives its own parts. One that is not found is passed over without an
    // error.
    for (const char* action : {"qt_rename_action", "qt_delete_action"})
        if (auto* offered = dialog.findChild<QAction*>(action))
            offered->setVisible(false);
    // The context menu offers New Folder only while this button shows.
    if (auto* newFolder = dialog.findChild<QWidget*>("newFolderButton"); newFolder && !saves)
        newFolder->hide();
    // The Delete key is a shortcut object of its own, so hiding the delete action does not silence
    // it.
    for (QShortcut* key : dialog.findChildren<QShortcut*>())
        if (key->key() == QKeySequence(QKeySequence::Delete))
            key->setEnabled(false);
    // A new folder is still named in place: the dialog opens its editor itself.
    for (QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>()) {
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Stops drags out of the lists as well as drops into them.
        view->setDragDropMode(QAbstractItemView::NoDragDrop);
    }
}

QLineEdit* nameEditOf(QFileDialog& dialog) { return dialog.findChild<QLineEdit*>("fileNameEdit"); }

void proposeName(QFileDialog& dialog, const tProposedName& proposed) {
    dialog.selectFile(qText(proposed.name));
    if (QLineEdit* edit = nameEditOf(dialog)) {
        edit->setText(qText(proposed.name));
        // Set after the text, because setText clears the selection. With "Report.pdf" and a
        // baseLength of 6 only "Report" is selected, so typing replaces the name and keeps the
        // ending.
        edit->setSelection(0, int(proposed.baseLength));
    }
}

// The first selected path, or an empty path when nothing is selected.
std::filesystem::path chosenPath(QFileDialog& dialog) {
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? std::filesystem::path() : std::filesystem::path(chosen.first().toStdString());
}

} // namespace

std::unique_ptr<QDialog> newOpenFileBox(const tOpenFileRequest& request) {
    QFileDialog* dialog = nullptr;
    const bool folders = request.kind == FileDialogKind::folder;
    const std::string title = !request.title.empty() ? request.title : folders ? "Choose a Folder" : "Open";
    std::unique_ptr<QDialog> box = newBox(title, request.prompt, dialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // A folder request takes precedence over `several`: it chooses a single folder.
    dialog->setFileMode(folders           ? QFileDialog::Directory
                        : request.several ? QFileDialog::ExistingFiles
                                          : QFileDialog::ExistingFile);
    dialog->setOption(QFileDialog::ShowDirsOnly, folders);
    dialog->setLabelText(QFileDialog::Accept, folders ? "&Choose" : "&Open");
    if (!request.startFolder.empty())
        dialog->setDirectory(qText(request.startFolder.string()));
    // A folder chooser shows no files, so it needs no filter. The dialog is the filter's parent
    // and deletes it.
    if (!folders && filters(request))
        dialog->setProxyModel(new CRequestFilter(request, dialog));
    if (request.kind == FileDialogKind::fileOrFolder) {
        // Qt's dialog opens a folder rather than choosing it: the folder shown is chosen here.
        auto* chooseFolder = new QPushButton("Choose &This Folder", box.get());
        chooseFolder->setObjectName("chooseFolder");
        box->layout()->addWidget(chooseFolder);
        // The lambda takes plain pointers because the unique_ptr moves to the caller. With the box
        // as the connection's context, the connection ends when the box goes.
        QObject::connect(chooseFolder, &QPushButton::clicked, box.get(), [box = box.get(), dialog] {
            // The folder being shown is recorded, not an item selected in it. It is set before
            // accept, which ends the box's exec.
            box->setProperty("chosenFolder", dialog->directory().absolutePath());
            box->accept();
        });
    }
    if (!request.ownButton.empty()) {
        auto* own = new QPushButton(qText(request.ownButton), box.get());
        own->setObjectName("ownButton");
        box->layout()->addWidget(own);
        box->layout()->setAlignment(own, Qt::AlignLeft);
        QObject::connect(own, &QPushButton::clicked, box.get(), [box = box.get()] {
            // The box is accepted without the file dialog having a say, so no file need be
            // selected; the property tells this apart from a chosen file.
            box->setProperty("ownButtonPressed", true);
            box->accept();
        });
    }
    // Comes last, as it needs the accept mode and the dialog's parts in place.
    keepTheDiskAsItIs(*dialog);
    return box;
}

std::unique_ptr<QDialog> newSaveFileBox(const tSaveFileRequest& request) {
    QFileDialog* dialog = nullptr;
    const std::string title = !request.title.empty() ? request.title : request.types.empty() ? "Save" : "Save As…";
    std::unique_ptr<QDialog> box = newBox(title, request.prompt, dialog);
    // In this mode Qt's dialog asks by itself before an existing file is chosen for replacing.
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    if (!request.startFolder.empty())
        dialog->setDirectory(qText(request.startFolder.string()));
    if (!request.types.empty()) {
        QStringList popup;
        // Types are numbered from 1 as menu items are, while the vector counts from 0: item 1
        // reads types[0].
        for (short item = 1; item <= short(request.types.size()); ++item) {
            const std::string extension = saveAsTypeExtension(request, item);
            // A type named "Text" with the extension "txt" reads "Text (*.txt)". The filter's text
            // is also how the type is found again later, so of two equal entries the first is
            // always meant.
            popup << qText(request.types[size_t(item - 1)].name + " (*." + extension + ")");
        }
        dialog->setNameFilters(popup);
        // Tells chosenSaveType that the box offers types; without it the answer is 0.
        box->setProperty("typePopup", true);
        // With three types, an initialType of 0 becomes 1 and one of 7 becomes 3, so the popup is
        // never read outside its range.
        const short initial = std::clamp<short>(request.initialType, 1, short(popup.size()));
        dialog->selectNameFilter(popup.at(initial - 1));
        QObject::connect(dialog, &QFileDialog::filterSelected, dialog, [dialog, request](const QString& filter) {
            const short item = short(dialog->nameFilters().indexOf(filter) + 1);
            const QLineEdit* edit = nameEditOf(*dialog);
            // The new name is made from what stands in the name field now, not from the request's
            // first proposal, so the operator's own name is not lost when the type changes.
            const std::string typed = edit ? edit->text().toStdString() : std::string();
            proposeName(*dialog, swapExtension(typed, saveAsTypeExtension(request, item)));
        });
    } else if (!request.requiredExtension.empty()) {
        // Qt adds this suffix to a typed name that has none. It is used only when no types are
        // offered.
        dialog->setDefaultSuffix(qText(request.requiredExtension));
    }
    proposeName(*dialog, initialSaveName(request));
    keepTheDiskAsItIs(*dialog);
    return box;
}

QFileDialog* fileDialogOf(QDialog& box) { return box.findChild<QFileDialog*>(); }

short chosenSaveType(QDialog& box) {
    QFileDialog* dialog = fileDialogOf(box);
    if (!dialog || !box.property("typePopup").toBool())
        return 0;
    // The position found counts from 0 and the answer from 1: position 2 gives 3. A filter not in
    // the list gives -1, which is raised to 0 and so answers the first type.
    return short(std::max<qsizetype>(dialog->nameFilters().indexOf(dialog->selectedNameFilter()), 0) + 1);
}

tFileDialogAnswer TFileDialogWindows::PresentOpenFile(const tOpenFileRequest& request) {
    // The outcome's button flag is dropped, so a press of the request's own button looks like a
    // cancelled box here.
    return PresentOpenFileOrButton(request).file;
}

tOpenFileOutcome TFileDialogWindows::PresentOpenFileOrButton(const tOpenFileRequest& request) {
    const std::unique_ptr<QDialog> box = newOpenFileBox(request);
    if (box->exec() != QDialog::Accepted)
        return {};
    // Asked before the selection, as a file may be selected while the own button is pressed; that
    // file is not the answer.
    if (box->property("ownButtonPressed").toBool())
        return {std::nullopt, true};
    const QVariant folder = box->property("chosenFolder");
    const std::filesystem::path chosen =
        folder.isValid() ? std::filesystem::path(folder.toString().toStdString()) : chosenPath(*fileDialogOf(*box));
    // An accepted box with no path counts as no answer rather than as an empty path.
    return {chosen.empty() ? tFileDialogAnswer() : tFileDialogAnswer(chosen), false};
}

std::vector<std::filesystem::path> TFileDialogWindows::PresentOpenFiles(const tOpenFileRequest& request) {
    const std::unique_ptr<QDialog> box = newOpenFileBox(request);
    if (box->exec() != QDialog::Accepted)
        return {};
    // A folder chosen with the extra button is the whole answer, whatever is selected in the list.
    if (const QVariant folder = box->property("chosenFolder"); folder.isValid())
        return {std::filesystem::path(folder.toString().toStdString())};
    std::vector<std::filesystem::path> chosen;
    for (const QString& file : fileDialogOf(*box)->selectedFiles())
        chosen.emplace_back(file.toStdString());
    return chosen;
}

tSaveFileAnswer TFileDialogWindows::PresentSaveFile(const tSaveFileRequest& request) {
    const std::unique_ptr<QDialog> box = newSaveFileBox(request);
    if (box->exec() != QDialog::Accepted)
        return {};
    const std::filesystem::path chosen = chosenPath(*fileDialogOf(*box));
    if (chosen.empty())
        return {};
    // The type is 0 when no types were offered, else counted from 1. Both values are read while
    // the box still exists.
    return {chosen, chosenSaveType(*box)};
}

short TFileDialogWindows::PresentSaveChanges(const tSaveChangesRequest& request) {
    QMessageBox box(QMessageBox::Warning, "Save Changes",
                    "Do you want to save the changes to “" + qText(request.documentName) + "” before closing?",
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Save);
    // Escape or closing the box answers Cancel, which falls to the default below, so the document
    // is neither saved nor discarded by accident.
    box.setEscapeButton(QMessageBox::Cancel);
    // Only the label changes: the button still answers as Discard in the switch.
    box.button(QMessageBox::Discard)->setText("&Don't Save");
    switch (box.exec()) {
    case QMessageBox::Save:
        return kSaveChanges;
    case QMessageBox::Discard:
        return kDiscardChanges;
    default:
        return kCancelClosing;
    }
}
