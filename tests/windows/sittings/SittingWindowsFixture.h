#pragma once
// The sitting folder windows on the offscreen display over a temporary folder tree: the main
// images folder "MAIN" and the internet upload folder "UPLOAD", the headless alerts answering
// from their script, and helpers that select rows as the operator does.

#include "sittings/SittingFixture.h"
#include "sittings/UploadFolderSetting.h"

#include "windows/framework/ViewClasses.h"
#include "windows/sittings/FolderListWindow.h"
#include "windows/sittings/SittingViewClasses.h"
#include "support/WindowTestKit.h"

#include <chrono>
#include <optional>
#include <thread>

class SittingWindowsFixture : public SittingFixture {
protected:
    void SetUp() override {
        SittingFixture::SetUp();
        vorn::test::ensureWidgetApplication();
        registerFrameworkViewClasses();
        registerSittingViewClasses();
        fUpload = makeFolder("UPLOAD");
        fUploadSetting.emplace(fUpload);
        THeadlessAlerts::shared().reset();
    }
    void TearDown() override {
        fUploadSetting.reset();
        SittingFixture::TearDown();
    }

    // A folder of one image in the folder; creation dates count in whole seconds, so a folder
    // that must be newer than the last waits for the next second.
    std::filesystem::path makeListedFolder(const std::filesystem::path& in, const std::string& name,
                                           bool newer = false) {
        if (newer)
            std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        std::filesystem::create_directories(in / name);
        writeFile(in / name / "IMG_1.jpg", "image");
        return in / name;
    }

    static std::vector<std::string> rowsOf(TFolderListView& list) {
        std::vector<std::string> rows;
        for (short row = 1; row <= list.GetNumberOfRows(); ++row)
            rows.push_back(list.GetItemText(row));
        return rows;
    }
    static std::vector<std::string> selectedOf(TFolderListView& list) {
        std::vector<std::string> names;
        for (const tGridCell& cell : list.SelectedCells())
            names.push_back(list.GetItemText(cell.row));
        return names;
    }
    // Selects the rows of those names and tells the window, as a click would.
    static void selectRows(TFolderListView& list, const std::vector<std::string>& names) {
        list.ClearSelection();
        for (short row = 1; row <= list.GetNumberOfRows(); ++row)
            if (std::find(names.begin(), names.end(), list.GetItemText(row)) != names.end())
                list.SelectCell({row, 1}, true);
        list.DoEvent(mListSelection, &list);
    }

    std::filesystem::path fUpload;
    std::optional<CUploadFolderSetting> fUploadSetting;
};
