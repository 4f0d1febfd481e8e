#pragma once
// The colour profile chooser (view resource 1192): the installed profiles of the class asked for,
// one row each with its file name, description and class. OK (Return, or a double click on a
// row) takes the chosen row, None empties the stored profile, Cancel (Escape) keeps it. vorn-x's
// wiring installs chooseProfileOnScreen as the profile chooser.

#include "imaging/ProfileChooser.h"
#include "platform/framework/Views.h"

#include <memory>
#include <optional>

inline constexpr short kProfileChooserViewID = 1192;

class TProfileChooserWindow : public TWindow {
public:
    // The list shows the request's profiles, the first one chosen, and holds the keys.
    void ShowRequest(const tProfileChooserRequest& request);
    // The chosen row, from 0; none when no row is chosen.
    std::optional<size_t> ChosenProfile();
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
};

std::unique_ptr<TProfileChooserWindow> NewProfileChooserWindow(const tProfileChooserRequest& request);
// Poses the chooser modally and answers what the operator chose.
tProfileChooserReply chooseProfileOnScreen(const tProfileChooserRequest& request);
