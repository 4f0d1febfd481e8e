#pragma once
// An alert shown while drawing goes to an offscreen world: the alert belongs on the screen, so
// the current graphics world is set aside for it (no offscreen current) and made current again
// once the operator has answered.

// Shows the alert (Alerts.h) and answers the item hit.
short myMacAppAlert(short alertID);
