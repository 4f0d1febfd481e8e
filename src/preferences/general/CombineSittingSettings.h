#pragma once
// Whether the start of a direct-connect sitting asks for a combination of input and
// start-sitting configurations, and the configurations chosen.

#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/MacTypes.h"

class CStream_AC;

inline constexpr SInt16 kCombineSittingPrefsResID = 5201;

struct tCombineSittingPrefs {
    // 1: the operator chooses among combined configurations ('prom').
    SInt16 askForCombination = 0;
    // Items 1 to 10 of the popups 'inpt' and 'sitt'.
    SInt16 inputConfiguration = 0;
    SInt16 startSittingConfiguration = 0;
    unsigned char reserved[256] = {};
};

template <> struct RecordDefinition<tCombineSittingPrefs> {
    using R = tCombineSittingPrefs;
    using Layout = RecordLayout<R, 262, Field<0, &R::askForCombination>, Field<2, &R::inputConfiguration>,
                                Field<4, &R::startSittingConfiguration>, Field<6, &R::reserved>>;
};

tCombineSittingPrefs* getMyCombineSittingPrefs();
// Writes the three words; the reserved bytes stay.
bool setMyCombineSittingPrefToFactoryDefaults(tCombineSittingPrefs* record);

// Stored order in the user defaults: the three words, the reserved bytes raw.
void writeCombineSittingPrefs(CStream_AC& stream, const tCombineSittingPrefs& record);
void readCombineSittingPrefs(CStream_AC& stream, tCombineSittingPrefs& record);
