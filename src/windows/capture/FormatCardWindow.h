#pragma once
// The card-formatting window (view resource 1186), posed once the camera was found: it names the
// camera and what its card holds; 'frmt' formats the card after the question, 'stat' tells what
// happened.

#include "platform/framework/Views.h"

inline constexpr short kFormatCardViewID = 1186;

class TFormatCardWindow : public TWindow {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

private:
    void showCard();
};
