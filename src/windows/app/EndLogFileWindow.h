#pragma once
// The end-of-log window (view resource 1289): says where a compiled log file was saved. Done
// closes it; Show in Folder has the desktop open the folder that holds the file first.

#include "platform/files/FileTypes.h"
#include "platform/framework/Views.h"

#include <filesystem>

inline constexpr short kEndLogFileViewID = 1289;

class TEndLogFileWindow : public TWindow {
public:
    // The file the window reports (not owned, only named).
    void SetLogFile(const FSSpec& file);
    std::filesystem::path LogFilePath() const { return fPath; }
    // 'reve' shows the folder before the window goes.
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

private:
    std::filesystem::path fPath;
};

// Poses the window for the file; answers the identifier it was dismissed with.
OSType showEndLogFileWindow(const FSSpec& logFile);
