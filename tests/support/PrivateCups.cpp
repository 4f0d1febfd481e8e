/*
 * Runs a cupsd as a child of the test for the life of one object. The constructor lays out folders
 * and two configuration files, spawns the scheduler, points CUPS_SERVER at its socket and polls
 * until a client tool succeeds; the destructor ends the process and puts the variable back.
 * Printers are added, stopped and closed to new jobs through RunTool, which spawns a CUPS command
 * line tool aimed at the same socket. pdfPagesOf stands apart: it reads the page count and size
 * out of a printed PDF's text.
 */
#include "support/PrivateCups.h"

#include "support/SpawnedProgram.h"

#include <QGuiApplication>

#include <cups/cups.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kGenericPdfDriver = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";

// The first executable match wins, in the order of the folders; an empty string means the tool is
// in none of them.
std::string findTool(const std::string& tool) {
    for (const char* folder : {"/usr/sbin", "/usr/bin", "/sbin", "/bin"})
        if (::access((fs::path(folder) / tool).c_str(), X_OK) == 0)
            return (fs::path(folder) / tool).string();
    return {};
}

// The temporary stream closes at the end of the statement, so the text is on file before cupsd is
// started to read it.
void writeText(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

} // namespace

CPrivateCups::CPrivateCups() {
    // Qt lays out and renders the printed page: it needs its application object. It lives as long
    // as the program, as the font system's own does: destroyed at exit it would leave Qt's font
    // caches of the other tests unreachable, and the leak check would count them.
    if (!QCoreApplication::instance()) {
        // QGuiApplication keeps references to argc and argv, so both have to live as long as the
        // application object.
        static int argc = 1;
        static char name[] = "vorn-tests";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
    }
    const std::string cupsd = findTool("cupsd");
    if (cupsd.empty() || ::access(kGenericPdfDriver, R_OK) != 0) {
        fWhyNot = "cupsd or the generic PDF driver is not installed (scripts/install-deps installs cups)";
        return;
    }
    const fs::path root = fFolder.path();
    // Run as root, cupsd hands filters to its own user: they must reach the spool.
    fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    for (const char* folder : {"spool/tmp", "cache", "state", "log", "ppd", "out"})
        fs::create_directories(root / folder);
    // Set separately after creation, because the mode create_directories gives a folder is cut
    // down by the umask.
    fs::permissions(root / "out", fs::perms::all);
    fSocket = root / "cups.sock";
    writeText(root / "cupsd.conf", "Listen " + fSocket.string() +
                                       "\nLogLevel info\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                                       "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                       "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                       "</Policy>\n");
    writeText(root / "cups-files.conf",
              "ServerRoot " + root.string() + "\nRequestRoot " + (root / "spool").string() + "\nTempDir " +
                  (root / "spool/tmp").string() + "\nCacheDir " + (root / "cache").string() + "\nStateDir " +
                  (root / "state").string() + "\nErrorLog " + (root / "log/error_log").string() + "\nAccessLog " +
                  (root / "log/access_log").string() + "\nPageLog " + (root / "log/page_log").string() + "\nPrintcap " +
                  (root / "printcap").string() +
                  "\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\nFileDevice Yes\n");
    // With -f cupsd stays in the foreground, so fPid remains the scheduler itself and can be
    // polled, signalled and waited for.
    fPid = spawnProgram(cupsd, {"-f", "-c", (root / "cupsd.conf").string(), "-s", (root / "cups-files.conf").string()},
                        {"PATH=/usr/sbin:/usr/bin:/sbin:/bin"});
    if (fPid <= 0) {
        fWhyNot = "cupsd could not be started";
        return;
    }
    if (const char* old = std::getenv("CUPS_SERVER")) {
        // Kept apart from the value, so that a variable set to an empty string is told from one
        // that was not set.
        fHadServer = true;
        fOldServer = old;
    }
    setenv("CUPS_SERVER", fSocket.c_str(), 1);
    cupsSetServer(nullptr); // this thread reads CUPS_SERVER again
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (::waitpid(fPid, &status, WNOHANG) == fPid) {
            // The process is already reaped: -1 makes Running() false and keeps the destructor
            // from signalling a process id that is no longer ours.
            fPid = -1;
            fWhyNot = "cupsd ended at start: " + Log();
            return;
        }
        if (fs::exists(fSocket) && RunTool("lpstat", {"-r"}))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    fWhyNot = "cupsd did not answer on its socket: " + Log();
}

CPrivateCups::~CPrivateCups() {
    if (fPid > 0) {
        ::kill(fPid, SIGTERM);
        // The wait comes before fFolder's own destructor, which runs after this body, so the
        // scheduler has ended by then.
        int status = 0;
        ::waitpid(fPid, &status, 0);
    }
    if (fHadServer)
        setenv("CUPS_SERVER", fOldServer.c_str(), 1);
    else
        unsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
}

// The tool gets only these two environment variables, and the call blocks until it ends.
bool CPrivateCups::RunTool(const std::string& tool, const std::vector<std::string>& arguments) {
    const std::string program = findTool(tool);
    if (program.empty())
        return false;
    const pid_t child =
        spawnProgram(program, arguments, {"CUPS_SERVER=" + fSocket.string(), "PATH=/usr/sbin:/usr/bin:/sbin:/bin"});
    int status = 0;
    // The test for child > 0 has to come first: waitpid on -1 would wait for any child and could
    // reap cupsd.
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool CPrivateCups::AddFilePrinter(const std::string& name, const fs::path& file) {
    const fs::path output = file.empty() ? Output(name) : file;
    return RunTool("lpadmin", {"-p", name, "-E", "-v", "file://" + output.string(), "-P", kGenericPdfDriver});
}

fs::path CPrivateCups::Output(const std::string& name) const { return fFolder.path() / "out" / (name + ".pdf"); }

bool CPrivateCups::StopPrinter(const std::string& name) { return RunTool("cupsdisable", {name}); }

bool CPrivateCups::RejectJobs(const std::string& name) { return RunTool("cupsreject", {name}); }

std::string CPrivateCups::Log() const { return readFileText(fFolder.path() / "log/error_log"); }

// Searches the raw bytes, so it sees only page objects and boxes that are not inside compressed
// streams. Without a match the count or the size stays 0.
tPdfPages pdfPagesOf(const fs::path& file) {
    const std::string text = readFileText(file);
    tPdfPages pages;
    // The last class needs one more character that is not an s, so "/Type /Page" before a line end
    // counts and the page tree's "/Type /Pages" does not.
    static const std::regex page(R"(/Type\s*/Page[^s])");
    pages.count = static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), page), {}));
    static const std::regex box(R"(/MediaBox\s*\[\s*([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s*\])");
    std::smatch match;
    if (std::regex_search(text, match, box)) {
        // The box holds left, bottom, right and top: [10 20 605 862] gives 595 by 842.
        pages.width = std::stod(match[3]) - std::stod(match[1]);
        pages.height = std::stod(match[4]) - std::stod(match[2]);
    }
    return pages;
}
