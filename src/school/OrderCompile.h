#pragma once
// The compile the operator starts on the sitting folder root: what to compile (dialog 1360: the
// package order log, the yearbook photos, marking the last image of each customer as the
// yearbook photo, or the customer files), which folder (1288: a sitting, all of them, or one
// chosen elsewhere) and the options of a package order log (1362); the station reports the log
// written (the end-of-log window 1289). The windows answer (windows/school/); headless every
// question is cancelled.

#include "platform/toolbox/Installed.h"
#include "school/PackageOrderLog.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

enum class CompileKind { packageLog = 1, yearbook = 2, markYearbook = 3, customerFiles = 4 };

struct tCompileFolder {
    enum class Which { chooseAFolder, sitting, all };
    Which which = Which::all;
    std::string sitting; // Which::sitting: its name, one of those offered
};

class MCompileQuestions {
public:
    virtual ~MCompileQuestions() = default;
    virtual std::optional<CompileKind> AskWhatToCompile() { return std::nullopt; }
    // `sittings`: the sitting folders of the root; the yearbook offers no "all".
    virtual std::optional<tCompileFolder> AskFolder(const std::vector<std::string>& sittings, bool yearbook) {
        (void)sittings;
        (void)yearbook;
        return std::nullopt;
    }
    // Leave out images without orders starts on.
    virtual std::optional<tCompileChoices> AskCompileOptions() { return std::nullopt; }
    // The system's folder chooser.
    virtual std::optional<std::filesystem::path> ChooseFolder() { return std::nullopt; }
};
extern vorn::Installed<MCompileQuestions*> gCompileQuestions;

// What the compile has the station do.
class MCompileStation : public MOrderCompileHost {
public:
    // The progress window of a compile starts and ends.
    virtual void BeginProgress(const char* title, long images) {
        (void)title;
        (void)images;
    }
    virtual void EndProgress() {}
    virtual void ReportLogWritten(const std::filesystem::path& log) { (void)log; }
    virtual void CreateCustomerFiles() {}
    // The yearbook photos printed through the print-to-file printer, in the compiled folder's
    // name.
    virtual void PrintYearbookPhotos(const std::vector<std::filesystem::path>& photos, const std::string& folderName) {
        (void)photos;
        (void)folderName;
    }
    // The input handler's marking of yearbook photos: it asks for the folder itself (the folder
    // chooser, at the current sitting) and marks each customer's last image there. The number
    // of customers marked, -1 when the operator cancelled.
    virtual long MarkLastOneAsSpecial() { return -1; }
    // The utilities window, when open, shows what the compile changed.
    virtual void RefreshUtilitiesWindow() {}
};

struct tCompileEnd {
    std::optional<CompileKind> kind; // none: cancelled at the first question
    std::filesystem::path folder;    // the folder compiled
    tCompileResult log;              // the package order log
    int yearbookPhotos = 0;          // marked or found
};

// The whole compile on the sitting folder root, `date` as MM-DD-YYYY for the log folder. From
// the folder question on, the special database mode is off (the input handler lists every
// customer's images) and comes back as it was however the compile ends.
tCompileEnd compileFromRoot(const std::filesystem::path& root, const std::string& date, MCompileQuestions& questions,
                            MCompileStation& station);
