#pragma once
// The sitting's questions in their windows, as the station asks them on a display: the sitting
// folder's name (view 1017), the settings set of a combined sitting (1188: 'com1', 'com2' titled
// with the sets' names), the photographer's or card's ID (1281: 'txt1' the prompt, 'txt2' the
// note, 'num1' the number), the base name and first number (1091), a backup folder (1099) and a
// new backup subfolder's name (1019: 'fold' where it is made, 'ctnm' its name); existing folders
// in the folder dialog. vorn-x installs them on a display; headless the questions are confirmed
// as shown (HeadlessSittingQuestions.h).

#include "sittings/SittingHooks.h"

enum : short {
    kSettingsSetViewID = 1188,
    kSittingIDViewID = 1281,
    kNewBackupFolderViewID = 1019,
};

class TSittingQuestionsOnScreen final : public MSittingQuestions {
public:
    std::optional<FSSpec> ChooseFolder(short prompt, const FSSpec& start) override;
    tFolderNameAnswer AskFolderName(Str255& name) override;
    short ChooseSettingsSet(const Str255& title1, const Str255& title2) override;
    bool AskID(const Str255& prompt, const Str255& note, short maxDigits, short* id) override;
    bool AskBaseName(Str255& baseName, long& startNumber) override;
    std::optional<FSSpec> ChooseBackupFolder(const Str255& title, const FSSpec& folder) override;
    bool AskNewFolderName(const Str255& inFolder, Str255& name) override;
};
