// The spooler printing the layout benchmark page: a spool folder with twenty jobs of it (a 6 x 8
// inch page at 300 dpi, four photo-like 24-megapixel JPEGs of a photograph's size in bytes
// (harness/LayoutBenchPage.h), text, stamp, frame; in one job of five the first slot shows a
// green-screen portrait keyed over the page), written as the photo station writes them and
// printed to print-to-file JPEGs by the spooler's headless job loop: in this process through
// runJobsOnce, and by the built `vorn-processor --headless --once` as a child process; each on 2
// processors and on all. No peer prints our jobs, so these are figures:
//   spooler: <run> <MB> MB peak RSS (above the start, in process)
//   spooler: <run> <n> pages/min (goal 75 on 2 cores)
//   spooler: <run> <s> s per page (goal 0.8 on 2 cores)
//   spooler: <run> <s> s processor time per page (user and system, every thread)
// The goal: a printer prints such a page in 8 to 15 s; rendered in a tenth of the shortest, the
// spooler is never what the printer waits for. In process, the peak is the resident set above
// the one at the start of the run (VmHWM reset through /proc/self/clear_refs); for the program
// it is the child's whole peak. Every job must be printed, every page of the page's size, each
// slot showing its photo's colour (the keyed slot the portrait's figure).
// Plain print to file writes into the spooler's own print-to-file folder: in process the run's
// prints folder, set in the spooler's settings for the run; the child makes its default one,
// "PRINT TO FILE FOLDER ƒ", in its run-data folder. The program is looked for beside this one in
// the build tree (build/bench/apps/vorn-processor), which the bench build also builds.

#include "harness/Harness.h"
#include "harness/LayoutBenchPage.h"
#include "harness/ProcessMeasures.h"
#include "harness/WorkFolder.h"

#include "chromakey/KeyerManager.h"
#include "imaging/ImageCache.h"
#include "imaging/ImageFileReading.h"
#include "imaging/OwnedOffscreen.h"
#include "layout/drawing/ImageSlotDrawing.h"
#include "layout/graphics/GraphicsFolder.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/files/DirectoryIds.h"
#include "platform/files/FileSpecs.h"
#include "platform/graphics/Drawing.h"
#include "platform/streams/CBufferStream_AC.h"
#include "platform/threads/MPJobs.h"
#include "preferences/general/ResizeSettings.h"
#include "preferences/printers/PrintToFileSettings.h"
#include "preferences/printers/SpoolFolderSettings.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "printing/counts/PrintCounts.h"
#include "printing/jobs/JobFileWriter.h"
#include "settings/FolderRecordAliases.h"
#include "sittings/PerImageRecordFiles.h"
#include "spooler/app/SpoolerAppFolders.h"
#include "spooler/app/SpoolerStartup.h"
#include "utilities/program/ApplicationFolder.h"
#include "utilities/operator/LogFile.h"
#include "utilities/startup/PlatformStartup.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr short kDpi = 300;
constexpr int kKeyedEvery = 5;
// The goal on 2 processors, in seconds per page.
constexpr double kGoalSecondsPerPage = 0.8;
constexpr int kGoalProcessors = 2;
std::string goal(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "(goal %g on %d cores)", value, kGoalProcessors);
    return text;
}

int jobCount() { return int(bench::inputSize(20, 1)); }

// The sitting: the four photos, then the portrait that keyed slots show.
constexpr long kPortraitImage = bench::kLayoutPageSlots + 1;

constexpr UInt8 kBackdrop[3] = {40, 190, 60};
constexpr UInt8 kFigure[3] = {210, 150, 120};

// A figure in the middle of a green backdrop, its edge soft over a few pixels.
void paintPortraitRow(UInt8* p, int y, int w, int h) {
    const double r = std::min(w, h) * 0.3;
    for (int x = 0; x < w; ++x, p += 4) {
        const double t = std::clamp((r + 4 - std::hypot(x - w / 2.0, y - h / 2.0)) / 8, 0.0, 1.0);
        const int noise = ((x * 7 + y * 13) % 5) - 2;
        p[0] = 0xFF;
        for (int c = 0; c < 3; ++c)
            p[c + 1] = UInt8(std::lround(kFigure[c] * t + (kBackdrop[c] + noise) * (1 - t)));
    }
}

bool writePortrait(const fs::path& file) {
    const int w = bench::layoutPhotoWidth(), h = bench::layoutPhotoHeight();
    std::vector<UInt8> pixels(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        paintPortraitRow(&pixels[std::size_t(y) * std::size_t(w) * 4], y, w, h);
    return bench::writePixels(file, false, pixels, w, h);
}

// The key an operator makes on the portrait (backdrop picked and cleaned, figure cleaned), as
// the block a keyed slot carries in its job. Made on a small copy: the colours are the same.
std::optional<tChromaKeyBlock> portraitKeyBlock() {
    const int w = 240, h = 160;
    const Rect bounds{0, 0, h, w};
    vorn::tOwnedOffscreen portrait(myNewGWorld(&bounds)), background(myNewColoredGWorld(&bounds, {0, 0, 0xFFFF}));
    if (!portrait || !background)
        return std::nullopt;
    PixMapHandle pm = GetGWorldPixMap(portrait.get());
    for (int y = 0; y < h; ++y)
        paintPortraitRow(reinterpret_cast<UInt8*>(GetPixBaseAddr(pm)) + std::ptrdiff_t(y) * GetPixRowBytes(pm), y, w, h);
    TKeyerMgr2 keyer;
    keyer.SetFGGWorldPtr(portrait.release());
    keyer.SetBGGWorldPtr(background.release());
    if (keyer.InitializeNew() != 0)
        return std::nullopt;
    keyer.Reshape(2, 2, true);
    keyer.SetOperationMode(kKeyCleanBackground);
    keyer.Reshape(Rect{0, 0, 20, 20});
    keyer.SetOperationMode(kKeyCleanForeground);
    keyer.Reshape(SInt16(w / 2), SInt16(h / 2), true);
    auto settings = std::make_unique<tChromaKeySettings>();
    settings->parameters = *keyer.GetParameters();
    settings->defocusValue = 2;
    CBufferStream_AC stream;
    TChromaKeySettings::WriteTo(&stream, settings.get());
    return tChromaKeyBlock(stream.Bytes().begin(), stream.Bytes().end());
}

// What every run uses, made once: the photos, the portrait, the frame and the key.
struct tSources {
    bench::CWorkFolder folder{"vorn-spooler-bench-sources"};
    std::vector<fs::path> images;
    fs::path graphics;
    tChromaKeyBlock key;
    std::string error;
};

// Empty when every source was made, else what was not.
std::string makeSources(tSources& s) {
    const fs::path& root = s.folder.path();
    if (root.empty())
        return "no work folder";
    for (int i = 0; i < bench::kLayoutPageSlots; ++i) {
        s.images.push_back(root / ("photo" + std::to_string(i + 1) + ".jpg"));
        if (!bench::writeLayoutPhoto(s.images.back(), i))
            return "photo " + std::to_string(i + 1) + " could not be written";
    }
    s.images.push_back(root / "portrait.jpg");
    if (!writePortrait(s.images.back()))
        return "the portrait could not be written";
    s.graphics = root / "graphics";
    if (!bench::writeLayoutFrame(s.graphics))
        return "the frame could not be written";
    const std::optional<tChromaKeyBlock> key = portraitKeyBlock();
    if (!key)
        return "the key could not be made";
    s.key = *key;
    return {};
}

const tSources& sources() {
    static const std::unique_ptr<tSources> made = [] {
        auto s = std::make_unique<tSources>();
        s->error = makeSources(*s);
        return s;
    }();
    return *made;
}

// The sitting's images, put into the spool folder's images folder as links to the one file
// each (the spooler deletes its copies after a job; the photos stay for the next run).
class CLinkedImages : public MJobImageSource {
public:
    explicit CLinkedImages(const std::vector<fs::path>& files) : fFiles(files) {}

    OSErr CopyImage(long position, SInt16 volume, SInt32 folder, FSSpec* copy, const tCopyNaming& naming) override {
        if (position < 1 || size_t(position) > fFiles.size())
            return paramErr;
        fs::path into;
        if (const OSErr error = pathForFolder(volume, folder, &into))
            return error;
        const fs::path& source = fFiles[size_t(position - 1)];
        const fs::path target = into / ("J" + std::to_string(++fCopies) + "-" + source.filename().string());
        FSSpec named;
        if (naming && myMakeFSSpecFromPath(target, &named) == noErr)
            naming(named);
        std::error_code error;
        fs::create_hard_link(source, target, error);
        if (error && !fs::copy_file(source, target, error))
            return ioErr;
        return myMakeFSSpecFromPath(target, copy);
    }
    void SetCurrentImage(long position) override { fCurrent = position; }
    Str255 CurrentImageFileName() override {
        if (fCurrent < 1 || size_t(fCurrent) > fFiles.size())
            return {};
        return Str255::fromUtf8(fFiles[size_t(fCurrent - 1)].filename().string());
    }
    myImageColorAdjustInfo ColorOf(long) override { return {}; }
    void PostProcessFile(long) override {}

private:
    const std::vector<fs::path>& fFiles;
    long fCurrent = 0;
    long fCopies = 0;
};

tFolderReference folderReference(const fs::path& folder) {
    tFolderReference reference;
    if (directoryIdForPath(folder, &reference.volume, &reference.folderID) != noErr)
        throw std::runtime_error("no folder reference for " + folder.string());
    return reference;
}

// One run's folders: a home with the run data and settings of the program, the spool folder and
// the folder the pages are printed to. The settings and switches the job writer and the job
// loop read in this process point there for the run's lifetime and are put back after it.
class CSpoolRun {
public:
    CSpoolRun() : fFolder("vorn-spooler-bench") {
        fOldDefaults = setUserDefaultsBackend(&fDefaults);
        fOldServer = *getMyPrintServerPrefs();
        fOldPrintToFile = *getMyPrintToFilePrefs();
        fOldResize = *getMyResizePrefs();
        fOldGraphics = gOverlayFilesFSSpec;
        fOldCounting = setCountingProgram(tCountingProgram::spooler);
        fOldRecords = setPerImageRecordPolicy(PerImageRecordPolicy::spooler);
        // The program run as a child resolves the folder ids of the jobs through this index.
        if (!fFolder.path().empty()) {
            std::error_code ignored;
            fs::create_directories(runData(), ignored);
            fs::create_directories(prints(), ignored);
            // The spool tree is made inside a spool folder that is already there.
            fs::create_directories(spool(), ignored);
            setDirectoryIndexFile(runData() / kDirectoryIndexFileName);
            setApplicationFolder(runData());
        }
        fOldCountFolder = setPrintCountFolder(spool());
        setMyResizePrefToFactoryDefaults(getMyResizePrefs());
    }
    ~CSpoolRun() {
        // The job loop leaves its last picture in the current-image cache; the next run starts
        // without it, as the program does.
        DisposeCurrentImageGWorldPtr();
        vorn::closeLogFiles();
        setPrintCountFolder(fOldCountFolder);
        setApplicationFolder({});
        setDirectoryIndexFile({});
        setPerImageRecordPolicy(fOldRecords);
        setCountingProgram(fOldCounting);
        gOverlayFilesFSSpec = fOldGraphics;
        *getMyResizePrefs() = fOldResize;
        *getMyPrintServerPrefs() = fOldServer;
        *getMyPrintToFilePrefs() = fOldPrintToFile;
        setUserDefaultsBackend(fOldDefaults);
    }
    CSpoolRun(const CSpoolRun&) = delete;
    CSpoolRun& operator=(const CSpoolRun&) = delete;

    fs::path home() const { return fFolder.path() / "Home"; }
    fs::path runData() const { return home() / "vorn"; }
    fs::path spool() const { return fFolder.path() / "Spool"; }
    fs::path prints() const { return fFolder.path() / "Prints"; }
    fs::path unknownJobs() const { return spool() / kSpoolUnknownJobsFolderName; }
    // Where the child prints: the print-to-file folder its start-up makes in its run data.
    fs::path childPrints() const { return runData() / kPrintToFileFolderName; }

    // The spool tree with `count` jobs in its jobs folder; empty, else what went wrong.
    std::string writeJobs(int count) {
        if (fFolder.path().empty() || !fs::is_directory(prints()) || !makeSpoolTree(spool()))
            return "the spool folder could not be made";
        tPrintServerPrefs& server = *getMyPrintServerPrefs();
        server.spoolFolder = folderReference(spool());
        server.imagesFolder = folderReference(spool() / kSpoolImagesFolderName);
        server.jobsFolder = folderReference(spool() / kSpoolJobsFolderName);
        server.unknownJobsFolder = folderReference(unknownJobs());
        server.startSpoolerAutomatically = 0;
        if (directoryIdForPath(sources().graphics, &gOverlayFilesFSSpec.vRefNum, &gOverlayFilesFSSpec.parID) != noErr)
            return "the graphics folder has no id";
        FSSpec printsFolder{};
        if (myMakeFSSpecFromPath(prints(), &printsFolder) != noErr)
            return "the prints folder has no id";
        tPrintToFilePrefs& printToFile = *getMyPrintToFilePrefs();
        setMyPrintToFilePrefToFactoryDefaults(&printToFile);
        printToFile.folder.volume = printsFolder.vRefNum;
        printToFile.folder.parent = printsFolder.parID;
        printToFile.folder.name = printsFolder.name;
        if (SaveFSSpecAsAliasHandle(&printToFile.folder) != noErr)
            return "the prints folder cannot be set as the print-to-file folder";

        CLinkedImages images(sources().images);
        long counter = 1;
        for (int job = 0; job < count; ++job) {
            bench::tLayoutBenchPage layout = bench::makeLayoutBenchPage();
            const bool keyed = job % kKeyedEvery == 0;
            if (keyed) {
                TImageObject& slot = *layout.slots.front();
                slot.fComposite = slot.fHasCKSettings = true;
                slot.fKeyBlock = sources().key;
            }
            tJobPage page;
            page.header = header(printsFolder);
            page.objects = &layout.objects;
            long next = 0;
            page.nextImage = [&next, keyed](const TLayoutObject&) {
                ++next;
                return keyed && next == 1 ? kPortraitImage : next;
            };
            page.fillMode = 2;
            page.jobNameCounter = &counter;
            const tJobWriteResult written = FillInImageFSSpec4BGPrinting(page, images);
            if (!written.ok())
                return "job " + std::to_string(job + 1) + " could not be written (" + std::to_string(written.error) +
                       ")";
        }
        return {};
    }

    // Every job printed once into `folder`, as a JPEG of the page's size whose slots show their
    // pictures; empty, else what is wrong.
    std::string checkPrints(const fs::path& folder, int count) const {
        std::error_code error;
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder, error))
            if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
                files.push_back(entry.path());
        if (int(files.size()) != count)
            return std::to_string(files.size()) + " pages printed of " + std::to_string(count);
        if (!fs::is_empty(unknownJobs(), error))
            return "jobs were filed as unknown";
        const bench::tLayoutBenchPage layout = bench::makeLayoutBenchPage();
        const int width = int(std::lround(bench::layoutPageWidthPoints() * kDpi / 72.0));
        const int height = int(std::lround(bench::layoutPageHeightPoints() * kDpi / 72.0));
        int keyedPages = 0;
        for (const fs::path& file : files) {
            FSSpec spec{};
            if (myMakeFSSpecFromPath(file, &spec) != noErr)
                return file.filename().string() + " cannot be named";
            const vorn::tOwnedOffscreen printed(getGWorldFromFileSpec(spec));
            if (!printed)
                return file.filename().string() + " cannot be read";
            PixMapHandle pm = GetGWorldPixMap(printed.get());
            Rect bounds;
            GetPixBounds(pm, &bounds);
            if (std::abs(bounds.right - bounds.left - width) > 1 || std::abs(bounds.bottom - bounds.top - height) > 1)
                return file.filename().string() + " is " + std::to_string(bounds.right - bounds.left) + " x " +
                       std::to_string(bounds.bottom - bounds.top) + " pixels";
            for (int i = 0; i < bench::kLayoutPageSlots; ++i) {
                const Rect r = slotPrintRect(*layout.slots[size_t(i)], kDpi);
                const UInt8* p = reinterpret_cast<const UInt8*>(GetPixBaseAddr(pm)) +
                                 std::ptrdiff_t((r.top + r.bottom) / 2) * GetPixRowBytes(pm) +
                                 std::ptrdiff_t((r.left + r.right) / 2) * 4;
                const auto near = [p](const UInt8* colour) {
                    for (int c = 0; c < 3; ++c)
                        if (std::abs(int(p[c + 1]) - int(colour[c])) > 25)
                            return false;
                    return true;
                };
                if (i == 0 && near(kFigure)) {
                    ++keyedPages;
                    continue;
                }
                if (!near(bench::kLayoutPageTints[size_t(i)].data()))
                    return file.filename().string() + ": slot " + std::to_string(i + 1) + " shows (" +
                           std::to_string(p[1]) + ", " + std::to_string(p[2]) + ", " + std::to_string(p[3]) + ")";
            }
        }
        const int keyedJobs = (count + kKeyedEvery - 1) / kKeyedEvery;
        if (keyedPages != keyedJobs)
            return std::to_string(keyedPages) + " pages show the keyed portrait of " + std::to_string(keyedJobs);
        return {};
    }

private:
    // A print-to-file page of the benchmark page's size at 300 dpi, as the photo station's
    // settings (factory resizing) make it, printed as a JPEG into `folder`.
    static tJobFileHeader header(const FSSpec& folder) {
        tJobFileHeader h;
        h.printerType = 17;
        h.canvasNumber = 1;
        h.quantity = 1;
        h.canvasName = Str31::fromUtf8("6x8");
        h.resolution = kDpi;
        h.pageWidth = bench::layoutPageWidthPoints();
        h.pageHeight = bench::layoutPageHeightPoints();
        h.inchWidth = float(h.pageWidth) / 72.0f;
        h.inchHeight = float(h.pageHeight) / 72.0f;
        h.inColor = 1;
        h.resizeWord1 = getMyResizePrefs()->reduceResampling;
        h.resizeWord2 = getMyResizePrefs()->enlargeResampling;
        h.printToFile.folder.volume = folder.vRefNum;
        h.printToFile.folder.parent = folder.parID;
        h.printToFile.folder.name.assign(folder.name.text());
        h.printToFile.method = 1;
        h.printToFile.fileType = 3;
        h.printToFile.baseName.assign("Page");
        h.printToFile.extension.assign(".jpg");
        h.jobInfo.jobName = Str31::fromUtf8("Current");
        return h;
    }

    bench::CWorkFolder fFolder;
    CMemoryUserDefaultsBackend fDefaults;
    MUserDefaultsBackend* fOldDefaults = nullptr;
    tPrintServerPrefs fOldServer;
    tPrintToFilePrefs fOldPrintToFile;
    tResizePrefStruct fOldResize;
    FSSpec fOldGraphics;
    tCountingProgram fOldCounting{};
    PerImageRecordPolicy fOldRecords{};
    fs::path fOldCountFolder;
};

// The libraries the build tree links into `target` (its build line in build.ninja).
std::vector<fs::path> linkedLibraries(const fs::path& build, const std::string& target) {
    std::ifstream ninja(build / "build.ninja");
    const std::string head = "build " + target + ":";
    std::string line;
    while (std::getline(ninja, line))
        if (line.rfind(head, 0) == 0)
            break;
    std::vector<fs::path> libraries;
    std::istringstream words(line);
    for (std::string word; words >> word && word != "||";)
        if (word.ends_with(".a"))
            libraries.push_back(build / word);
    return libraries;
}

// The built program beside this one in the build tree; empty when it is not there. A library
// of it newer than it means it would measure older code than this program: said on stderr.
fs::path builtProcessor() {
    std::error_code error;
    const fs::path build = fs::read_symlink("/proc/self/exe", error).parent_path().parent_path();
    const std::string target = "apps/vorn-processor/vorn-processor";
    const fs::path program = build / target;
    if (error || !fs::exists(program, error))
        return {};
    const fs::file_time_type built = fs::last_write_time(program, error);
    for (const fs::path& library : linkedLibraries(build, target))
        if (fs::last_write_time(library, error) > built && !error) {
            std::cerr << "note: " << program.string() << " is older than " << library.filename().string()
                      << ": build it again to measure the present code\n";
            break;
        }
    return program;
}

struct tRunFigures {
    double seconds = 0;
    double processorSeconds = 0;
    long peakKilobytes = 0;
    std::string error;
};

// The job loop of this process over the spool folder, on `processors` processors (0: all).
tRunFigures printInProcess(const CSpoolRun& run, int processors) {
    tRunFigures figures;
    const bench::CProcessorLimit limit(processors);
    tSpoolerSession session;
    if (openSpoolFolder(run.spool(), session) != tStartupResult::ready) {
        figures.error = "the spool folder could not be opened";
        return figures;
    }
    const long start = bench::startPeakWatch();
    const double processorStart = bench::processorSeconds();
    const auto begin = std::chrono::steady_clock::now();
    const tOnceRunResult result = runJobsOnce(session);
    figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    figures.processorSeconds = bench::processorSeconds() - processorStart;
    if (start >= 0)
        figures.peakKilobytes = bench::peakKilobytes() - start;
    if (result.printed != jobCount() || result.bad != 0)
        figures.error = std::to_string(result.printed) + " jobs printed, " + std::to_string(result.bad) + " bad";
    return figures;
}

// The built program run headless over the spool folder, with its run data in the run's home.
tRunFigures printWithProgram(const CSpoolRun& run, int processors) {
    tRunFigures figures;
    const fs::path program = builtProcessor();
    if (program.empty()) {
        figures.error = "vorn-processor is not built beside vorn_bench";
        return figures;
    }
    const fs::path output = run.home() / "output.txt";
    const bench::tChildRun child = bench::runChildProcess(
        {program.string(), "--headless", "--once", "--spool-folder", run.spool().string()},
        {"HOME=" + run.home().string(), "VORN_HOME=" + run.runData().string(),
         "XDG_CONFIG_HOME=" + (run.home() / ".config").string(), "QT_QPA_PLATFORM=offscreen"},
        output, processors);
    figures.seconds = child.seconds;
    figures.processorSeconds = child.processorSeconds;
    figures.peakKilobytes = child.peakKilobytes;
    if (child.exitStatus != 0) {
        std::ifstream in(output);
        std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        figures.error = "vorn-processor ended with " + std::to_string(child.exitStatus) + ": " + said;
    }
    return figures;
}

enum class tRunner { inProcess, program };

void spooler(benchmark::State& state, tRunner runner, int processors) {
    MPJobs_Init();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    gTextMeasurer.install(platformTextMeasurer());
    if (!sources().error.empty()) {
        state.SkipWithError(sources().error.c_str());
        return;
    }
    if (processors > bench::usableProcessorCount()) {
        state.SkipWithError("fewer processors than that here");
        return;
    }
    const int pages = jobCount();
    double seconds = 0, processorSeconds = 0;
    long peakKilobytes = 0;
    for (auto _ : state) {
        CSpoolRun run;
        if (const std::string error = run.writeJobs(pages); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        const tRunFigures figures =
            runner == tRunner::inProcess ? printInProcess(run, processors) : printWithProgram(run, processors);
        state.SetIterationTime(figures.seconds);
        if (!figures.error.empty()) {
            state.SkipWithError(figures.error.c_str());
            return;
        }
        if (const std::string wrong = run.checkPrints(runner == tRunner::inProcess ? run.prints() : run.childPrints(), pages); !wrong.empty()) {
            state.SkipWithError(wrong.c_str());
            return;
        }
        seconds += figures.seconds;
        processorSeconds += figures.processorSeconds;
        peakKilobytes = std::max(peakKilobytes, figures.peakKilobytes);
    }
    const double perPage = seconds / double(state.iterations()) / pages;
    state.counters["s per page " + goal(kGoalSecondsPerPage)] = perPage;
    state.counters["pages/min " + goal(60 / kGoalSecondsPerPage)] = 60 / perPage;
    // Against the seconds per page, how much of the work ran side by side.
    state.counters["s processor time per page"] = processorSeconds / double(state.iterations()) / pages;
    state.counters[runner == tRunner::inProcess ? "MB peak RSS above the start" : "MB peak RSS"] =
        double(peakKilobytes) / 1024.0;
}

// One run each: twenty pages are already many seconds.
BENCHMARK_CAPTURE(spooler, in_process_2, tRunner::inProcess, kGoalProcessors)
    ->Name("spooler/in_process_2_cores")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(spooler, in_process_all, tRunner::inProcess, 0)
    ->Name("spooler/in_process_all_cores")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(spooler, program_2, tRunner::program, kGoalProcessors)
    ->Name("spooler/vorn-processor_2_cores")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(spooler, program_all, tRunner::program, 0)
    ->Name("spooler/vorn-processor_all_cores")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
