#pragma once
// The settings password dialog answered with a text the test sets, as if the operator typed it.

#include "preferences/views/PasswordDialog.h"

#include <string>

class TTypedPassword final : public MPasswordDialog {
public:
    bool runPasswordDialog(short, Str255& typed) override {
        typed.assign(answer);
        return true;
    }
    std::string answer;
};
