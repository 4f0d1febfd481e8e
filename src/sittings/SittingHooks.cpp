#include "sittings/SittingHooks.h"

#include "utilities/operator/UserMessages.h"

namespace {

class TQuietStation : public MSittingStation {};

class TCancellingSittingQuestions : public MSittingQuestions {
public:
    std::optional<FSSpec> ChooseFolder(short, const FSSpec&) override { return std::nullopt; }
    tFolderNameAnswer AskFolderName(Str255&) override { return tFolderNameAnswer::cancel; }
    short ChooseSettingsSet(const Str255&, const Str255&) override { return 0; }
    bool AskID(const Str255&, const Str255&, short, short*) override { return false; }
    bool AskBaseName(Str255&, long&) override { return false; }
    std::optional<FSSpec> ChooseBackupFolder(const Str255&, const FSSpec&) override { return std::nullopt; }
    bool AskNewFolderName(const Str255&, Str255&) override { return false; }
};

TQuietStation gQuietStation;
TCancellingSittingQuestions gCancellingQuestions;

} // namespace

constinit vorn::Installed<MSittingStartHooks*> gSittingStartHooks;
// Constant initialisation stores this address before any static object's constructor runs, so
// sittingStation() can already be used during start-up.
constinit vorn::Installed<MSittingStation*> gSittingStation{&gQuietStation};
constinit vorn::Installed<MSittingQuestions*> gSittingQuestions{&gCancellingQuestions};

std::optional<FSSpec> MSittingQuestions::ChooseInPlaceOfMissingFolder(const std::string& missing, short prompt,
                                                                      const FSSpec& start, bool* wait) {
    // Cleared because the operator is asked here and now, which leaves nothing to wait for; a
    // caller without interest in it may pass null.
    if (wait)
        *wait = false;
    DisplayFailureMessage(missing + " Choose its folder, or cancel: then no sitting starts.");
    return ChooseFolder(prompt, start);
}
