#pragma once
// The student database asked on screen: the confirmation of the sitting's database before school
// prints (view resource 1364, `TConfirmDbWindow`: the name in 'dbnm', another school chosen in
// 'exis' and taken with 'chdb'), and the look-up of a starting student, which shows the
// student's record in the database window or, when the ID is not there, asks in window 1297:
// back to the main window ('rtrn'), try again ('rtry'), browse ('brws') or add the student
// ('adnw').

#include "platform/framework/Views.h"
#include "school/SchoolQuestions.h"
#include "school/StudentDatabaseChecks.h"

inline constexpr short kConfirmDatabaseViewID = 1364;
inline constexpr short kStudentNotFoundViewID = 1297;

class TImportFileWindow;

class TConfirmDbWindow : public TWindow {
public:
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    // The places and the database window whose database is confirmed; the name shown.
    void Setup(const tStudentDatabasePlaces& places, const std::string& macRomanName);

private:
    void ShowName(const std::string& macRomanName);
    tStudentDatabasePlaces fPlaces;
};

// Poses the confirmation over the places, the sitting's database opened in the database window;
// true when left with OK.
bool confirmStudentDatabaseOnScreen(const tStudentDatabasePlaces& places);

// Looks the student up in the database window over the places (its sitting's database opened
// when the window was not yet made).
StudentLookup lookUpStudentOnScreen(const tStudentDatabasePlaces& places, const std::string& student,
                                    tStudentRecordTaken* taken);
