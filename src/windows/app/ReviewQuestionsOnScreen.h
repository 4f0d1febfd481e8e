#pragma once
// The review entries' questions in windows: the base-name dialog (1021) and the kiosk's folder
// name (1258), image number (1257) and "is this your picture?" (1259); the e-mail entry is the
// sittings' window (1232).

#include "app/ReviewEntries.h"

enum : short {
    kBaseNameViewID = 1021,
    kKioskImageNumberViewID = 1257,
    kKioskFolderNameViewID = 1258,
    kKioskConfirmViewID = 1259,
};

class TReviewQuestionsOnScreen : public MReviewQuestions {
public:
    std::optional<std::string> AskBaseName() override;
    std::optional<std::string> AskKioskFolderName(const std::string& last) override;
    std::optional<SInt32> AskKioskImageNumber() override;
    bool ConfirmKioskImage(const FSSpec& image) override;
    std::optional<std::vector<std::string>> EnterEmailAddresses(const FSSpec& image) override;
};

// The one the program's wiring installs.
TReviewQuestionsOnScreen& reviewQuestionsOnScreen();
