#pragma once
// The caption stamp window (view resource 1271): 'stmp' the kind (item = kind), 'use ' whether it
// is drawn, 'rlmo' along the window's edges rather than the image's, 'hiex' the file name without
// its extension (shown only while the kind is the file name, the one kind it changes), 'top ' the
// far band, 'rota' the turn and 'frmt' the text style (FontStyleView.h).

#include "platform/framework/Views.h"
#include "platform/toolbox/MacTypes.h"

struct tMonitorStamp;

inline constexpr short kStampWindowViewID = 1271;

class TVideoMonitorStampWindow : public TWindow {
public:
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

    void ShowStamp(const tMonitorStamp& stamp);
    // What the controls say, into the stamp (its text stays).
    void StoreStamp(tMonitorStamp& stamp);

private:
    void FollowKind();
};

// 'rota' lists the turns as item 1 straight (code 3), item 2 reading upwards (code 2), item 3
// reading downwards (code 1); a code that is none of these shows item 1.
short stampPositionItem(SInt16 positionCode);
SInt16 stampPositionCode(short item);
