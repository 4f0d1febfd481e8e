#pragma once
// Small helpers of the framework tests: a clock the test moves, and handlers that record what
// reaches them.

#include "platform/framework/Application.h"
#include "platform/framework/Behaviors.h"
#include "platform/framework/Views.h"

#include <QCoreApplication>

#include <memory>
#include <string>
#include <vector>

namespace framework_test {

struct CFakeClock {
    std::shared_ptr<UInt32> ticks = std::make_shared<UInt32>(1000);
    TickSource source() const {
        return [t = ticks] { return *t; };
    }
    void advance(UInt32 by) { *ticks += by; }
    void set(UInt32 to) { *ticks = to; }
};

using CLog = std::vector<std::string>;

// The tests that run the event loop share one Qt application for the whole test program.
inline void ensureQtApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "vorn_framework_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

inline std::string entry(const std::string& who, long value) { return who + ":" + std::to_string(value); }

// An application that logs the commands it is given and lets a test react to them.
class TRecordingApplication : public TApplication {
public:
    explicit TRecordingApplication(CLog& log) : fLog(log) {}
    void DoMenuCommand(CommandNumber command) override {
        fLog.push_back(entry("app", command));
        if (fReaction)
            fReaction(command);
        TApplication::DoMenuCommand(command);
    }
    std::function<void(CommandNumber)> fReaction;

private:
    CLog& fLog;
};

// A window or view that logs its commands and passes on those it does not take.
template <class Base> class TRecordingHandler : public Base {
public:
    TRecordingHandler(std::string name, CLog& log, std::vector<CommandNumber> takes = {})
        : fName(std::move(name)), fLog(log), fTakes(std::move(takes)) {}
    void DoMenuCommand(CommandNumber command) override {
        fLog.push_back(entry(fName, command));
        for (CommandNumber taken : fTakes)
            if (taken == command)
                return;
        Base::DoMenuCommand(command);
    }

private:
    std::string fName;
    CLog& fLog;
    std::vector<CommandNumber> fTakes;
};

using TRecordingWindow = TRecordingHandler<TWindow>;
using TRecordingView = TRecordingHandler<TView>;

} // namespace framework_test
