// The wiring of the test programs of the layers above the platform: alerts are answered as in
// the programs without windows, by the headless presenter, for the whole run. A test that wants
// another presenter installs it over this one with a vorn::CInstallations.

#include "utilities/operator/HeadlessAlerts.h"

#include <gtest/gtest.h>

namespace {

class CTestWiring : public testing::Environment {
public:
    void SetUp() override { fInstallations.Install(gAlertPresenter, &THeadlessAlerts::shared()); }
    void TearDown() override { fInstallations.Restore(); }

private:
    vorn::CInstallations fInstallations;
};

[[maybe_unused]] testing::Environment* const kTestWiring = testing::AddGlobalTestEnvironment(new CTestWiring);

} // namespace
