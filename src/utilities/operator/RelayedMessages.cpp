/*
 * Counts the relays open on each thread, so closing an inner one leaves Active true.
 */
#include "utilities/operator/RelayedMessages.h"

namespace {

thread_local int tRelays = 0;

} // namespace

CRelayedMessages::CRelayedMessages() { ++tRelays; }

CRelayedMessages::~CRelayedMessages() { --tRelays; }

bool CRelayedMessages::Active() { return tRelays > 0; }
