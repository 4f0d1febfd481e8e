// No question a model asks its host reaches the operator as a silent answer: each method of the
// models' host interfaces that the station's classes leave to a default, a constant, an empty body
// or a forward to another object says why it asks the operator nothing, and every service slot is
// installed by a program or says why its stand-in serves.

#include "CommandReachability.h"
#include "HostQuestions.h"

#include <gtest/gtest.h>

#include <set>

namespace {

const std::filesystem::path kProject = VORN_PROJECT_DIR;
const std::filesystem::path kLists = VORN_ARCHITECTURE_DIR;
const std::filesystem::path kFixture = std::filesystem::path(VORN_FIXTURES_DIR) / "host-questions";

// The fixture's station answers one question in a window and leaves one of each kind: a forward
// to the cancelling stand-in put back, a constant answered out of its class, an interface's
// default, a slot nobody installs; beside them the same kinds with their reasons, the stand-in
// and a headless answer, which pass.
TEST(HostQuestions, TheReaderFindsEachWayOfLeavingAQuestionInASmallProgram) {
    std::map<std::string, std::string> found;
    for (const auto& [key, unanswered] : readUnansweredQuestions(kFixture))
        found[key] = unanswered.what;
    const std::map<std::string, std::string> expected = {
        {"TDemoQuestionsOnScreen::AskEndOfSitting", "passes it on to another answer of the same question"},
        {"TDemoQuestionsOnScreen::ChooseSaveFile", "answers a constant"},
        {"TDemoQuestionsOnScreen::ConfirmDeleteAll", "left to MDemoQuestions's default"},
        {"slot gForgottenQuestion", "installed by no program"},
    };
    EXPECT_EQ(found, expected);
}

const std::map<std::string, tUnanswered>& projectFindings() {
    static const std::map<std::string, tUnanswered> findings = readUnansweredQuestions(kProject);
    return findings;
}

// What the audit found still unanswered.
std::map<std::string, std::string> listed(const char* list) { return readFindingList(kLists / list); }
const char* const kUnansweredLists[] = {"unanswered-questions.txt"};

TEST(HostQuestions, EveryQuestionTheStationLeavesSaysWhyItAsksTheOperatorNothing) {
    std::string unlisted;
    for (const auto& [key, unanswered] : projectFindings())
        if (!listed(kUnansweredLists[0]).count(key))
            unlisted += "\n  " + key + " (" + unanswered.where + "): " + unanswered.what;
    EXPECT_TRUE(unlisted.empty())
        << "Answer these in a window of the station, install the slot in the program's wiring, or, where "
           "no operator is asked, put \"// Not a question: <why>.\" on the line before:"
        << unlisted;
}

TEST(HostQuestions, TheListsOfUnansweredQuestionsOnlyShrink) {
    for (const char* list : kUnansweredLists)
        for (const auto& [key, reason] : listed(list)) {
            EXPECT_TRUE(projectFindings().count(key)) << "\"" << key << "\" is answered now: take its line out of " << list;
            EXPECT_FALSE(reason.empty()) << "\"" << key << "\" is listed without its reason in " << list;
        }
}

} // namespace
