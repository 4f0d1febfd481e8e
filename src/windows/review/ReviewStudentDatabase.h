#pragma once
// The student database window as the review window reaches it: made when missing, over the
// station's database folder and the current sitting. The station's wiring installs the maker; the
// stand-in takes the window made earlier this run, told of the current sitting, and none before.

#include "platform/toolbox/Installed.h"

class TImportFileWindow;

using tReviewStudentDatabase = TImportFileWindow* (*)();
extern vorn::Installed<tReviewStudentDatabase> gReviewStudentDatabase;
