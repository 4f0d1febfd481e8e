#include "SourceTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace {

std::string joined(const std::vector<std::string>& items, const char* separator) {
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : separator) + item;
    return text;
}

const CSourceTree& tree() {
    static const CSourceTree sourceTree(VORN_SOURCE_DIR);
    return sourceTree;
}

// Each library names in DEPENDS exactly the libraries its files include: a missing one builds
// only by luck of what another library links, an extra one hides the real order.
TEST(Layers, EachLibraryDependsOnExactlyTheLibrariesItIncludes) {
    std::map<std::string, std::map<std::string, std::string>> used; // library -> library -> example
    for (const tInclude& include : tree().includes()) {
        const std::string from = tree().libraryOf(include.fromFile);
        const std::string to = tree().libraryOf(include.includedFile);
        if (!from.empty() && !to.empty() && from != to)
            used[from].emplace(to, include.fromFile + " includes " + include.includedFile);
    }
    for (const auto& [name, library] : tree().libraries()) {
        for (const auto& [dependency, example] : used[name])
            EXPECT_TRUE(library.depends.count(dependency))
                << name << " lacks " << dependency << " in its DEPENDS: " << example;
        for (const std::string& dependency : library.depends) {
            if (tree().libraries().count(dependency)) {
                EXPECT_TRUE(used[name].count(dependency))
                    << name << " lists " << dependency << " in its DEPENDS but includes nothing of it";
            }
        }
    }
}

TEST(Layers, NoLibraryDependsOnItselfThroughOthers) {
    std::map<std::string, std::set<std::string>> edges;
    for (const auto& [name, library] : tree().libraries())
        for (const std::string& dependency : library.depends)
            if (tree().libraries().count(dependency))
                edges[name].insert(dependency);
    EXPECT_EQ(joined(findCycle(edges), " -> "), "");
}

// The tree reads as its layers: every source file lies on a floor, and a file includes only files
// of its own floor and of the floors below it (src/CMakeLists.txt and src/windows/CMakeLists.txt
// list them, lowest first).
TEST(Layers, EachFolderIncludesOnlyItsOwnFloorAndTheFloorsBelow) {
    const std::vector<std::string>& floors = tree().floors();
    ASSERT_FALSE(floors.empty());
    const auto rank = [&](const std::string& floor) {
        return std::find(floors.begin(), floors.end(), floor) - floors.begin();
    };
    std::set<std::string> unplaced;
    std::map<std::pair<std::string, std::string>, std::string> upwards; // floor pair -> example
    for (const tInclude& include : tree().includes()) {
        const std::string from = tree().floorOf(include.fromFile), to = tree().floorOf(include.includedFile);
        if (from.empty() || to.empty()) {
            unplaced.insert(from.empty() ? include.fromFile : include.includedFile);
            continue;
        }
        if (rank(to) > rank(from))
            upwards.emplace(std::pair(from, to), include.fromFile + " includes " + include.includedFile);
    }
    EXPECT_TRUE(unplaced.empty()) << "on no floor of src/CMakeLists.txt: "
                                  << joined(std::vector(unplaced.begin(), unplaced.end()), ", ");
    for (const auto& [pair, example] : upwards)
        ADD_FAILURE() << pair.first << " includes " << pair.second << ", a floor above it: " << example;
}

// Every model builds and runs headless: none includes a window, whatever the floors' order says.
TEST(Layers, NoModelIncludesAWindow) {
    const std::vector<std::string>& floors = tree().floors();
    const auto firstWindow = std::find_if(floors.begin(), floors.end(), isWindowFloor);
    ASSERT_NE(firstWindow, floors.end()) << "no windows tier in src/CMakeLists.txt";
    const std::set<std::string> models(floors.begin(), firstWindow);
    for (const tInclude& include : tree().includes())
        EXPECT_FALSE(models.count(tree().floorOf(include.fromFile)) && isWindowFloor(tree().floorOf(include.includedFile)))
            << include.fromFile << " (a model) includes the window file " << include.includedFile;
}

// Folders inside a library are layers too: a folder never includes, directly or through other
// folders of its library, a folder that includes it.
TEST(Layers, FoldersInsideEachLibraryIncludeOnlyDownwards) {
    std::map<std::string, std::map<std::string, std::set<std::string>>> edges; // library -> graph
    std::map<std::pair<std::string, std::string>, std::string> examples;
    for (const tInclude& include : tree().includes()) {
        const std::string from = folderOf(include.fromFile), to = folderOf(include.includedFile);
        const std::string library = tree().libraryOf(include.fromFile);
        if (from != to && library == tree().libraryOf(include.includedFile)) {
            edges[library][from].insert(to);
            examples.emplace(std::pair(from, to), include.fromFile + " includes " + include.includedFile);
        }
    }
    for (const auto& [library, graph] : edges) {
        const std::vector<std::string> cycle = findCycle(graph);
        std::vector<std::string> steps;
        for (std::size_t i = 0; i + 1 < cycle.size(); ++i)
            steps.push_back(examples[{cycle[i], cycle[i + 1]}]);
        EXPECT_TRUE(cycle.empty()) << library << " folders include each other: " << joined(steps, "; ");
    }
}

// Qt stays behind the platform layers and the program's own layer: models build without it.
TEST(Layers, OnlyLibrariesThatLinkQtIncludeIt) {
    for (const std::string& file : tree().filesIncludingSystem("Q")) {
        const auto library = tree().libraries().find(tree().libraryOf(file));
        ASSERT_NE(library, tree().libraries().end()) << file;
        const auto& packages = library->second.packages;
        EXPECT_TRUE(std::any_of(packages.begin(), packages.end(),
                                [](const std::string& package) { return package.rfind("Qt6::", 0) == 0; }))
            << file << " includes Qt, but " << library->first << " does not link it";
    }
}

TEST(Layers, TheCycleFinderFindsACycleAndNoneInALayeredGraph) {
    const std::map<std::string, std::set<std::string>> layered{{"app", {"model", "base"}}, {"model", {"base"}}};
    EXPECT_TRUE(findCycle(layered).empty());
    const std::map<std::string, std::set<std::string>> looped{{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}};
    EXPECT_EQ(joined(findCycle(looped), " -> "), "a -> b -> c -> a");
}

} // namespace
