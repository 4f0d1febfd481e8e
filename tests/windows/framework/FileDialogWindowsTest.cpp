/*
 * Tests the open, save, folder and save-changes dialogs both as boxes built and inspected directly
 * and as modal calls answered by a scripted operator. For a modal call, a test first queues an
 * action that runs once the dialog's event loop is up, then makes the call and checks its answer.
 * The helpers reach into Qt's own file dialog by the object names of its inner widgets and wait
 * for its folder listing, which is filled in the background. Each test works in a temporary
 * folder, while the file type reader is a global that the fixture replaces and restores.
 */
#include "windows/framework/FileDialogWindows.h"
#include "support/TempDir.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// Finds the field by the name Qt's dialog gives it, and throws when it is missing, as a reference
// can't be null.
QLineEdit& nameEdit(QDialog& box) {
    auto* edit = fileDialogOf(box)->findChild<QLineEdit*>("fileNameEdit");
    if (!edit)
        throw std::runtime_error("the file dialog has no name field");
    return *edit;
}

// Runs `act` on the modal box once it is up.
void whenUp(const std::function<void(QWidget&)>& act) {
    // The timer fires when an event loop next runs, which is the modal loop of the Present call
    // that follows; whenUp() must therefore come before that call. The action is copied into the
    // timer's function, so a temporary may be passed.
    QTimer::singleShot(0, [act] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) {
            ADD_FAILURE() << "no dialog is up";
            return;
        }
        act(*box);
        // A box the action didn't finish is closed here; otherwise the modal call would wait
        // forever for an answer.
        if (box->isVisible())
            box->close();
    });
}

// The names the dialog lists in its folder, once it has read the folder.
std::set<std::string> listedNames(QFileDialog& dialog) {
    auto* list = dialog.findChild<QListView*>("listView");
    if (!list)
        return {};
    // Takes one reading of the rows below the folder shown, which is the list's root and not the
    // model's own.
    const auto names = [list] {
        std::set<std::string> shown;
        const QModelIndex root = list->rootIndex();
        for (int row = 0; row < list->model()->rowCount(root); ++row)
            shown.insert(list->model()->index(row, 0, root).data().toString().toStdString());
        return shown;
    };
    // The folder is read on another thread; wait until the listing has stopped growing.
    std::set<std::string> last;
    // Done after five readings in a row that are alike and not empty, with 10 ms between them.
    // After 200 rounds, about two seconds, it gives up and returns the last reading, so a folder
    // with nothing to show takes the full time and gives an empty set.
    for (int settled = 0, wait = 0; settled < 5 && wait < 200; ++wait) {
        QTest::qWait(10);
        const std::set<std::string> now = names();
        settled = now == last && !now.empty() ? settled + 1 : 0;
        last = now;
    }
    return last;
}

// What is on disk below the folder: every path and its size (0 for a folder).
std::set<std::pair<std::string, std::uintmax_t>> diskBelow(const std::filesystem::path& folder) {
    // Two snapshots differ when something was added, removed, renamed or changed in size. For the
    // folder used below they hold {"Sitting 1", 0} and {"b.txt", 4}, as "kept" has four bytes. New
    // contents of the same length would go unnoticed.
    std::set<std::pair<std::string, std::uintmax_t>> items;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        items.emplace(entry.path().lexically_relative(folder).string(), entry.is_directory() ? 0 : entry.file_size());
    return items;
}

// The texts of the items a context menu of the list offers (shown and enabled), the menu closed.
// Read from a timer, as the dialog may run its menu in a loop of its own.
std::set<std::string> offeredOnARightClick(QListView& list, const QPoint& where) {
    std::set<std::string> offered;
    // Set when the first menu is read, so later ticks of the timer don't read another one.
    bool seen = false;
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] {
        // The timer keeps ticking until a menu is up, so it doesn't matter how long the menu takes
        // to open.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || seen)
            return;
        seen = true;
        // The & that marks a mnemonic is removed, so that "&Delete" and "Delete" compare alike.
        for (const QAction* action : menu->actions())
            if (action->isVisible() && action->isEnabled() && !action->isSeparator())
                offered.insert(QString(action->text()).remove('&').toStdString());
        menu->close();
    });
    // Has to run before the event is sent: if the menu runs its own loop, sendEvent() returns only
    // after the reader has closed it.
    reader.start(10);
    QContextMenuEvent press(QContextMenuEvent::Mouse, where, list.viewport()->mapToGlobal(where));
    QApplication::sendEvent(list.viewport(), &press);
    // Also covers a menu that opens without a loop of its own, where sendEvent() returns at once.
    // Waiting for the popup to be gone keeps it from catching later input.
    EXPECT_TRUE(QTest::qWaitFor([&] { return seen && !QApplication::activePopupWidget(); }, 5000))
        << "the right-click opened no menu";
    return offered;
}

// While it runs, any question the dialog asks ("delete it?", "replace it?") is answered Yes.
class CYesToEveryQuestion {
public:
    CYesToEveryQuestion() {
        // Looks every 10 ms, because a question opens its own modal loop in the middle of the key
        // press that caused it. Message boxes without a Yes button are left alone.
        QObject::connect(&fTimer, &QTimer::timeout, [] {
            if (auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                if (QAbstractButton* yes = question->button(QMessageBox::Yes))
                    yes->click();
        });
        fTimer.start(10);
    }

private:
    // Destroying the timer ends the answering, so the object's scope limits how long questions are
    // answered.
    QTimer fTimer;
};

class FileDialogWindowsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { vorn::test::ensureWidgetApplication(); }
    // install() hands back the reader that was there before; TearDown() puts it back so that the
    // replacement doesn't reach tests of other suites.
    void SetUp() override { fPreviousReader = gFileTypeReader.install(&typeOf); }
    void TearDown() override { gFileTypeReader.install(fPreviousReader); }

    // Files named "*.text-type" carry the type 'TEXT'.
    static OSType typeOf(const std::filesystem::path& item) {
        // Zero stands for no known type, so such files can be listed by their name only.
        return item.extension() == ".text-type" ? kTextFileType : 0;
    }

    TempDir fFolder;
    FileTypeReader fPreviousReader = nullptr;
};

TEST_F(FileDialogWindowsTest, TheSaveAsPopupSwapsTheProposedNamesExtension) {
    // A global setting that fills in for a type without an extension, here "Default".
    setDefaultExtension("jpg");
    tSaveFileRequest request;
    request.prompt = "Save the composite as:";
    request.startFolder = fFolder.path();
    request.types = {{"Default", ""}, {"TIFF", "tif"}, {"Photoshop", "psd"}};
    // Counted from 1, so 2 is TIFF, and the box must open with that extension on the name.
    request.initialType = 2;
    const std::unique_ptr<QDialog> box = newSaveFileBox(request);
    box->show();
    vorn::test::processEvents();
    QFileDialog& dialog = *fileDialogOf(*box);
    EXPECT_EQ(box->windowTitle(), "Save As…");
    EXPECT_EQ(box->findChild<QLabel*>("prompt")->text(), "Save the composite as:");
    EXPECT_EQ(dialog.nameFilters(), QStringList({"Default (*.jpg)", "TIFF (*.tif)", "Photoshop (*.psd)"}));
    EXPECT_EQ(nameEdit(*box).text(), "Untitled.tif");
    // Only the part before the extension is selected, so typing replaces the name and keeps the
    // ".tif".
    EXPECT_EQ(nameEdit(*box).selectedText(), "Untitled");
    EXPECT_EQ(chosenSaveType(*box), 2);

    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    // As the operator's choice in the popup: the index, then the item's text.
    const auto choose = [types](int index) {
        // Setting the index from code doesn't emit the activated signals, which Qt keeps for the
        // user's own choice, so they are emitted by hand.
        types->setCurrentIndex(index);
        Q_EMIT types->activated(index);
        Q_EMIT types->textActivated(types->itemText(index));
        vorn::test::processEvents();
    };
    choose(0);
    EXPECT_EQ(nameEdit(*box).text(), "Untitled.jpg");
    EXPECT_EQ(nameEdit(*box).selectedText(), "Untitled");
    // The popup's index 0 is type 1, the same counting as initialType.
    EXPECT_EQ(chosenSaveType(*box), 1);

    // A name the operator typed must survive the change of type, spaces included, with only ".jpg"
    // giving way to ".psd".
    nameEdit(*box).setText("Class 4B.jpg");
    choose(2);
    EXPECT_EQ(nameEdit(*box).text(), "Class 4B.psd");
    EXPECT_EQ(nameEdit(*box).selectedText(), "Class 4B");
    box->grab().save(QString::fromStdString((vorn::test::screenshotFolder() / "file-dialog-save-as.png").string()));
    // Put back to empty, as the setting would otherwise carry over to later tests.
    setDefaultExtension("");
}

TEST_F(FileDialogWindowsTest, TheImportDialogListsFoldersTextFilesAndTxtNames) {
    std::filesystem::create_directory(fFolder / "Sittings");
    // "list.TXT" shows that the case of the extension doesn't matter, and "customers.text-type"
    // gets in by the type the fixture's reader gives it. "notes.doc" and "photo.jpg" have neither
    // and must be missing.
    for (const char* name : {"list.TXT", "names.txt", "notes.doc", "customers.text-type", "photo.jpg"})
        std::ofstream(fFolder / name) << "x";
    const std::unique_ptr<QDialog> box =
        newOpenFileBox(importFileRequest("Choose a text file to load.", fFolder.path()));
    box->show();
    EXPECT_EQ(listedNames(*fileDialogOf(*box)),
              (std::set<std::string>{"Sittings", "list.TXT", "names.txt", "customers.text-type"}));
    box->grab().save(QString::fromStdString((vorn::test::screenshotFolder() / "file-dialog-import.png").string()));
}

TEST_F(FileDialogWindowsTest, TheOperatorsChoiceIsTheAnswer) {
    std::ofstream(fFolder / "settings.plist") << "x";
    tOpenFileRequest open;
    open.startFolder = fFolder.path();
    whenUp([](QWidget& box) {
        auto& dialog = *box.findChild<QFileDialog*>();
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText("settings.plist");
        // Called by name through the meta-object because accept() is protected in QFileDialog.
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    EXPECT_EQ(TFileDialogWindows().PresentOpenFile(open), fFolder / "settings.plist");

    // Cancelling gives an answer without a file.
    whenUp([](QWidget& box) { box.findChild<QFileDialog*>()->reject(); });
    EXPECT_FALSE(TFileDialogWindows().PresentOpenFile(open));

    tSaveFileRequest save;
    save.startFolder = fFolder.path();
    save.proposedName = "Report";
    save.requiredExtension = "txt";
    // Accepts the proposed name untouched; the required extension is then added, so "Report"
    // becomes "Report.txt".
    whenUp([](QWidget& box) { QMetaObject::invokeMethod(box.findChild<QFileDialog*>(), "accept"); });
    const tSaveFileAnswer saved = TFileDialogWindows().PresentSaveFile(save);
    EXPECT_EQ(saved.file, fFolder / "Report.txt");
    // The request offered no types, so there is no item to report.
    EXPECT_EQ(saved.typeItem, 0);
}

TEST_F(FileDialogWindowsTest, ChoosingAFolder) {
    std::filesystem::create_directory(fFolder / "Backups");
    std::ofstream(fFolder / "a.jpg") << "x";
    tOpenFileRequest request;
    request.kind = FileDialogKind::folder;
    request.startFolder = fFolder.path();
    whenUp([](QWidget& box) {
        auto& dialog = *box.findChild<QFileDialog*>();
        // The file "a.jpg" is in the folder too, but a folder chooser must not list it.
        EXPECT_EQ(listedNames(dialog), std::set<std::string>{"Backups"});
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText("Backups");
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    EXPECT_EQ(TFileDialogWindows().PresentOpenFile(request), fFolder / "Backups");
}

TEST_F(FileDialogWindowsTest, AFileOrAFolderMayBeChosen) {
    std::filesystem::create_directory(fFolder / "Sitting 12");
    std::ofstream(fFolder / "Sitting 12" / "a.jpg") << "x";
    tOpenFileRequest request;
    request.kind = FileDialogKind::fileOrFolder;
    request.startFolder = fFolder / "Sitting 12";
    // The button answers with the folder being shown, without any name typed.
    whenUp([](QWidget& box) { box.findChild<QPushButton*>("chooseFolder")->click(); });
    EXPECT_EQ(TFileDialogWindows().PresentOpenFile(request), fFolder / "Sitting 12");
    whenUp([](QWidget& box) {
        auto& dialog = *box.findChild<QFileDialog*>();
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText("a.jpg");
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    // The same request can also be answered with a file inside that folder.
    EXPECT_EQ(TFileDialogWindows().PresentOpenFile(request), fFolder / "Sitting 12" / "a.jpg");
}

// A request's own button shows below the list with its mnemonic; pressing it answers no file
// and the press, and the same box still opens a file.
TEST_F(FileDialogWindowsTest, TheRequestsOwnButtonShowsAndAnswersItsPress) {
    std::ofstream(fFolder / "Wallet") << "x";
    tOpenFileRequest request;
    request.startFolder = fFolder.path();
    request.ownButton = "&Automatic Node…";
    {
        // The block destroys this box before the modal ones open.
        const std::unique_ptr<QDialog> box = newOpenFileBox(request);
        box->show();
        vorn::test::processEvents();
        auto* own = box->findChild<QPushButton*>("ownButton");
        ASSERT_NE(own, nullptr);
        EXPECT_TRUE(own->isVisible());
        EXPECT_EQ(own->text(), "&Automatic Node…");
        box->grab().save(
            QString::fromStdString((vorn::test::screenshotFolder() / "file-dialog-own-button.png").string()));
        // A request that names no button gets none, not even a hidden one.
        EXPECT_EQ(newOpenFileBox(tOpenFileRequest{})->findChild<QPushButton*>("ownButton"), nullptr);
    }
    whenUp([](QWidget& box) {
        // Its mnemonic, as the keyboard reaches it from the name field.
        box.activateWindow();
        QApplication::setActiveWindow(&box);
        // The key goes to whichever widget has the focus, as a real one would, or to the box if
        // none has it.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &box, Qt::Key_A, Qt::AltModifier);
        // A mnemonic presses its button after the press has been shown.
        EXPECT_TRUE(QTest::qWaitFor([&box] { return !box.isVisible(); }, 2000)) << "Alt+A pressed nothing";
    });
    const tOpenFileOutcome pressed = TFileDialogWindows().PresentOpenFileOrButton(request);
    // No file alone would look like a cancel; the flag tells the two apart, and the last part of
    // the test checks a real cancel.
    EXPECT_FALSE(pressed.file);
    EXPECT_TRUE(pressed.ownButtonPressed);

    whenUp([](QWidget& box) {
        auto& dialog = *box.findChild<QFileDialog*>();
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText("Wallet");
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    const tOpenFileOutcome opened = TFileDialogWindows().PresentOpenFileOrButton(request);
    EXPECT_EQ(opened.file, fFolder / "Wallet");
    EXPECT_FALSE(opened.ownButtonPressed);

    whenUp([](QWidget& box) { box.findChild<QFileDialog*>()->reject(); });
    const tOpenFileOutcome cancelled = TFileDialogWindows().PresentOpenFileOrButton(request);
    EXPECT_FALSE(cancelled.file);
    EXPECT_FALSE(cancelled.ownButtonPressed);
}

// A chooser that opens a file or chooses a folder changes nothing on disk: its right-click offers
// no Rename, Delete or New Folder, and the Delete key and F2 (a rename typed in place) change
// nothing. A save dialog may make a folder to save into, and no more.
TEST_F(FileDialogWindowsTest, AChooserThatOpensChangesNothingOnDiskAndOneThatSavesOnlyMakesAFolder) {
    // Returns a function that builds the box and not the box itself, so each dialog is created
    // inside the loop, after its files are on disk.
    const auto openOf = [this](FileDialogKind kind, bool several = false) {
        return [this, kind, several] {
            tOpenFileRequest request;
            request.kind = kind;
            request.several = several;
            request.startFolder = fFolder.path();
            return newOpenFileBox(request);
        };
    };
    struct tCase {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> box;
        // Tells whether this box may create a folder; it decides both New Folder checks below.
        bool saves;
    };
    const tCase cases[] = {
        {"a file to open", openOf(FileDialogKind::file), false},
        {"several files to open", openOf(FileDialogKind::file, true), false},
        {"a folder", openOf(FileDialogKind::folder), false},
        {"a file or a folder", openOf(FileDialogKind::fileOrFolder), false},
        {"an application", openOf(FileDialogKind::application), false},
        {"a text file to import", [this] { return newOpenFileBox(importFileRequest("Import", fFolder.path())); },
         false},
        {"where to save",
         [this] {
             tSaveFileRequest request;
             request.startFolder = fFolder.path();
             request.types = {{"Default", "jpg"}, {"TIFF", "tif"}};
             return newSaveFileBox(request);
         },
         true},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder and file are made anew for each case and removed at its end, so no case sees
        // what another one left.
        std::filesystem::create_directory(fFolder / "Sitting 1");
        std::ofstream(fFolder / "b.txt") << "kept";
        // Taken before the box exists, so anything the dialog changes counts against it.
        const auto before = diskBelow(fFolder.path());
        const std::unique_ptr<QDialog> box = c.box();
        box->show();
        // The keys sent below depend on the focus, which needs an active window.
        QApplication::setActiveWindow(box.get());
        QFileDialog& dialog = *fileDialogOf(*box);
        // Waits for the background listing; before that there would be no row to find.
        ASSERT_TRUE(listedNames(dialog).contains("Sitting 1"));
        auto& list = *dialog.findChild<QListView*>("listView");
        QModelIndex item;
        for (int row = 0; row < list.model()->rowCount(list.rootIndex()); ++row)
            if (const QModelIndex at = list.model()->index(row, 0, list.rootIndex()); at.data().toString() == "Sitting 1")
                item = at;
        ASSERT_TRUE(item.isValid());
        const QPoint onItem = list.visualRect(item).center();
        // Selects the folder, so that Delete and F2 have something they could act on.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, onItem);

        const std::set<std::string> offered = offeredOnARightClick(list, onItem);
        for (const char* change : {"Rename", "Delete"})
            EXPECT_FALSE(offered.contains(change)) << "a right-click on a folder offers " << change;
        // In the middle, four pixels above the lower edge, where two short rows of items don't
        // reach.
        const QPoint belowTheItems(list.viewport()->width() / 2, list.viewport()->height() - 4);
        EXPECT_EQ(offeredOnARightClick(list, belowTheItems).contains("New Folder"), c.saves)
            << "a right-click beside the items";

        {
            // Saying Yes to everything makes the check strict: a deletion that merely asked first
            // would go through and show on disk.
            const CYesToEveryQuestion yes;
            list.setFocus();
            QTest::keyClick(&list, Qt::Key_Delete);
            vorn::test::processEvents();
            QTest::keyClick(&list, Qt::Key_F2);
            vorn::test::processEvents();
            // A rename field opened in place takes a name and Return.
            if (auto* renaming = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                renaming && list.viewport()->isAncestorOf(renaming)) {
                // Finishes a rename the way a user would, since an opened field alone changes
                // nothing on disk.
                QTest::keyClicks(renaming, "Renamed");
                QTest::keyClick(renaming, Qt::Key_Return);
                vorn::test::processEvents();
            }
        }
        EXPECT_EQ(diskBelow(fFolder.path()), before) << "the Delete key or F2 changed the disk";

        auto* newFolder = dialog.findChild<QAbstractButton*>("newFolderButton");
        ASSERT_NE(newFolder, nullptr);
        EXPECT_EQ(newFolder->isVisible() && newFolder->isEnabled(), c.saves) << "the New Folder button";
        if (c.saves) {
            newFolder->click();
            vorn::test::processEvents();
            auto after = diskBelow(fFolder.path());
            EXPECT_EQ(after.size(), before.size() + 1) << "New Folder made one folder";
            // Removes what is new and compares the rest with the earlier state. With the size
            // check above this means that exactly one item was added and none was lost or altered.
            std::erase_if(after, [&](const auto& item) { return !before.contains(item); });
            EXPECT_EQ(after, before) << "and changed nothing else";
        }
        box->grab().save(QString::fromStdString(
            (vorn::test::screenshotFolder() / (std::string("file-dialog-changes-nothing-") + c.name + ".png")).string()));
        box->reject();
        // Removing a path that doesn't exist is no error, so "New Folder" and "Renamed" can be
        // cleared in every case.
        std::filesystem::remove_all(fFolder / "Sitting 1");
        std::filesystem::remove_all(fFolder / "New Folder");
        std::filesystem::remove_all(fFolder / "Renamed");
        std::filesystem::remove(fFolder / "b.txt");
    }
}

TEST_F(FileDialogWindowsTest, SaveChangesAnswersByTheButtonTaken) {
    struct tCase {
        QMessageBox::StandardButton button;
        short answer;
    };
    // One round for each button, pairing it with the answer it must give.
    for (const tCase& c : {tCase{QMessageBox::Save, kSaveChanges}, tCase{QMessageBox::Discard, kDiscardChanges},
                           tCase{QMessageBox::Cancel, kCancelClosing}}) {
        whenUp([&c](QWidget& box) {
            // A cast to a reference throws if the modal box is of another kind, so a wrong dialog
            // can't pass unnoticed.
            auto& message = dynamic_cast<QMessageBox&>(box);
            EXPECT_TRUE(message.text().contains("“Spring.tmpl”"));
            message.button(c.button)->click();
        });
        EXPECT_EQ(TFileDialogWindows().PresentSaveChanges({"Spring.tmpl"}), c.answer);
    }
}

} // namespace
