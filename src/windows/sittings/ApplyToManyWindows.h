#pragma once
// The questions of settings given to many images, in their windows: the framing (view 1810:
// 'sele' all or marked, 'rota' any orientation or the source's own, 'defo' titled for a
// portrait source), the colour record (view 1825: 'sele') and the chroma-key groups (view 1813:
// 'sele' and the check boxes 'set1' to 'set3'). 'sele' opens on the marked images when any is
// marked. The program's wiring installs them.

#include "sittings/SettingsToMany.h"

class TApplyToManyQuestionsOnScreen : public MApplyToManyQuestions {
public:
    std::optional<tApplyScope> AskFramingScope(bool anyMarked, bool portraitSource) override;
    std::optional<bool> AskMarkedOnly(bool anyMarked) override;
    std::optional<std::pair<bool, tChromaKeyGroups>> AskChromaKeyGroups(bool anyMarked) override;
};

// The one the program's wiring installs.
MApplyToManyQuestions& applyToManyQuestionsOnScreen();
