/*
 * Answers the image handler's questions when nobody is there to: choices come back cancelled or
 * empty, and the two end-of-sitting questions give 'main', not 'delete'.
 */
#include "sittings/ImageHandlerQuestions.h"

namespace {

class TCancellingHandlerQuestions : public MImageHandlerQuestions {
public:
    bool AskSortFields(short*, short*) override { return false; }
    OSType AskCustomRotation(OSType*, OSType*) override { return kAnswerCancel; }
    OSType AskEndOfSitting(const Str255&) override { return kAnswerMain; }
    OSType ConfirmDeleteAll(short, const Str255&, const Str255&, long) override { return kAnswerMain; }
    std::optional<FSSpec> ChooseFolder(short, const FSSpec&) override { return std::nullopt; }
    std::optional<std::vector<FSSpec>> ChooseFilesOrFolders(short, const FSSpec&) override { return std::nullopt; }
    std::optional<FSSpec> ChooseSaveFile(short, const FSSpec&, const Str255&) override { return std::nullopt; }
    void ShowAddSummary(long, long, long) override {}
};

TCancellingHandlerQuestions gCancelling;

} // namespace

constinit vorn::Installed<MImageHandlerQuestions*> gImageHandlerQuestions{&gCancelling};
