#pragma once
// The source tree as the build sees it: the libraries that the CMakeLists files declare with
// vorn_library, and the quoted includes of every source file, each resolved to its folder and
// library. Enough to check layering without building anything.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

struct tLibrary {
    std::string name;
    std::string folder; // relative to the source root, e.g. "platform/files"
    std::set<std::string> depends;
    std::set<std::string> packages;
};

struct tInclude {
    std::string fromFile; // relative to the source root
    std::string includedFile;
};

class CSourceTree {
public:
    explicit CSourceTree(const std::filesystem::path& root);

    const std::map<std::string, tLibrary>& libraries() const { return fLibraries; }
    // Includes of a file under the source root that name another file under it.
    const std::vector<tInclude>& includes() const { return fIncludes; }
    // Files that include a system header whose name starts with the prefix, e.g. "Q".
    std::vector<std::string> filesIncludingSystem(const std::string& prefix) const;

    // The library a file or folder belongs to: the one of its deepest folder that declares one.
    std::string libraryOf(const std::string& relativePath) const;

    // The floors of the tree, lowest first: the folders the root's CMakeLists.txt adds, in its
    // order, the windows tier ("windows") standing for the folders its own CMakeLists.txt adds.
    const std::vector<std::string>& floors() const { return fFloors; }
    // The floor a file or folder lies on, or empty when it lies on none.
    std::string floorOf(const std::string& relativePath) const;

private:
    std::filesystem::path fRoot;
    std::map<std::string, tLibrary> fLibraries; // by name
    std::vector<tInclude> fIncludes;
    std::map<std::string, std::vector<std::string>> fSystemIncludes; // file -> <headers>
    std::vector<std::string> fFloors;
};

// Whether a floor lies in the windows tier ("windows/review").
bool isWindowFloor(const std::string& floor);

// One cycle of a directed graph (its nodes in order), or empty when the graph has none.
std::vector<std::string> findCycle(const std::map<std::string, std::set<std::string>>& edges);

// "a/b/C.h" -> "a/b".
std::string folderOf(const std::string& relativePath);
