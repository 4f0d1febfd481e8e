#pragma once
// The headless side of the custom folder-name dialog (view resource 1263): the values its views
// show, taken from and written back into the start-sitting settings, and the example name it
// shows. The composition rule itself is getCustomFolderName (preferences/general), which the
// settings' default folder name shares.

#include "platform/toolbox/Clock.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

#include <string>

struct tStartSittingPrefStruct;

// The folder-name options of the dialog's cluster ('rad1', 'rad2', 'rad3').
enum : SInt16 { kFolderNameFixed = 0, kFolderNameCustom = 1, kFolderNameDate = 2 };

// What the dialog's views hold (texts Mac OS Roman, as typed: not yet cut).
struct tCustomFolderNameChoice {
    std::string fixedName;          // 'flnm'
    SInt16 option = kFolderNameFixed; // the cluster 'clus'; any other value leaves the record's
    bool useDate = false;           // 'usdt'
    bool useLocation = false;       // 'uslo'
    bool usePrefix = false;         // 'uscn'
    std::string prefix;             // 'bas2'
};

// SetSettings: the record's fields as the views show them.
tCustomFolderNameChoice customFolderNameChoice(const tStartSittingPrefStruct& record);
// GetSettings, on the answer "ok  " only: check boxes as 1 or 0, texts cut to 31 characters, the
// option unless the cluster's choice is none of the three.
void applyCustomFolderNameChoice(const tCustomFolderNameChoice& choice, tStartSittingPrefStruct* record);
// The example 'eg.2' for the views' current values: the name getCustomFolderName would make
// from them.
Str31 exampleCustomFolderName(const tCustomFolderNameChoice& choice);
Str31 exampleCustomFolderName(const tCustomFolderNameChoice& choice, const DateTimeRec& now);
