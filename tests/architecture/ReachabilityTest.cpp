// Every command a handler takes can be reached by the operator, or is listed: in
// internal-commands.txt when no operator sends it by design, in unmended-gaps.txt while it waits
// to be mended. A listed entry that became reachable fails too, so the lists only shrink.

#include "CommandReachability.h"

#include <gtest/gtest.h>

#include <set>

namespace {

const std::filesystem::path kProject = VORN_PROJECT_DIR;
const std::filesystem::path kLists = VORN_ARCHITECTURE_DIR;

const std::filesystem::path kFixture = std::filesystem::path(VORN_FIXTURES_DIR) / "reachability";

// The small program of the fixture holds one fault of each kind beside what must pass: a command
// sent through a function's parameter, a menu's items enabled through a list, a menu on no bar, a
// local named like a constant, a disabled control that code turns on, a run of identifiers, a view
// added from a resource that a record names.
TEST(Reachability, TheReaderFindsEachKindOfFaultInASmallProgram) {
    std::set<std::string> keys;
    for (const auto& [key, finding] : readReachabilityFindings(kFixture))
        keys.insert(key);
    const std::set<std::string> expected = {
        "unposted 502",
        "never-enabled 505",
        "unhandled 505",
        "identifier 'name' in TDemoWindow",
        "identifier 'help' in TDemoWindow", // asked by a function DoEvent hands the identifier
        "disabled 'gone' in view 100",
        "missing-view 9999",
        "text src/demo/DemoShell.cpp: Comes with the next version",
        "text resources/alerts/1.txt: message: Printing is not available in this version.",
    };
    EXPECT_EQ(keys, expected);
}

const std::map<std::string, tFinding>& projectFindings() {
    static const std::map<std::string, tFinding> findings = readReachabilityFindings(kProject);
    return findings;
}

TEST(Reachability, EveryCommandTheOperatorCannotReachIsListed) {
    const std::map<std::string, std::string> internal = readFindingList(kLists / "internal-commands.txt");
    const std::map<std::string, std::string> gaps = readFindingList(kLists / "unmended-gaps.txt");
    std::string unlisted;
    for (const auto& [key, finding] : projectFindings())
        if (!internal.count(key) && !gaps.count(key))
            unlisted += "\n  " + key + "  (" + finding.where + ")";
    EXPECT_TRUE(unlisted.empty()) << "Give these a menu item, control, key or sender; a command that by design "
                                     "no operator sends goes into internal-commands.txt with its reason:"
                                  << unlisted;
}

TEST(Reachability, TheListsOnlyShrink) {
    const std::map<std::string, std::string> internal = readFindingList(kLists / "internal-commands.txt");
    const std::map<std::string, std::string> gaps = readFindingList(kLists / "unmended-gaps.txt");
    for (const auto* list : {&internal, &gaps})
        for (const auto& [key, reason] : *list) {
            EXPECT_TRUE(projectFindings().count(key)) << "\"" << key << "\" is reachable now: take its line out";
            EXPECT_FALSE(reason.empty()) << "\"" << key << "\" is listed without its reason";
        }
    for (const auto& [key, reason] : internal) {
        // Only a command can be internal; a menu item, control or text the operator sees is a gap.
        EXPECT_EQ(key.rfind("unposted ", 0), 0u) << "\"" << key << "\" cannot be internal";
        EXPECT_FALSE(gaps.count(key)) << "\"" << key << "\" is in both lists";
    }
}

} // namespace
