// Crash trials of the built spooler, as an operator's machine would crash it: a spool of jobs
// served by `vorn-processor --headless --spool-folder DIR`, killed with SIGKILL at random moments
// (one to three times a trial), then run to the end with `--once`. Each trial then counts, over
// the whole spool: copies not printed, copies printed twice, and stray files (temporaries, empty
// pages, records, jobs or images left behind). Not part of the test suite: it runs for minutes.
//
//   vorn-crash-trials [--trials N] [--jobs N] [--seconds S] [--seed N] [--keep] [--processor PATH]
//
// Each job is a print-to-file page of its own width (4 inches plus k points at 300 dpi, about 4
// pixels apart), so a printed file tells its job by its width; jobs alternate between one copy and two. Exit status
// 0 when every trial printed every copy once and left nothing behind.

#include "imaging/ImageFileWriting.h"
#include "imaging/OwnedOffscreen.h"
#include "layout/objects/ImageObject.h"
#include "layout/objects/TextObjects.h"
#include "platform/codecs/ImageCodecs.h"
#include "platform/graphics/Drawing.h"
#include "platform/streams/CBufferStream_AC.h"
#include "preferences/general/ResizeSettings.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "printing/jobs/JobFileFormat.h"
#include "spooler/app/SpoolerAppFolders.h"
#include "spooler/app/SpoolerStartup.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// A page unit is 1/72 inch, so at this resolution one point is 300 / 72, about 4.17 pixels.
constexpr short kDpi = 300;
constexpr int kBaseWidthPoints = 288; // 4 inches
constexpr int kHeightPoints = 432;    // 6 inches

// The trials stop at the number or at the seconds, whichever is reached first. A seed of 0 has one
// drawn at random, and an empty processor path means the one built beside this program.
struct tOptions {
    int trials = 100;
    int jobs = 10;
    double seconds = 1800;
    unsigned seed = 0;
    bool keep = false;
    fs::path processor;
};

// What one trial found. A text in error means that the spool could not be made, in which case
// nothing was killed or counted, or that the last run ended badly, in which case the counts are
// still filled in.
struct tTrialFigures {
    int kills = 0;
    int notPrinted = 0;   // copies missing
    int printedTwice = 0; // copies beyond the job's quantity
    std::vector<std::string> stray;
    std::string error;
};

// Even jobs get one copy and odd jobs two, so ten jobs make 5 + 10 = 15 copies.
short quantityOf(int job) { return short(1 + job % 2); }
// Job 0 is 288 × 300 / 72 = 1200 pixels wide, job 1 is 1204 and job 2 is 1208. Neighbours stay at
// least 4 pixels apart, so the tolerance of one pixel in check cannot match two jobs.
int widthPixelsOf(int job) { return int(std::lround((kBaseWidthPoints + job) * double(kDpi) / 72.0)); }

fs::path besideThisProgram(const std::string& relative) {
    std::error_code error;
    // The link /proc/self/exe gives the program's real place whatever the working folder is. If it
    // cannot be read the path stays empty, and main then reports that there is no program.
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    // build/test/tests/spooler/vorn-crash-trials, beside build/test/apps/...
    return error ? fs::path() : self.parent_path().parent_path().parent_path() / relative;
}

std::vector<unsigned char> jobBytes(int job, const std::string& imageName) {
    tJobFileHeader header;
    header.printerType = 17;
    header.canvasNumber = 1;
    header.quantity = quantityOf(job);
    header.canvasName = Str31::fromUtf8("Trial");
    header.resolution = kDpi;
    // The width in points is what marks the job; the size in inches below is derived from it and
    // must agree with it.
    header.pageWidth = SInt16(kBaseWidthPoints + job);
    header.pageHeight = kHeightPoints;
    header.inchWidth = float(header.pageWidth) / 72.0f;
    header.inchHeight = float(header.pageHeight) / 72.0f;
    header.inColor = 1;
    header.resizeWord1 = kResampleBoxOrLinear;
    header.resizeWord2 = kResampleBoxOrLinear;
    header.printToFile.method = 1;
    header.printToFile.fileType = 3;
    header.printToFile.baseName.assign("Page");
    header.printToFile.extension.assign(".jpg");
    header.jobInfo.jobName = Str31::fromUtf8("Trial job " + std::to_string(job));
    CBufferStream_AC stream;
    writeJobHeader(stream, header);
    const UInt8 noSubJob = 0;
    stream.WriteBytes(&noSubJob, 1);
    // The number of objects that follow: the picture and the text.
    stream.WriteLong(2);
    // The picture ends at 400 points down and the text starts at 410, so both fit even the
    // narrowest page of 288 by 432 points.
    auto slot = TImageObject::New(CLongRect_AC{IntToFixed(20), IntToFixed(20), IntToFixed(400), IntToFixed(268)});
    // The job names its picture by file name alone, so the name must be the one makeSpool gives
    // the file in the spool's images folder.
    slot->fImageFSSpec = FSSpec{0, 0, Str63::fromUtf8(imageName)};
    slot->WriteToJob(&stream);
    TTextObject::New(CLongRect_AC{IntToFixed(410), IntToFixed(20), IntToFixed(430), IntToFixed(268)})
        ->WriteToNew(&stream);
    return {stream.Bytes().begin(), stream.Bytes().end()};
}

// The spool tree with its jobs and their pictures; empty, else what failed.
std::string makeSpool(const fs::path& spool, int jobs) {
    std::error_code error;
    fs::create_directories(spool, error);
    if (!makeSpoolTree(spool))
        return "the spool tree could not be made";
    // For each job the picture is written before the job file that names it.
    for (int job = 0; job < jobs; ++job) {
        const std::string image = "trial-" + std::to_string(job) + ".jpg";
        const Rect bounds{0, 0, 400, 600};
        // The 16-bit values wrap, so colours repeat every 16 jobs: job 16 has the red of job 0, as
        // 0x11000 is cut to 0x1000. Nothing is decided by colour; check goes by width.
        const RGBColor colour{UInt16(0x1000 * (job + 1)), 0x8000, UInt16(0xFFFF - 0x1000 * job)};
        vorn::tOwnedOffscreen picture(myNewColoredGWorld(&bounds, colour));
        if (!picture ||
            writeGWorldToImageFile(picture.get(), spool / kSpoolImagesFolderName / image, kFileTypeJPEG, 72) != noErr)
            return "a picture could not be written";
        char name[32];
        // Two digits are enough, as parse allows at most 40 jobs, and they make the names sort in
        // job order.
        std::snprintf(name, sizeof name, "Job %02d", job);
        const std::vector<unsigned char> bytes = jobBytes(job, image);
        std::ofstream out(spool / kSpoolJobsFolderName / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out)
            return "a job could not be written";
    }
    return {};
}

// Starts the built spooler on the spool and returns at once with its process id; the caller has to
// wait for it. Without `once` the spooler goes on serving, which is what the killed runs need.
pid_t startProcessor(const tOptions& options, const fs::path& home, const fs::path& spool, bool once) {
    // The child gets these entries and nothing of our own environment, so its settings, run data
    // and prints all land in the trial's home. The offscreen platform lets Qt start without a
    // display.
    std::vector<std::string> environment{"HOME=" + home.string(), "VORN_HOME=" + (home / "vorn").string(),
                                         "XDG_CONFIG_HOME=" + (home / ".config").string(), "QT_QPA_PLATFORM=offscreen"};
    std::vector<std::string> words{options.processor.string(), "--headless", "--spool-folder", spool.string()};
    if (once)
        words.push_back("--once");
    // These hold pointers into the strings above, which must not change any more. Everything is
    // prepared before the fork, so that the child only makes system calls.
    std::vector<char*> envp, argv;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    // execve finds the end of each list by a null pointer.
    envp.push_back(nullptr);
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string output = (home / "processor-output.txt").string();
    const pid_t child = fork();
    if (child == 0) {
        // Opened for appending, because the killed runs and the last run of a trial share this
        // file.
        const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
        }
        execve(argv[0], argv.data(), envp.data());
        // Reached only when the program could not be started. _exit leaves the parent's exit
        // handlers and unwritten output buffers alone, which exit would run and flush a second
        // time.
        _exit(127);
    }
    return child;
}

// Waits at most `limit` for the child; its exit status, -1 when it did not end (it is then killed).
int waitFor(pid_t child, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    int status = 0;
    // Polls every 5 milliseconds, since waitpid has no time limit of its own.
    while (Clock::now() < deadline) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        // A child ended by a signal gives 128 plus its number, as a shell reports it: signal 11
        // becomes 139.
        if (done == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(child, SIGKILL);
    // Collects the killed child, which would otherwise stay as a zombie.
    waitpid(child, &status, 0);
    return -1;
}

// Hidden files are listed too, because a leftover temporary may be one. With the error code a
// missing folder gives an empty list where it would otherwise throw.
std::vector<fs::path> itemsIn(const fs::path& folder) {
    std::vector<fs::path> items;
    std::error_code error;
    for (const fs::directory_entry& item : fs::recursive_directory_iterator(folder, error))
        if (!item.is_directory())
            items.push_back(item.path());
    return items;
}

// Compares what lies in the folders after the last run with what the jobs asked for, and adds the
// differences to the figures. A job filed as unknown shows up twice: as copies not printed and as
// a stray file.
void check(const fs::path& home, const fs::path& spool, int jobs, tTrialFigures& figures) {
    // Copies found for each job; asking for a job without any gives zero.
    std::map<int, int> copies;
    const fs::path prints =
        home / "vorn" / fs::path(std::u8string(kPrintToFileFolderName.begin(), kPrintToFileFolderName.end()));
    for (const fs::path& file : itemsIn(prints)) {
        const std::string name = file.filename().string();
        // "._Page.jpg" is accepted only while "Page.jpg" stands beside it. Left alone, it falls
        // through to the next test and counts as stray for its leading dot.
        if (name.starts_with("._") && fs::exists(file.parent_path() / name.substr(2)))
            continue; // the side file of a print
        std::error_code error;
        if (name.starts_with('.') || fs::file_size(file, error) == 0) {
            figures.stray.push_back(file.string());
            continue;
        }
        vorn::tImageInfo info;
        // Stays -1 when the file cannot be read as an image or its width fits no job; both make it
        // stray.
        int job = -1;
        if (vorn::readImageInfo(file, info))
            for (int k = 0; k < jobs; ++k)
                if (std::abs(info.width - widthPixelsOf(k)) <= 1) // the page's rounding
                    job = k;
        if (job < 0)
            figures.stray.push_back(file.string() + " (no job's page: " + std::to_string(info.width) + " wide)");
        else
            ++copies[job];
    }
    for (int job = 0; job < jobs; ++job) {
        // Counted job by job and never below zero, so a surplus of one job cannot hide a gap in
        // another. Three prints of a two-copy job give 0 missing and 1 twice.
        figures.notPrinted += std::max(0, quantityOf(job) - copies[job]);
        figures.printedTwice += std::max(0, copies[job] - quantityOf(job));
    }
    // Finished jobs and their pictures are deleted (the settings' default): nothing is left.
    for (std::string_view folder :
         {kSpoolJobsFolderName, kSpoolImagesFolderName, kSpoolFinishedJobsFolderName, kSpoolUnknownJobsFolderName})
        for (const fs::path& left : itemsIn(spool / fs::path(std::u8string(folder.begin(), folder.end()))))
            figures.stray.push_back(left.string());
}

// Makes a fresh spool, kills one to three runs on it, lets a last run finish the work, and counts.
// The random source is shared by the trials, so the draws of one depend on how many came before.
tTrialFigures runTrial(const tOptions& options, const fs::path& work, std::mt19937& random,
                       std::chrono::milliseconds serveTime) {
    tTrialFigures figures;
    const fs::path home = work / "Home";
    const fs::path spool = work / "Spool";
    fs::create_directories(home);
    figures.error = makeSpool(spool, options.jobs);
    if (!figures.error.empty())
        return figures;
    // Starts at zero, so a kill may also fall in the spooler's start-up.
    std::uniform_int_distribution<long> moment(0, serveTime.count());
    std::uniform_int_distribution<int> killCount(1, 3);
    // The number of kills is drawn once, when the loop begins.
    for (int kill = killCount(random); kill > 0; --kill) {
        const pid_t child = startProcessor(options, home, spool, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // The killed process must be gone before the next one starts, as a spool folder takes only
        // one spooler at a time. How it ended is not looked at.
        waitpid(child, &status, 0);
        ++figures.kills;
    }
    const int status = waitFor(startProcessor(options, home, spool, true), std::chrono::minutes(5));
    // Status 1 is let through because it tells of a bad job, and check finds that by the missing
    // copies. Another status, or -1 for a run over five minutes, is an error of its own.
    if (status != 0 && status != 1)
        figures.error = "the last run ended with " + std::to_string(status);
    // Counted even after such an error, so the report shows what state the spool was left in.
    check(home, spool, options.jobs, figures);
    return figures;
}

bool parse(int argc, char** argv, tOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // An option at the very end without its value matches no branch below and so makes the
        // whole line invalid.
        const bool hasValue = i + 1 < argc;
        if (word == "--trials" && hasValue)
            options.trials = std::atoi(argv[++i]);
        else if (word == "--jobs" && hasValue)
            options.jobs = std::atoi(argv[++i]);
        else if (word == "--seconds" && hasValue)
            options.seconds = std::atof(argv[++i]);
        else if (word == "--seed" && hasValue)
            options.seed = unsigned(std::strtoul(argv[++i], nullptr, 10));
        else if (word == "--processor" && hasValue)
            options.processor = argv[++i];
        else if (word == "--keep")
            options.keep = true;
        else
            return false;
    }
    // atoi gives 0 for text that is no number, so such a count of trials or jobs is refused here
    // as well.
    return options.trials > 0 && options.jobs > 0 && options.jobs <= 40;
}

} // namespace

// Times one uninterrupted run first, then runs the trials with kills spread over that time. The
// exit status is 2 when the trials cannot be set up, 1 when the uninterrupted run or a trial
// failed, and 0 otherwise.
int main(int argc, char** argv) {
    tOptions options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: vorn-crash-trials [--trials N] [--jobs N (1 to 40)] [--seconds S] [--seed N] "
                             "[--keep] [--processor PATH]\n");
        return 2;
    }
    if (options.processor.empty())
        options.processor = besideThisProgram("apps/vorn-processor/vorn-processor");
    if (!fs::exists(options.processor)) {
        std::fprintf(stderr, "vorn-crash-trials: no program at %s\n", options.processor.c_str());
        return 2;
    }
    // The seed that was drawn is printed below, so the same random sequence can be asked for again
    // with --seed. The kill moments also depend on the measured time, so they need not come out
    // the same.
    if (options.seed == 0)
        options.seed = unsigned(std::random_device{}());
    std::mt19937 random(options.seed);
    // mkdtemp writes the name it chose over the X's, so this must be an array that can be changed.
    char pattern[] = "/tmp/vorn-crash-trials-XXXXXX";
    if (!::mkdtemp(pattern))
        return 2;
    const fs::path root = pattern;

    // How long the spooler takes to serve the spool uninterrupted: the kills fall within it.
    const auto begin = Clock::now();
    tTrialFigures calibration;
    {
        const fs::path work = root / "calibration";
        fs::create_directories(work / "Home");
        calibration.error = makeSpool(work / "Spool", options.jobs);
        // Stricter than a trial's last run: nothing was killed here, so a single bad job already
        // counts as failure.
        if (calibration.error.empty() &&
            waitFor(startProcessor(options, work / "Home", work / "Spool", true), std::chrono::minutes(5)) != 0)
            calibration.error = "the uninterrupted run did not print every job";
        check(work / "Home", work / "Spool", options.jobs, calibration);
        // If the spooler loses or leaves something without being killed, the trials could not tell
        // what the kills did, so the program stops and leaves the folder for inspection.
        if (!calibration.error.empty() || calibration.notPrinted || calibration.printedTwice ||
            !calibration.stray.empty()) {
            std::fprintf(stderr, "vorn-crash-trials: the uninterrupted run failed (%s; %d not printed, %d twice, %zu "
                                 "stray%s%s); see %s\n",
                         calibration.error.c_str(), calibration.notPrinted, calibration.printedTwice,
                         calibration.stray.size(), calibration.stray.empty() ? "" : ", first ",
                         calibration.stray.empty() ? "" : calibration.stray.front().c_str(), work.c_str());
            return 1;
        }
        fs::remove_all(work);
    }
    // Served without --once the loop rests a quarter of a second after each job.
    const auto serveTime = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin) +
                           std::chrono::milliseconds(250 * options.jobs);
    // The second time is the longer one by 250 ms for each job, 2.5 s for ten jobs.
    std::printf("seed %u; an uninterrupted run of %d jobs takes %.1f s; kills fall within %.1f s\n", options.seed,
                options.jobs, std::chrono::duration<double>(Clock::now() - begin).count(),
                double(serveTime.count()) / 1000);

    int trials = 0, kills = 0, notPrinted = 0, printedTwice = 0, stray = 0, failedTrials = 0;
    for (int trial = 1; trial <= options.trials; ++trial) {
        // The limit counts from before the uninterrupted run and is tested only between trials, so
        // a trial once begun is finished and the total may run over.
        if (std::chrono::duration<double>(Clock::now() - begin).count() > options.seconds)
            break;
        const fs::path work = root / ("trial-" + std::to_string(trial));
        const tTrialFigures figures = runTrial(options, work, random, serveTime);
        ++trials;
        kills += figures.kills;
        notPrinted += figures.notPrinted;
        printedTwice += figures.printedTwice;
        stray += int(figures.stray.size());
        const bool failed =
            !figures.error.empty() || figures.notPrinted || figures.printedTwice || !figures.stray.empty();
        // The folder of a failed trial stays even without --keep, as the message tells where to
        // look.
        if (failed) {
            ++failedTrials;
            std::printf("trial %d: %d not printed, %d printed twice, %zu stray%s%s (kept in %s)\n", trial,
                        figures.notPrinted, figures.printedTwice, figures.stray.size(),
                        figures.error.empty() ? "" : "; ", figures.error.c_str(), work.c_str());
            for (const std::string& file : figures.stray)
                std::printf("  stray: %s\n", file.c_str());
        } else if (!options.keep) {
            fs::remove_all(work);
        }
    }
    int copiesPerSpool = 0;
    for (int job = 0; job < options.jobs; ++job)
        copiesPerSpool += quantityOf(job);
    // Multiplied by the trials really run, which may be fewer than asked for when the time ran
    // out.
    std::printf("%d trials, %d kills, %d jobs (%d copies): %d copies not printed, %d printed twice, %d stray files\n",
                trials, kills, options.jobs * trials, copiesPerSpool * trials, notPrinted, printedTwice, stray);
    // Removed only when no trial failed, because the folders kept for the failed ones lie inside
    // it.
    if (failedTrials == 0 && !options.keep)
        fs::remove_all(root);
    return failedTrials == 0 ? 0 : 1;
}
