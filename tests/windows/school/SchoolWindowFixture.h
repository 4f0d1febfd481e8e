#pragma once
// A sitting folder, packages in the store and the school windows' classes for a window test.

#include "windows/framework/Controls.h"
#include "platform/toolbox/Installed.h"
#include "school/PackagesOnHand.h"
#include "school/SchoolFixture.h"
#include "windows/school/SchoolViewClasses.h"
#include "support/WindowTestKit.h"
#include "utilities/operator/ProgressIndicator.h"

class SchoolWindowFixture : public SchoolFixture {
protected:
    void SetUp() override {
        SchoolFixture::SetUp();
        vorn::test::ensureWidgetApplication();
        registerFrameworkViewClasses();
        registerSchoolViewClasses();
    }
    PackagesOnHand fPackages;
    vorn::CInstallations fInstallations;
};

// The progress sink of a window test whose operator presses Stop at the next step once `fStop`
// is set; installed for its life, the one before put back when it goes.
class CStoppingProgressSink : public CHeadlessProgressSink {
public:
    CStoppingProgressSink() : fPrevious(getTMyProgressIndicator()->SetSink(this)) {}
    ~CStoppingProgressSink() override { getTMyProgressIndicator()->SetSink(fPrevious); }
    CStoppingProgressSink(const CStoppingProgressSink&) = delete;
    CStoppingProgressSink& operator=(const CStoppingProgressSink&) = delete;

    void ProgressContinued(const TMyProgressIndicator& indicator) override {
        CHeadlessProgressSink::ProgressContinued(indicator);
        if (fStop)
            getTMyProgressIndicator()->RequestStop();
    }
    bool fStop = false;

private:
    MProgressSink* const fPrevious;
};
