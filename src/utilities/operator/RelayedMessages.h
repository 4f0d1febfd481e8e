#pragma once
// A step that says the reason of its failure in a window of its own (the order print's alert,
// which names the order and asks whether to go on) takes the messages of its time in place of
// the message path's alert: while a CRelayedMessages lives on this thread the path only logs and
// witnesses them (CMessageWitness), messages on or off, refusals too, so the operator reads the
// reason once. Relays nest.

class CRelayedMessages {
public:
    CRelayedMessages();
    ~CRelayedMessages();
    CRelayedMessages(const CRelayedMessages&) = delete;
    CRelayedMessages& operator=(const CRelayedMessages&) = delete;

    // Whether a relay lives on this thread.
    static bool Active();
};
