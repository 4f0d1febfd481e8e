/*
 * Reads a source tree once, in the constructor, into tables of libraries, floors and includes, and
 * answers layering questions from those tables afterwards. The CMake files are searched with
 * regular expressions and not evaluated, so only calls written in the expected form are seen. A
 * path belongs to a folder when it equals the folder or continues it after a slash; libraryOf and
 * floorOf both rest on that rule. findCycle stands apart and works on any graph of names handed to
 * it.
 */
#include "SourceTree.h"

#include "CodeText.h"

#include <algorithm>
#include <functional>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

bool isSource(const fs::path& file) { return file.extension() == ".h" || file.extension() == ".cpp"; }

// vorn_library(<name> [EXCLUDE ...] [DEPENDS ...] [PACKAGES ...]), arguments over several lines.
void readLibraries(const fs::path& cmakeLists, const std::string& folder, std::map<std::string, tLibrary>& libraries) {
    static const std::regex call(R"(vorn_library\(([^)]*)\))");
    const std::string text = readWholeFile(cmakeLists);
    for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
        // The words "files EXCLUDE old.cpp DEPENDS base PACKAGES Qt6" give the name files, the
        // dependency base and the package Qt6. EXCLUDE has to switch the section although its
        // words are dropped, or they would be counted under the section before it.
        std::istringstream words((*it)[1].str());
        tLibrary library;
        library.folder = folder;
        words >> library.name;
        std::string word, section;
        while (words >> word) {
            if (word == "EXCLUDE" || word == "DEPENDS" || word == "PACKAGES")
                section = word;
            else if (section == "DEPENDS")
                library.depends.insert(word);
            else if (section == "PACKAGES")
                library.packages.insert(word);
        }
        libraries[library.name] = library;
    }
}

// The folders a CMakeLists.txt adds with add_subdirectory, in its order; comments skipped.
std::vector<std::string> addedFolders(const fs::path& cmakeLists) {
    // Anchoring the pattern at the start of the line is what skips a commented call. A call with a
    // second argument does not match either.
    static const std::regex added(R"(^\s*add_subdirectory\(([^) ]+)\))");
    std::vector<std::string> folders;
    std::istringstream lines(readWholeFile(cmakeLists));
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_search(line, match, added))
            folders.push_back(match[1].str());
    }
    return folders;
}

constexpr const char* kWindowsTier = "windows";

} // namespace

std::string folderOf(const std::string& relativePath) {
    const auto slash = relativePath.rfind('/');
    return slash == std::string::npos ? std::string() : relativePath.substr(0, slash);
}

CSourceTree::CSourceTree(const fs::path& root) : fRoot(root) {
    // The `re` delimiter is needed because the pattern contains a parenthesis followed by a quote,
    // which would end a plain raw string.
    static const std::regex quoted(R"re(#include\s+"([^"]+)")re");
    static const std::regex angled(R"re(#include\s+<([^>]+)>)re");
    std::vector<std::pair<std::string, std::string>> files; // relative path, text
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string relative = fs::relative(entry.path(), root).generic_string();
        if (entry.path().filename() == "CMakeLists.txt")
            readLibraries(entry.path(), folderOf(relative), fLibraries);
        else if (entry.is_regular_file() && isSource(entry.path()))
            files.emplace_back(relative, readWholeFile(entry.path()));
    }
    for (const std::string& folder : addedFolders(root / "CMakeLists.txt")) {
        if (folder != kWindowsTier) {
            fFloors.push_back(folder);
            continue;
        }
        // The windows folder is no floor itself; its subfolders take its place in the order, with
        // names such as "windows/review".
        for (const std::string& windows : addedFolders(root / folder / "CMakeLists.txt"))
            fFloors.push_back(folder + "/" + windows);
    }
    for (const auto& [relative, text] : files) {
        // A quoted name counts only when it exists as a path from the root, so a header named
        // relative to its includer's folder is normally left out.
        for (std::sregex_iterator it(text.begin(), text.end(), quoted), end; it != end; ++it)
            if (fs::exists(root / (*it)[1].str()))
                fIncludes.push_back({relative, (*it)[1].str()});
        for (std::sregex_iterator it(text.begin(), text.end(), angled), end; it != end; ++it)
            fSystemIncludes[relative].push_back((*it)[1].str());
    }
}

std::vector<std::string> CSourceTree::filesIncludingSystem(const std::string& prefix) const {
    std::vector<std::string> files;
    for (const auto& [file, headers] : fSystemIncludes)
        for (const std::string& header : headers)
            if (header.rfind(prefix, 0) == 0) {
                files.push_back(file);
                // One matching header is enough, and stopping here lists each file once.
                break;
            }
    return files;
}

std::string CSourceTree::libraryOf(const std::string& relativePath) const {
    std::string best, bestFolder;
    for (const auto& [name, library] : fLibraries) {
        const std::string& folder = library.folder;
        // The added slash keeps the folder "platform/files" from claiming
        // "platform/filesystem/A.h".
        const bool inside = relativePath == folder || relativePath.rfind(folder + "/", 0) == 0;
        // The longest folder wins: with libraries in "platform" and "platform/files", the file
        // "platform/files/A.h" goes to the second.
        if (inside && (best.empty() || folder.size() > bestFolder.size()))
            best = name, bestFolder = folder;
    }
    return best;
}

bool isWindowFloor(const std::string& floor) { return floor.rfind(std::string(kWindowsTier) + "/", 0) == 0; }

std::string CSourceTree::floorOf(const std::string& relativePath) const {
    for (const std::string& floor : fFloors)
        if (relativePath == floor || relativePath.rfind(floor + "/", 0) == 0)
            return floor;
    return {};
}

// A depth-first search in which open nodes lie on the current path and done nodes have been
// explored without finding a cycle, so meeting an open node closes one. For a to b, b to c and c
// to b, the path is a, b, c and the result b, c, b: the first node is repeated at the end and the
// lead-in a is cut off. A node that points at itself comes back twice.
std::vector<std::string> findCycle(const std::map<std::string, std::set<std::string>>& edges) {
    enum class Mark { none, open, done };
    std::map<std::string, Mark> marks;
    std::vector<std::string> path, cycle;
    std::function<bool(const std::string&)> visit = [&](const std::string& node) {
        marks[node] = Mark::open;
        path.push_back(node);
        // A node that is only pointed at has no entry in `edges` and counts as a leaf.
        if (const auto out = edges.find(node); out != edges.end())
            for (const std::string& next : out->second) {
                if (marks[next] == Mark::open) {
                    cycle.assign(std::find(path.begin(), path.end(), next), path.end());
                    cycle.push_back(next);
                    return true;
                }
                if (marks[next] == Mark::none && visit(next))
                    return true;
            }
        path.pop_back();
        marks[node] = Mark::done;
        return false;
    };
    for (const auto& [node, _] : edges)
        if (marks[node] == Mark::none && visit(node))
            return cycle;
    return {};
}
