/*
 * Runs a student's start as one pass of calls on the host, which holds all the state; an early
 * return leaves the later steps undone. The shown order is saved before SetStudent replaces the
 * student it belongs to. The lookup follows SetStudent, so a start that ends as notConfirmed has
 * already changed the student.
 */
#include "school/SchoolSittingStart.h"

#include "school/StudentNames.h"

SchoolStart startSchoolSitting(const std::string& id, MSchoolSittingHost& host) {
    if (!host.SittingRunning())
        return SchoolStart::notRunning;
    host.SaveShownOrder();
    std::string student;
    if (id.empty()) {
        const std::optional<std::string> typed = host.AskStudentName();
        if (!typed) {
            if (host.StudentUnknown()) {
                if (host.RetryUnknownStudent())
                    host.AskStudentNameAgain();
                else
                    host.ReturnToMainWindow();
            }
            return SchoolStart::cancelled;
        }
        student = *typed;
    } else {
        student = studentNameFromID(id);
    }
    host.SetStudent(student);
    if (host.LooksUpStudents()) {
        tStudentRecordTaken taken;
        switch (host.LookUpStudent(student, &taken)) {
        case StudentLookup::found:
            host.TakeStudentRecord(student, taken);
            break;
        case StudentLookup::retry:
            host.AskForStudentAgain();
            return SchoolStart::notConfirmed;
        case StudentLookup::returnToMain:
            host.ReturnToMainWindow();
            return SchoolStart::notConfirmed;
        // Any other lookup result goes on with the start, only without a record taken.
        default:
            break;
        }
    }
    const size_t images = host.RelistImages();
    if (host.PromptsForFirstCustomerNumber())
        host.AskFirstCustomerNumber();
    if (images == 0) {
        // The reset comes first, since after the question it would wipe the quantities just
        // entered.
        host.ResetOrderFields();
        if (host.AskQuantitiesWhenEmpty())
            host.AskQuantities();
    }
    host.AnnounceNewList();
    return SchoolStart::started;
}
