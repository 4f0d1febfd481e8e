/*
 * Runs one compile from the operator's first answer to its result. Customer files and the marking
 * of yearbook photos are finished at once by the station; the yearbook and the package log first
 * need a folder, which is settled before any work starts. Questions go to one interface and
 * actions to the other, so this code holds only the sequence. A cancelled question returns the
 * result as filled in so far.
 */
#include "school/OrderCompile.h"

#include "capture/SchoolModeFiles.h"

#include "school/FolderScans.h"
#include "school/YearbookPhotos.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace {

// The base class answers each question with nullopt, so with this default installed a compile ends
// at its first question.
MCompileQuestions gNoCompileQuestions;

// Holds the special database mode off and gives its former state back, also when a compile is
// stopped or fails on the way; then the utilities window shows what changed.
class CCompileScope {
public:
    explicit CCompileScope(MCompileStation& station) : fStation(station), fSpecial(gIsSpecialDbMode) {
        // The member initializers run before this body, so fSpecial already holds the state found
        // on entry.
        gIsSpecialDbMode = false;
    }
    ~CCompileScope() {
        fStation.RefreshUtilitiesWindow();
        gIsSpecialDbMode = fSpecial;
    }
    CCompileScope(const CCompileScope&) = delete;
    CCompileScope& operator=(const CCompileScope&) = delete;

private:
    MCompileStation& fStation;
    const bool fSpecial;
};

} // namespace

constinit vorn::Installed<MCompileQuestions*> gCompileQuestions{&gNoCompileQuestions};

tCompileEnd compileFromRoot(const fs::path& root, const std::string& date, MCompileQuestions& questions,
                            MCompileStation& station) {
    tCompileEnd end;
    end.kind = questions.AskWhatToCompile();
    if (!end.kind)
        return end;
    if (*end.kind == CompileKind::customerFiles) {
        station.CreateCustomerFiles();
        station.RefreshUtilitiesWindow();
        return end;
    }
    if (*end.kind == CompileKind::markYearbook) {
        // The input handler's own marking: it asks for its folder, not for a sitting here.
        const long marked = station.MarkLastOneAsSpecial();
        // A negative count means cancelled: no refresh is made, and the result below becomes 0
        // instead of -1.
        if (marked >= 0)
            station.RefreshUtilitiesWindow();
        end.yearbookPhotos = int(std::max(0L, marked));
        return end;
    }
    const bool yearbook = *end.kind == CompileKind::yearbook;
    std::vector<std::string> sittings;
    for (const fs::path& folder : sittingFoldersIn(root))
        sittings.push_back(folder.filename().string());
    const std::optional<tCompileFolder> choice = questions.AskFolder(sittings, yearbook);
    if (!choice)
        return end;
    // Built only after the folder question is answered; its destructor then runs on each way out
    // below, the return for an empty folder included.
    const CCompileScope scope(station);
    std::string compiledName; // the log folder's and the yearbook folder's name
    switch (choice->which) {
    case tCompileFolder::Which::chooseAFolder:
        // A cancelled chooser leaves end.folder empty, which ends the compile after this switch.
        // compiledName stays empty for a folder chosen elsewhere.
        if (const std::optional<fs::path> chosen = questions.ChooseFolder())
            end.folder = *chosen;
        break;
    case tCompileFolder::Which::sitting:
        // Only a sitting offered is taken: the name becomes a path.
        if (std::find(sittings.begin(), sittings.end(), choice->sitting) != sittings.end()) {
            end.folder = root / choice->sitting;
            compiledName = choice->sitting;
        }
        break;
    case tCompileFolder::Which::all:
        // For the yearbook this choice sets no folder, so the compile ends without printing.
        if (!yearbook) {
            end.folder = root;
            compiledName = "ALL";
        }
        break;
    }
    if (end.folder.empty())
        return end;

    switch (*end.kind) {
    case CompileKind::yearbook: {
        const std::vector<fs::path> photos = yearbookPhotosOf(end.folder);
        end.yearbookPhotos = int(photos.size());
        // A folder chosen elsewhere has no compiled name, so its own last path component is used.
        station.PrintYearbookPhotos(photos, compiledName.empty() ? end.folder.filename().string() : compiledName);
        break;
    }
    case CompileKind::packageLog: {
        const std::optional<tCompileChoices> options = questions.AskCompileOptions();
        // Cancelling here still returns the chosen folder, with the log result left at its
        // defaults.
        if (!options)
            break;
        station.BeginProgress("Creating Log File…", -1);
        end.log = compilePackageOrders(end.folder, compiledName, date, *options, station);
        station.EndProgress();
        // A stopped compile is reported as well, provided it names a log file.
        if (end.log.outcome == CompileOutcome::written || end.log.outcome == CompileOutcome::stopped)
            if (!end.log.logFile.empty())
                station.ReportLogWritten(end.log.logFile);
        break;
    }
    // Both kinds returned before the folder question; they are listed so that the switch covers
    // each CompileKind.
    case CompileKind::markYearbook:
    case CompileKind::customerFiles:
        break;
    }
    return end;
}
