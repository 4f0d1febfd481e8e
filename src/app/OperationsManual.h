#pragma once
// The operations manual, "VORN Manual.pdf" in the folder "VORN Operations Manual" beside the
// installed programs, opened by the desktop's reader (Help → Operations Manual, F1). The build
// makes the PDF from docs/manual/operations-manual.md with tools/manual-pdf: keep the manual's
// text there, in step with the windows.

#include <filesystem>

std::filesystem::path operationsManualPath();
// Opens the manual; true when the desktop took it. A missing manual or one the desktop would not
// open is told to the operator, with two beeps.
bool LaunchVornOperationManual();
