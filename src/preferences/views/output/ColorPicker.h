#pragma once
// The colour picker moved beside the preferences window, where every group of panels reaches it.
#include "preferences/views/ColorPicker.h"
