/*
 * Checks how an alert call becomes a request to the installed presenter and how the presenter's
 * answer comes back as the call's result. The fixture puts a recording presenter into
 * gAlertPresenter, so a test calls Alert or one of its variants and then reads the recorded
 * request: ID, template, icon and parameter texts. The parameter texts and the presenter slot are
 * global state that outlives a single call, so the fixture sets both anew before a test runs.
 */
#include "platform/framework/Alerts.h"

#include "platform/toolbox/PascalString.h"
#include "platform/toolbox/TableRows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using table_rows::PrintTo;

// Stands in for the user: it keeps a copy of the request and answers at once with fAnswer, item 1
// unless a test changes it.
class TRecordingPresenter : public MAlertPresenter {
public:
    short PresentAlert(const tAlertRequest& request) override {
        fRequests.push_back(request);
        return fAnswer;
    }
    std::vector<tAlertRequest> fRequests;
    short fAnswer = 1;
};

class AlertsTest : public testing::Test {
protected:
    void SetUp() override {
        fInstallations.Install(gAlertPresenter, &fPresenter);
        // Parameter texts stay set from one alert to the next, so texts left by an earlier test
        // would otherwise show up here.
        ParamText(nullptr, nullptr, nullptr, nullptr);
    }

    TRecordingPresenter fPresenter;
    // Declared after fPresenter so that it is destroyed first: the slot gets its former presenter
    // back while fPresenter still exists.
    vorn::CInstallations fInstallations;
};

TEST_F(AlertsTest, ReturnsThePresentersAnswer) {
    fPresenter.fAnswer = 2;
    EXPECT_EQ(Alert(1000), 2);
    ASSERT_EQ(fPresenter.fRequests.size(), 1u);
    EXPECT_EQ(fPresenter.fRequests[0].alertID, 1000);
    ASSERT_NE(fPresenter.fRequests[0].alertTemplate, nullptr);
    EXPECT_EQ(fPresenter.fRequests[0].alertTemplate->id, 1000);
}

TEST_F(AlertsTest, HandsOverTheParameterTextsAsUtf8) {
    // The bytes are Mac Roman: C4 is ƒ and C9 is the ellipsis. They have to arrive as UTF-8, while
    // a null text and an empty Str255 both arrive as empty strings.
    const Str255 folder("Sitting \xC4"), count("12\xC9");
    ParamText(folder, count, nullptr, Str255());
    Alert(1061);
    const auto& texts = fPresenter.fRequests.at(0).paramTexts;
    EXPECT_EQ(texts[0], "Sitting ƒ");
    EXPECT_EQ(texts[1], "12…");
    EXPECT_EQ(texts[2], "");
    EXPECT_EQ(texts[3], "");
}

TEST_F(AlertsTest, ParameterTextsStayUntilSetAgain) {
    const Str255 first("first");
    ParamText(first, first, first, first);
    Alert(1001);
    Alert(1001);
    // Null empties a text instead of keeping the old one: the third request has "" at index 0
    // where the second still had "first". The earlier request keeps its own texts, unaffected by
    // this call.
    ParamText(nullptr, first, nullptr, nullptr);
    Alert(1001);
    ASSERT_EQ(fPresenter.fRequests.size(), 3u);
    EXPECT_EQ(fPresenter.fRequests[1].paramTexts[3], "first");
    EXPECT_EQ(fPresenter.fRequests[2].paramTexts[0], "");
    EXPECT_EQ(fPresenter.fRequests[2].paramTexts[1], "first");
}

struct IconCase {
    const char* name;
    short (*run)(short);
    AlertIcon expected;
};

class AlertIcons : public AlertsTest, public testing::WithParamInterface<IconCase> {};

TEST_P(AlertIcons, ComeFromTheCallOrTheTemplate) {
    // All four rows use the same alert, whose template says stop, so the note and caution rows are
    // the ones that show the call overriding the template.
    GetParam().run(1061);
    ASSERT_EQ(fPresenter.fRequests.size(), 1u);
    EXPECT_EQ(fPresenter.fRequests[0].icon, GetParam().expected);
}

// Alert 1061's template asks for the stop icon.
INSTANTIATE_TEST_SUITE_P(Calls, AlertIcons,
                         testing::Values(IconCase{"alert_uses_template", Alert, AlertIcon::stop},
                                         IconCase{"note", NoteAlert, AlertIcon::note},
                                         IconCase{"caution", CautionAlert, AlertIcon::caution},
                                         IconCase{"stop", StopAlert, AlertIcon::stop}),
                         table_rows::rowName);

// With no template for the ID there is nothing to present, so the presenter is not asked and -1
// stands apart from the item numbers.
TEST_F(AlertsTest, AMissingAlertAnswersMinusOneWithoutShowing) {
    EXPECT_EQ(Alert(31999), -1);
    EXPECT_TRUE(fPresenter.fRequests.empty());
}

TEST_F(AlertsTest, ThePresenterInstalledLastServesUntilItIsTakenAway) {
    TRecordingPresenter other;
    other.fAnswer = 2;
    {
        // The inner installation ends with this block, which puts fPresenter back: the answer goes
        // from 2 to 1 and other receives no second request.
        vorn::CInstallations installations;
        installations.Install(gAlertPresenter, &other);
        EXPECT_EQ(Alert(1001), 2);
        EXPECT_EQ(other.fRequests.size(), 1u);
        EXPECT_TRUE(fPresenter.fRequests.empty());
    }
    EXPECT_EQ(Alert(1001), 1);
    EXPECT_EQ(fPresenter.fRequests.size(), 1u);
    EXPECT_EQ(other.fRequests.size(), 1u);
}

TEST_F(AlertsTest, WithNoPresenterAtAllTheDefaultItemIsTaken) {
    // Empties the slot before the test ends. Alert then has nobody to ask and answers with the
    // default item from the alert's own template.
    fInstallations.Restore();
    ASSERT_EQ(gAlertPresenter.get(), nullptr);
    EXPECT_EQ(Alert(1000), findAlertTemplate(1000)->defaultItem);
    EXPECT_EQ(Alert(1061), findAlertTemplate(1061)->defaultItem);
}

} // namespace
