#pragma once
// Whether the Option key (Alt on this keyboard) is held now, as the main window's review button
// and the idle windows ask; tests install their own answer.

#include "platform/toolbox/Installed.h"

using OptionKeySource = bool (*)();
extern vorn::Installed<OptionKeySource> gOptionKeySource;
inline bool optionKeyHeld() { return gOptionKeySource.get()(); }
