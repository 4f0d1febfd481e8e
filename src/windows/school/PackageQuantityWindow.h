#pragma once
// The package quantity window (view resource 1245): one row per package, its button ('pck1' …,
// 'pck0' + n) adding one and its quantity field ('qnt0' + n), the image beside them ('pict'),
// the student ('stID') and the file ('file'). Rows beyond the defined packages read
// "Unavailable", dimmed, their fields hidden. F1 to F15 add one to packages 1 to 15, Alt with
// a key or a click takes one away (never below 0); 'clea' empties every field. OK beeps twice.

#include "platform/framework/Views.h"
#include "school/SchoolQuestions.h"

#include <string>
#include <vector>

inline constexpr short kPackageQuantityViewID = 1245;

class TPackageQuantityWindow : public TWindow {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

    // Labels the rows with the package names (at most 50 used).
    void Setup(const std::vector<std::string>& packageNames);
    void SetQuantities(const tStudentOrder& order);
    tStudentOrder GetQuantities() const;
    // A function key or a package button: one up, or down, for a row in use.
    void Bump(short package, bool down);
    void ClearAll();
    short RowsInUse() const { return fRows; }

private:
    short FieldValue(short package) const;

    short fRows = 0;
};

// The window posed for the question: the rows named from the package store, the image read for
// its picture; the quantities left with OK, none when cancelled.
std::optional<tStudentOrder> askPackageQuantitiesOnScreen(const tQuantityQuestion& question);
