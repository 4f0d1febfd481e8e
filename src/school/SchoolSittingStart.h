#pragma once
// A student's part of a running school sitting, started from a scanned or typed ID: the order of
// the image shown so far is saved, the student becomes the camera's current student (its file
// names begin with the name), the student's customer file is made in the sitting folder, the
// sitting's images are listed again for the student, and with none yet the order fields are
// emptied and, when the settings ask, the package quantities are asked for. When the settings
// have students confirmed in the student database, the student is looked up first: a record
// taken goes into the student's customer file, and the operator may ask for the ID again or go
// back to the main window instead. A student dialog cancelled while no student is known offers
// the same two ways; the first customer number is asked when the student dialog's box says so.

#include "preferences/general/BarcodeAppSettings.h"
#include "school/StudentDatabaseChecks.h"

#include <optional>
#include <string>

// What the start needs of the station; the review window gives it.
class MSchoolSittingHost {
public:
    virtual ~MSchoolSittingHost() = default;
    // A sitting runs (or the special database mode is on).
    virtual bool SittingRunning() = 0;
    // The student dialog: a typed name (already checked), or none when cancelled.
    virtual std::optional<std::string> AskStudentName() = 0;
    // The camera's current student and the school window's name; the customer file.
    virtual void SetStudent(const std::string& student) = 0;
    // The order of the image shown is saved (before the student changes).
    virtual void SaveShownOrder() = 0;
    // The sitting's images listed again; their number.
    virtual size_t RelistImages() = 0;
    // The school window's fields emptied, no image.
    virtual void ResetOrderFields() = 0;
    // Whether the settings ask the quantities of a student without images.
    virtual bool AskQuantitiesWhenEmpty() = 0;
    // The package quantity window; its answer is kept as the first image's order.
    virtual void AskQuantities() = 0;
    // The image views told of the new list.
    virtual void AnnounceNewList() = 0;

    // Whether a starting student is looked up in the student database (a started sitting, and
    // the settings use the database and confirm students).
    virtual bool LooksUpStudents() { return false; }
    // Not a question: the lookup the program installs (gStudentLookup) asks, in its window on a display.
    virtual StudentLookup LookUpStudent(const std::string& student, tStudentRecordTaken* taken) {
        return gStudentLookup.get()(student, taken);
    }
    // The record taken becomes the student's customer file's texts.
    virtual void TakeStudentRecord(const std::string& /*student*/, const tStudentRecordTaken& /*taken*/) {}
    // The ID is asked again (the camera's student "????" meanwhile), or the main window comes back.
    virtual void AskForStudentAgain() {}
    virtual void ReturnToMainWindow() {}

    // The student dialog was cancelled: whether the camera still has no student ("???"), and
    // then whether the operator tries again (the dialog asked anew after this start) rather
    // than going back to the main window.
    virtual bool StudentUnknown() { return false; }
    virtual bool RetryUnknownStudent() { return false; }
    virtual void AskStudentNameAgain() {}

    // Whether the first customer number is asked (the student dialog's 'prom', for the run), and
    // the question itself, its answer the camera's.
    // Not a question: the student dialog's box, as the settings keep it.
    virtual bool PromptsForFirstCustomerNumber() { return getMyBarcodeAppPrefs()->promptForStartingNumber; }
    virtual void AskFirstCustomerNumber() {}
};

enum class SchoolStart { started, notRunning, cancelled, notConfirmed };

// `id` empty: the name is asked. A scanned ID is taken with underscores, made a safe name.
SchoolStart startSchoolSitting(const std::string& id, MSchoolSittingHost& host);
