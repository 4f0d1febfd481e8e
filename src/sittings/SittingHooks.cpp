#include "sittings/SittingHooks.h"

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

MSittingStartHooks* gCameraHandler = nullptr;
TQuietStation gQuietStation;
MSittingStation* gStation = nullptr;
TCancellingSittingQuestions gCancellingQuestions;
MSittingQuestions* gQuestions = nullptr;

template <typename T> T* exchange(T*& slot, T* value) {
    T* before = slot;
    slot = value;
    return before;
}

} // namespace

MSittingStartHooks* getSittingStartHooks() { return gCameraHandler; }
MSittingStartHooks* setSittingStartHooks(MSittingStartHooks* hooks) { return exchange(gCameraHandler, hooks); }
MSittingStation& sittingStation() { return gStation ? *gStation : gQuietStation; }
MSittingStation* setSittingStation(MSittingStation* station) { return exchange(gStation, station); }
MSittingQuestions& sittingQuestions() { return gQuestions ? *gQuestions : gCancellingQuestions; }
MSittingQuestions* setSittingQuestions(MSittingQuestions* questions) { return exchange(gQuestions, questions); }
