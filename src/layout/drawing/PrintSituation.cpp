#include "layout/drawing/PrintSituation.h"

#include "utilities/DateTimeTexts.h"

namespace {

const MPrintSituation* gInstalled = nullptr;

const MPrintSituation& defaultSituation() {
    static const MPrintSituation situation;
    return situation;
}

} // namespace

void MPrintSituation::SittingDateAndTime(Str255& date, Str255& time) const {
    date = getCurrentDateString(0);
    time = getCurrentTimeString2();
}

bool MPrintSituation::DatabaseField(const Str255&, short, Str255&) const { return false; }

bool MPrintSituation::CustomerOrderField(const Str255&, short, Str255&) const { return false; }

const MPrintSituation& printSituation() { return gInstalled ? *gInstalled : defaultSituation(); }

const MPrintSituation* setPrintSituation(const MPrintSituation* situation) {
    const MPrintSituation* before = gInstalled;
    gInstalled = situation;
    return before;
}
