/*
 * Falls back to Qt's offscreen platform when no display is set, before the measurer is asked for;
 * a platform already chosen stays.
 */
#include "app/ProgramFonts.h"

#include "platform/graphics/Drawing.h"

#include <cstdlib>

std::unique_ptr<QCoreApplication> startProgramFonts(int& argc, char** argv) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (platformTextMeasurer() || QCoreApplication::instance())
        return nullptr;
    return std::make_unique<QCoreApplication>(argc, argv);
}
