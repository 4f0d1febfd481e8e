/*
 * Checks how a subject announces changes to its registered dependents: in what order, what happens
 * when the list changes or another announcement starts during a delivery, and how the link ends
 * when either side is destroyed. The recorders of a test write to one shared log, so the order of
 * its entries is the order of delivery across all of them. The log is declared first and so
 * outlives the recorders that refer to it.
 */
#include "platform/framework/Dependencies.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The object is compared by address, which shows that the announcer's pointer is passed on as it
// was given.
struct tDelivery {
    std::string who;
    long change;
    void* object;
    bool operator==(const tDelivery&) const = default;
};

class TRecorder : public MDependent_AC {
public:
    TRecorder(std::string name, std::vector<tDelivery>& log) : fName(std::move(name)), fLog(log) {}
    // The entry is written before the reaction runs, so whatever the reaction sets off appears
    // after it in the log.
    void DoUpdate(long change, MDependable_AC*, void* object) override {
        fLog.push_back({fName, change, object});
        if (fReaction)
            fReaction(change);
    }
    std::function<void(long)> fReaction;

private:
    std::string fName;
    std::vector<tDelivery>& fLog;
};

class TSubject : public MDependable_AC {};

// "second" is registered first and therefore served first. Adding it again neither moves it nor
// doubles it, and adding null is ignored, so the count stays at 2.
TEST(Dependencies, DeliversToEveryDependentInRegistrationOrderOnce) {
    std::vector<tDelivery> log;
    TSubject subject;
    TRecorder first("first", log), second("second", log);
    subject.AddDependent(&second);
    subject.AddDependent(&first);
    subject.AddDependent(&second); // a second add keeps one registration
    subject.AddDependent(nullptr);
    int object = 0;
    subject.Changed(1320, &object);
    subject.Changed(1321, nullptr);
    const std::vector<tDelivery> expected{
        {"second", 1320, &object}, {"first", 1320, &object}, {"second", 1321, nullptr}, {"first", 1321, nullptr}};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(subject.CountDependents(), 2u);
}

TEST(Dependencies, NestedAnnouncementRunsBeforeTheOuterOneGoesOn) {
    std::vector<tDelivery> log;
    TSubject subject;
    TRecorder view("view", log), strip("strip", log);
    view.fReaction = [&](long change) {
        // The test for 1349 keeps this from recursing without end, because view itself also
        // receives the 1331 it announces.
        if (change == 1349)
            subject.Changed(1331, nullptr);
    };
    subject.AddDependent(&view);
    subject.AddDependent(&strip);
    subject.Changed(1349, nullptr);
    // The inner announcement reaches both dependents before the outer one continues, so strip
    // hears of 1331 before 1349.
    const std::vector<tDelivery> expected{
        {"view", 1349, nullptr}, {"view", 1331, nullptr}, {"strip", 1331, nullptr}, {"strip", 1349, nullptr}};
    EXPECT_EQ(log, expected);
}

TEST(Dependencies, ChangesOfTheListDuringADeliveryTakeEffectSafely) {
    std::vector<tDelivery> log;
    TSubject subject;
    TRecorder remover("remover", log), removed("removed", log), late("late", log);
    // Runs in the middle of a delivery. "removed" was still waiting for its turn and gets nothing,
    // and "late" is served from the next announcement on. In the second delivery both calls are
    // repeats and change nothing.
    remover.fReaction = [&](long) {
        subject.RemoveDependent(&removed);
        subject.AddDependent(&late);
    };
    subject.AddDependent(&remover);
    subject.AddDependent(&removed);
    subject.Changed(1, nullptr);
    subject.Changed(2, nullptr);
    const std::vector<tDelivery> expected{{"remover", 1, nullptr}, {"remover", 2, nullptr}, {"late", 2, nullptr}};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(subject.CountDependents(), 2u);
}

TEST(Dependencies, EitherSideGoingAwayUndoesTheLink) {
    std::vector<tDelivery> log;
    TSubject subject;
    {
        TRecorder closed("closed", log);
        subject.AddDependent(&closed);
        EXPECT_TRUE(subject.HasDependent(&closed));
    }
    // The recorder's destructor has taken it off the subject's list.
    EXPECT_EQ(subject.CountDependents(), 0u);
    subject.Changed(1, nullptr); // nothing dangling to call
    EXPECT_TRUE(log.empty());

    // The reverse case: the subject goes first. The survivor must forget it, so that it can join
    // another subject and later be destroyed without reaching back to the dead one.
    TRecorder survivor("survivor", log);
    {
        TSubject shortLived;
        shortLived.AddDependent(&survivor);
    }
    subject.AddDependent(&survivor);
    subject.Changed(2, nullptr);
    EXPECT_EQ(log, (std::vector<tDelivery>{{"survivor", 2, nullptr}}));
}

} // namespace
