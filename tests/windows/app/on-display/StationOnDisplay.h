#pragma once
// The station on the virtual display for one test: skipped where no display can be started, and
// a designer left open is closed, unsaved, while the station is still there (it outlives the
// session otherwise).

#include "support/OperatorSession.h"
#include "support/VirtualDisplay.h"

#include "windows/framework/Widgets.h"
#include "windows/layout/DesignWindow.h"
#include "windows/layout/LayoutView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

class StationOnDisplay : public ::testing::Test {
protected:
    // What a real event causes comes back through the X server and the program's queue: generous
    // for a loaded machine, met at once at rest.
    static constexpr std::chrono::seconds kBound{30};

    void SetUp() override {
        std::string why;
        if (!vorn::test::startVirtualDisplay(&why))
            GTEST_SKIP() << why;
        fSession.emplace();
    }
    void TearDown() override {
        while (fSession) {
            auto* designer = dynamic_cast<TDesignWindow*>(findWindowByIdentifier(kTemplateDesignerWindowID));
            if (!designer || !designer->IsShown())
                break;
            if (TLayoutView* view = designer->GetLayoutView())
                view->SetChanged(false);
            designer->Close();
            fSession->settle();
        }
        fSession.reset();
    }

    vorn::test::COperatorSession& vornX() { return *fSession; }

private:
    std::optional<vorn::test::COperatorSession> fSession;
};
