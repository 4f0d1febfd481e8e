#include "utilities/operator/MainScreenAlert.h"

#include "platform/framework/Alerts.h"
#include "platform/graphics/PortStateGuard.h"

short myMacAppAlert(short alertID) {
    // The world current now is current again afterwards, even when the alert fails.
    const CPortStateGuard screen(nullptr);
    return Alert(alertID);
}
