#pragma once
// The package choice (view resource 1385): the packages by name in 'pcsl' and the prints of the
// one selected in 'pack'. Print ('prnt') and Spooler ('splr') print the selected package, the
// latter through the spooler; Cancel prints nothing.

#include "platform/framework/Views.h"
#include "platform/toolbox/MacTypes.h"

#include <optional>

inline constexpr short kPackageChoiceViewID = 1385;

class TPackageChoiceWindow : public TWindow {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    // The package selected; 0 for none.
    short GetChosenPackage();
    void ChoosePackage(short package);

private:
    void ShowItems();
};

struct tPackageChoice {
    short package = 0;
    bool spool = false; // the operator chose the spooler
};

// Poses the window with `preselected` chosen (1 when out of range); none when cancelled or no
// package is chosen.
std::optional<tPackageChoice> askPackageToPrint(short preselected);

void registerPackageChoiceViewClasses();
