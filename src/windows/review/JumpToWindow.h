#pragma once
// The jump window (1022) of the thumbnail strip: a search by image number ('indx'), special
// number ('numb') or file name ('name'), chosen in the cluster 'clus'; only the chosen kind's
// field shows, and it takes the typing. The strip poses it and jumps to what it finds.

#include "platform/framework/Views.h"
#include "review/ThumbnailJump.h"

#include <optional>

inline constexpr short kJumpToWindowViewID = 1022;

class TJumpToWindow : public TWindow {
public:
    // Shows the search, its kind chosen.
    void Fill(const tFindStruct& find);
    // The search as typed; nothing when the chosen kind's number is not a number.
    std::optional<tFindStruct> Read(const tFindStruct& before);
    // Shows only the field of the kind and gives it the typing.
    void ShowKind(OSType kind);

    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
};

// Poses the jump window over the last search (kept when OK); the image it finds, -1 when it
// finds none or the typed number is no number, 0 when the operator cancelled.
long askJumpTarget(const tJumpLookups& lookups);

void registerJumpToViewClasses();
