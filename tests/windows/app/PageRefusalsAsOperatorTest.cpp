// The drag-and-drop and chroma-key pages' refusals as the operator meets them: each "not done,
// because…" to what the operator just asked for comes in a window whatever the message setting.

#include "support/OperatorSession.h"

#include "ChromaKeyPageSession.h"

#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/BarcodeAppSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

using vorn::test::COperatorSession;

using namespace vorn::test::station;
using namespace vorn::test::chroma_page;

constexpr short kMessageAlert = 1001;
constexpr OSType kKeyEditor = fourCC("cked");
constexpr OSType kOrders = fourCC("nupc");

// Tools > Chroma-Key Test, and Save Key before any picture was read into it.
void saveAKeyWithoutPictures(COperatorSession& vornX) {
    vornX.chooseMenu("Tools", "Chroma-Key Test");
    if (!vornX.waitForWindow(kKeyEditor))
        throw std::runtime_error("the key editor did not open");
    vornX.click(kKeyEditor, fourCC("wrky"));
}

// The order window of the green-screen page, Print All with no package chosen.
void printAllOrdersWithoutAPackage(COperatorSession& vornX) {
    greenScreenOnPage(vornX, "New One-Up");
    vornX.activate(kReview);
    vornX.chooseMenu("Review", "Chroma-Key Orders");
    if (!vornX.waitForWindow(kOrders))
        throw std::runtime_error("the order window did not open");
    vornX.click(kOrders, fourCC("pral"));
}

TEST(PageRefusalsAsOperator, EachRefusalIsShownWhateverTheMessageSetting) {
    struct tCase {
        const char* refusal;
        std::function<void(COperatorSession&)> act;
        std::string shown;
        const char* screenshot;
    };
    const tCase cases[] = {
        {"a key saved before the pictures were read", saveAKeyWithoutPictures, "Please Select BG Image",
         "operator-message-key-without-pictures"},
        {"all orders printed with no package chosen", printAllOrdersWithoutAPackage,
         "You have not selected any packages!", "operator-message-orders-without-package"},
    };
    for (const bool factory : {true, false})
        for (const tCase& c : cases) {
            SCOPED_TRACE(std::string(c.refusal) + (factory ? ", the factory message setting" : ", messages shown"));
            COperatorSession vornX;
            ASSERT_TRUE(vornX.waitForWindow(kReview));
            // Factory: other messages go to the log.
            getMyBarcodeAppPrefs()->doDisplayMessageToUser = factory ? 0 : 1;
            vornX.answerAlert(kMessageAlert, "OK", std::string(c.screenshot) + (factory ? "" : "-shown"));
            c.act(vornX);
            ASSERT_FALSE(vornX.alertsShown().empty());
            EXPECT_EQ(vornX.alertsShown().back(), c.shown) << "the last window the operator saw";
        }
}

} // namespace
