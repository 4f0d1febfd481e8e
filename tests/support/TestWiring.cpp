// The wiring of the test programs of the layers above the platform: alerts are answered as in
// the programs without windows, by the headless presenter, for the whole run. A test that wants
// another presenter installs it over this one with a vorn::CInstallations.
// Each test starts from an empty settings store of its own, gone when it ends: what one test
// stores (a default key, a remembered place) never reaches another, whatever their order. A test
// or fixture that installs a store of its own puts this one back.

#include "platform/defaults/UserDefaults.h"
#include "utilities/operator/HeadlessAlerts.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CTestWiring : public testing::Environment {
public:
    void SetUp() override { fInstallations.Install(gAlertPresenter, &THeadlessAlerts::shared()); }
    void TearDown() override { fInstallations.Restore(); }

private:
    vorn::CInstallations fInstallations;
};

class COwnSettingsStore : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override { replaceStore(); }
    // Between tests too, so that nothing a test stored lasts into the next one's set-up.
    void OnTestEnd(const testing::TestInfo&) override { replaceStore(); }
    void OnTestProgramEnd(const testing::UnitTest&) override {
        setUserDefaultsBackend(nullptr);
        fStore.reset();
    }

private:
    void replaceStore() {
        auto fresh = std::make_unique<CMemoryUserDefaultsBackend>();
        setUserDefaultsBackend(fresh.get());
        fStore = std::move(fresh); // the one before is no longer in use
    }
    std::unique_ptr<CMemoryUserDefaultsBackend> fStore;
};

[[maybe_unused]] testing::Environment* const kTestWiring = testing::AddGlobalTestEnvironment(new CTestWiring);
[[maybe_unused]] const bool kOwnSettingsStores = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new COwnSettingsStore);
    return true;
}();

} // namespace
