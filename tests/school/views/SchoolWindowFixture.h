#pragma once
// A sitting folder, packages in the store and the school windows' classes for a window test.

#include "platform/framework/windows/Controls.h"
#include "platform/toolbox/Installed.h"
#include "school/PackagesOnHand.h"
#include "school/SchoolFixture.h"
#include "school/views/SchoolViewClasses.h"
#include "support/WindowTestKit.h"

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
