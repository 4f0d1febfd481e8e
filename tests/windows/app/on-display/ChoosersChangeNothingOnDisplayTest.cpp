// A chooser that opens images or chooses a folder changes nothing on disk: a real right-click on
// an item of its list offers no Rename and no Delete, one beside the items no New Folder, and the
// folder it shows holds afterwards what it held before. The kiosk's "Select…" (Shift+Alt on the
// folder question's Clear, where a customer stands) and the main window's Review Images, by real
// clicks on the virtual display, under a window manager and without one.

#include "StationOnDisplay.h"

#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/PascalString.h"
#include "preferences/general/InternetUploadSettings.h"
#include "preferences/general/PreviewImageSettings.h"
#include "settings/SettingsPassword.h"
#include "windows/framework/FileDialogWindows.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace choosers_change_nothing_on_display {

namespace fs = std::filesystem;
namespace realInput = vorn::test::realInput;
using namespace vorn::test::station;

constexpr OSType kCustomerStart = fourCC("kios");
constexpr OSType kFolderQuestion = fourCC("kfld");
constexpr OSType kPasswordWindow = fourCC("pwrd");

// The names in the folder: what a rename, a delete or a new folder changes.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        names.insert(entry.path().filename().string());
    return names;
}

// What the chooser did, as the operator met it.
struct tChooserMet {
    bool up = false;
    std::set<std::string> offeredOnAnItem; // the right-click's enabled items, without '&'
    std::set<std::string> offeredBesideTheItems;
    std::set<std::string> before, after; // the names in the folder it showed
    bool left = false;                   // cancelled by a real click
};

class ChoosersChangeNothingOnDisplay : public StationWithOrWithoutAWindowManager {
protected:
    void TearDown() override {
        getMyPreviewImagePrefs()->previewImagesAction = fSavedAction;
        getMyInternetUploadPrefs()->customFolderName = fSavedCustomFolder;
        resetSettingsPasswordToFactory();
        StationWithOrWithoutAWindowManager::TearDown();
    }

    // The menu a real right-click at `where` opens on the list, its enabled items read and the
    // menu closed by Escape. Read from a timer, as the dialog may run its menu in a loop of its own.
    std::set<std::string> rightClickMenu(QListView& list, QPoint where, const std::string& screenshot) {
        std::set<std::string> offered;
        bool seen = false;
        QTimer reader;
        QObject::connect(&reader, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (seen || !menu || !menu->windowHandle() || !menu->windowHandle()->isExposed())
                return;
            seen = true;
            vorn::test::screenshotOfVirtualDisplay(shot(screenshot));
            for (const QAction* action : menu->actions())
                if (action->isVisible() && action->isEnabled() && !action->isSeparator())
                    offered.insert(QString(action->text()).remove('&').toStdString());
            realInput::pressKeys("Escape");
        });
        reader.start(20);
        if (!realInput::rightClick(*list.viewport(), where))
            return offered;
        if (!vornX().runUntil([&] { return seen && !QApplication::activePopupWidget(); }, kBound))
            ADD_FAILURE() << (seen ? "Escape left the menu open" : "the right-click opened no menu");
        return offered;
    }

    // Tries on the chooser that is up what a hand does to change the disk: a right-click on its
    // first item and one beside the items, and its New Folder button where it shows; then leaves
    // it by its Cancel.
    void tryToChangeTheDisk(tChooserMet& met, const std::string& name) {
        QPointer<QWidget> box = QApplication::activeModalWidget();
        auto* dialog = box ? box->findChild<QFileDialog*>() : nullptr;
        auto* list = dialog ? dialog->findChild<QListView*>("listView") : nullptr;
        if (!list)
            return;
        met.up = true;
        const fs::path folder = dialog->directory().absolutePath().toStdString();
        // An item to right-click, whatever the folder held.
        const fs::path customer = folder / "Customer 12";
        std::error_code error;
        const bool made = fs::create_directory(customer, error);
        met.before = namesIn(folder);
        // The folder is read on another thread; the list fills as it is.
        const auto firstItem = [&] { return list->model()->index(0, 0, list->rootIndex()); };
        vornX().runUntil([&] { return box && box->windowHandle()->isExposed() && firstItem().isValid(); }, kBound);
        if (!box || !untilFramed(*box) || !firstItem().isValid()) {
            ADD_FAILURE() << "the chooser did not show its folder's items";
            if (box)
                qobject_cast<QDialog*>(box.data())->reject();
            return;
        }
        vornX().settle();
        met.offeredOnAnItem = rightClickMenu(*list, list->visualRect(firstItem()).center(), "chooser-menu-" + name);
        const QRect items = list->visualRect(list->model()->index(list->model()->rowCount(list->rootIndex()) - 1, 0,
                                                                  list->rootIndex()));
        const QPoint beside(list->viewport()->width() / 2, (items.bottom() + list->viewport()->height()) / 2);
        met.offeredBesideTheItems = rightClickMenu(*list, beside, "chooser-menu-beside-" + name);
        if (auto* newFolder = dialog->findChild<QAbstractButton*>("newFolderButton");
            newFolder && newFolder->isVisible() && newFolder->isEnabled() && realInput::click(*newFolder)) {
            // A folder made shows in the list at once; none made, nothing comes.
            const int rows = list->model()->rowCount(list->rootIndex());
            vornX().runUntil([&] { return namesIn(folder) != met.before; }, std::chrono::seconds(3));
            vornX().runUntil([&] { return list->model()->rowCount(list->rootIndex()) != rows; }, std::chrono::seconds(3));
            realInput::pressKeys("Escape"); // the new folder's name field, where one opened
        }
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        QAbstractButton* cancel = buttons ? buttons->button(QDialogButtonBox::Cancel) : nullptr;
        if (cancel && realInput::click(*cancel))
            met.left = vornX().runUntil([&] { return !box || !box->isVisible(); }, kBound);
        met.after = namesIn(folder);
        if (made)
            fs::remove_all(customer, error);
        if (box && box->isVisible())
            qobject_cast<QDialog*>(box.data())->reject();
    }

    void expectNothingChanged(const tChooserMet& met) {
        ASSERT_TRUE(met.up) << "no chooser came";
        for (const char* change : {"Rename", "Delete", "New Folder"})
            EXPECT_FALSE(met.offeredOnAnItem.contains(change)) << "a right-click on an item offers " << change;
        EXPECT_FALSE(met.offeredBesideTheItems.contains("New Folder")) << "a right-click beside the items offers it";
        EXPECT_EQ(met.after, met.before) << "the folder shown changed on disk";
        EXPECT_TRUE(met.left) << "its Cancel did not leave it";
    }

    const SInt16 fSavedAction = getMyPreviewImagePrefs()->previewImagesAction;
    const UInt8 fSavedCustomFolder = getMyInternetUploadPrefs()->customFolderName;
};

// Open Images with the kiosk setting, a touch on the start screen: the customer's folder question;
// Shift+Alt on its Clear ("Select…") chooses a folder of the sittings. The password then gives
// the station back.
TEST_P(ChoosersChangeNothingOnDisplay, TheKiosksSelectChangesNothingOnDisk) {
    Str255 secret("kiosk7");
    ASSERT_EQ(LSetPassword(secret.bytes), 0);
    toMainWindow();
    getMyPreviewImagePrefs()->previewImagesAction = 3;
    getMyInternetUploadPrefs()->customFolderName = 0; // the customer types the folder's name
    QWidget* openImages = shownWidget(kMain, fourCC("drdr"));
    ASSERT_NE(openImages, nullptr);
    ASSERT_TRUE(realInput::click(*openImages));
    ASSERT_TRUE(vornX().waitForWindow(kCustomerStart, kBound));
    // No window manager frames the start screen: it stands once the display shows it.
    QWidget* screen = shownWidget(kCustomerStart);
    ASSERT_TRUE(screen && vornX().runUntil(
                              [&] { return screen->windowHandle() && screen->windowHandle()->isExposed(); }, kBound));
    vornX().settle();

    tChooserMet met;
    bool asked = false;
    vornX().whenPosed(kFolderQuestion, [&] {
        asked = true;
        QWidget* select = shownWidget(kFolderQuestion, fourCC("but4"));
        if (!select || !untilFramed(*select->window()))
            return;
        vornX().answerFileDialogBy([&] { tryToChangeTheDisk(met, "kiosk"); });
        if (realInput::click(*select, QPoint(-1, -1), "shift+alt"))
            vornX().runUntil([&] { return met.left || (met.up && !QApplication::activeModalWidget()); }, kBound);
        vornX().click(kFolderQuestion, fourCC("done"));
    });
    ASSERT_TRUE(realInput::click(*screen, screen->rect().center()));
    ASSERT_TRUE(vornX().runUntil([&] { return asked && !vornX().isShown(kFolderQuestion); }, kBound))
        << "a touch on the start screen asked for no folder";
    expectNothingChanged(met);

    vornX().whenPosed(kPasswordWindow, [&] {
        vornX().click(kPasswordWindow, fourCC("view"));
        vornX().type("kiosk7");
        vornX().click(kPasswordWindow, fourCC("ok  "));
    });
    ASSERT_TRUE(vornX().runUntil([&] { return vornX().activeWindow() == kCustomerStart; }, kBound));
    ASSERT_TRUE(realInput::pressKeys("Escape"));
    EXPECT_TRUE(vornX().waitForWindow(kMain, kBound));
}

// The main window's Review Images: a chooser of images or a folder of them.
TEST_P(ChoosersChangeNothingOnDisplay, ReviewImagesChangesNothingOnDisk) {
    toMainWindow();
    QWidget* reviewImages = shownWidget(kMain, fourCC("prim"));
    ASSERT_NE(reviewImages, nullptr);
    tChooserMet met;
    vornX().answerFileDialogBy([&] { tryToChangeTheDisk(met, "review-images"); });
    ASSERT_TRUE(realInput::click(*reviewImages));
    ASSERT_TRUE(vornX().runUntil([&] { return met.up && !QApplication::activeModalWidget(); }, kBound))
        << "Review Images opened no chooser, or it stayed";
    expectNothingChanged(met);
}

INSTANTIATE_TEST_SUITE_P(WindowManager, ChoosersChangeNothingOnDisplay, ::testing::Bool(), windowManagerCaseName);

} // namespace choosers_change_nothing_on_display
