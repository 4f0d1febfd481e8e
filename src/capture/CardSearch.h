#pragma once
// Finding the memory card of a sitting: by the card volume name of the start-sitting settings,
// or (with 'unfp') among the mounted card volumes, letting the operator choose when there are
// several; while none is there a search window waits for one. The windows are reached through
// an interface the program's wiring installs; the headless stand-in looks once and answers that
// the card is not there yet when nothing is found.

#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

#include <functional>
#include <vector>

enum : short {
    kCardSearchFound = 3,
    kCardSearchGoOn = 1, // without a card
    kCardSearchCancelled = 2,
    // Not there at the one look of a program without windows, which has nobody to wait with.
    kCardSearchNotThereYet = 4,
};

enum : short {
    kFindCardByNameWindow = 1292,
    kFindCardWindow = 1158,
    kChooseCardWindow = 2151,
    kFindFlashCardWindow = 2150,
};

// "Use the mounted flash drive ^0?": item 1 uses it, item 2 ejects it and waits for another.
inline constexpr short kUseMountedFlashCardAlert = 1082;

inline constexpr OSType kCardFoundCommand = fourCC("foun");

// The number of mounted volumes when the search began (camera searches by a new volume).
extern short gNumberOfMountedVolumes;

class MCardSearchWindows {
public:
    virtual ~MCardSearchWindows() = default;
    // Poses the search window modally; on each of its idles it calls `lookForCard`, which
    // answers true once the card is there (the window then closes with 'foun'). The command
    // that closed it: 'foun', 'ok  ' (go on without a card) or another (cancel).
    virtual OSType PoseSearchWindow(short windowID, const std::function<bool()>& lookForCard) = 0;
    // Window 2151 with one button per volume name (at most five): 'but1' to 'but5', or 'canc'.
    virtual OSType ChooseCard(const std::vector<Str255>& volumeNames) = 0;
};

// The installed windows (borrowed), else the stand-in without windows: one look for the card,
// and no choice among several.
extern vorn::Installed<MCardSearchWindows*> gCardSearchWindows;
MCardSearchWindows& cardSearchWindows();

// One look for the card as the search window of the settings makes it; sets gPCCardVRefNum
// when found.
bool lookForCardOnce();

// 3 card found (gPCCardVRefNum set), 1 go on without a card, 2 cancelled, 4 not there yet (no
// search window to wait in).
short myNewCheckForPCCard();

// A flash drive or card of the device kind to write to: a mounted one when the operator
// confirms it (alert 1082), else the one inserted while window 2150 waits. Its name and
// reference number go to the arguments; 3 found, 1 go on without one, 2 cancelled.
short myCheckForFlashCard(SInt32 volumeType, Str255& name, short* vRefNum);
