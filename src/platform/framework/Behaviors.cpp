/*
 * Hands menu commands, menu set-up and keys back to the owner with this behaviour as the point
 * reached; while detached, it drops them.
 */
#include "platform/framework/Behaviors.h"

void TBehavior::DoMenuCommand(CommandNumber command) {
    if (fOwner)
        fOwner->PassMenuCommandAfter(this, command);
}

void TBehavior::DoSetupMenus() {
    if (fOwner)
        fOwner->PassSetupMenusAfter(this);
}

void TBehavior::DoKeyEvent(const tKeyEvent& event) {
    if (fOwner)
        fOwner->PassKeyEventAfter(this, event);
}

bool TBehavior::DoIdle(IdlePhase) { return false; }
