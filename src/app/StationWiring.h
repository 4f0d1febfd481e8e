#pragma once
// The photo station's services, installed in one place: its settings records and its sitting
// feed the layers below them; the sitting's questions are confirmed as shown until a program on
// a display installs its windows over them. vorn-x and the road driver hold one for their run (their own
// wiring adds what only a program needs); tests that start a station hold one for the test.
// What was installed before comes back when it goes.

#include "app/HeadlessSittingQuestions.h"
#include "app/StationPrintSituation.h"
#include "app/StationSittingSide.h"
#include "platform/toolbox/Installed.h"
#include "school/ImageOrderAnswers.h"

class CStationWiring {
public:
    CStationWiring();
    CStationWiring(const CStationWiring&) = delete;
    CStationWiring& operator=(const CStationWiring&) = delete;

private:
    TStationSittingSide fSittingSide;
    THeadlessSittingQuestions fSittingQuestions;
    TStationPrintSituation fPrintSituation;
    TImageOrderAnswers fImageOrderAnswers;
    vorn::CInstallations fInstallations;
};
