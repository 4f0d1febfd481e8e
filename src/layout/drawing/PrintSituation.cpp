/*
 * Gives the default answers for print drawing: the present date and time, and false for both
 * record lookups.
 */
#include "layout/drawing/PrintSituation.h"

#include "utilities/text/DateTimeTexts.h"

namespace {

const MPrintSituation kDefaultSituation;

} // namespace

// Set before any run-time initialisation, so it is never seen null at startup.
constinit vorn::Installed<const MPrintSituation*> gPrintSituation{&kDefaultSituation};

void MPrintSituation::SittingDateAndTime(Str255& date, Str255& time) const {
    date = getCurrentDateString(0);
    time = getCurrentTimeString2();
}

bool MPrintSituation::DatabaseField(const Str255&, short, Str255&) const { return false; }

bool MPrintSituation::CustomerOrderField(const Str255&, short, Str255&) const { return false; }

const MPrintSituation& printSituation() { return *gPrintSituation.get(); }
