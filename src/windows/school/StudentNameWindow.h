#pragma once
// The student dialog (view resource 1240): the name typed into 'barc' (at most 22 characters,
// 'msg1' says so), 'warn' counting the characters as they are typed, 'clea' emptying the field,
// OK enabled only with a name. A name the file names could not take as it stands (an
// underscore, '/', ':', a control character, a leading '.') is told and asked again. 'prom' shows
// and, on OK, sets whether the first customer number is asked when a student starts.

#include "platform/framework/Views.h"

#include <optional>
#include <string>

inline constexpr short kStudentNameViewID = 1240;

class TStudentNameWindow : public TWindow {
public:
    static constexpr size_t kLongestName = 22;

    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    // The count, and OK enabled only with a name.
    void CheckName();
};

// Poses the dialog, the proposal in the field, until a usable name or a cancel.
std::optional<std::string> askStudentNameOnScreen(const std::string& proposal = {});
