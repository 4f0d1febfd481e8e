/*
 * Passes the input handler's review-window questions and commands to whichever station windows are
 * installed at the moment of the call.
 */
#include "app/StationShell.h"

#include "app/StationWindows.h"

short TStationShell::GetAppMode() { return stationWindows().ReviewWindowMode(); }

bool TStationShell::ReviewWindowExists() { return stationWindows().ReviewWindowExists(); }

bool TStationShell::ReviewWindowIsActive() { return stationWindows().ReviewWindowIsActive(); }

void TStationShell::PostReviewCommand(long command, long delay) { stationWindows().PostReviewCommand(command, delay); }
