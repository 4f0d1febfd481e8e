#pragma once
// The fonts of a program without windows: layout text is measured with the real fonts, as the
// spooler measures it; without a display they come offscreen.

#include <QCoreApplication>

#include <memory>

// Starts the font system, whose metrics the program's wiring installs (platformTextMeasurer).
// The font system brings the program's Qt application object with it; without fonts the core
// application returned serves the event loop (null when there is one already). Keep it for the
// program's run.
std::unique_ptr<QCoreApplication> startProgramFonts(int& argc, char** argv);
