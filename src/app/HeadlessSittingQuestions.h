#pragma once
// The sitting's questions in a station without windows: every window is confirmed with what it
// shows (the proposed folder name, base name, start number and ID, the first settings set), as
// an operator pressing Return would; a folder is never chosen, since there is nothing to choose
// from, and a kept folder that cannot be found is waited for. A proposed sitting folder that
// exists already is used, as the station does itself when its settings say not to ask: nobody
// could type another name, and a station started again on the same day goes on in that day's
// sitting. The windows install their own answers when they come.

#include "sittings/SittingHooks.h"

class THeadlessSittingQuestions : public MSittingQuestions {
public:
    std::optional<FSSpec> ChooseFolder(short, const FSSpec&) override { return std::nullopt; }
    tFolderNameAnswer AskFolderName(Str255& name) override;
    short ChooseSettingsSet(const Str255&, const Str255&) override { return 1; }
    bool AskID(const Str255&, const Str255&, short, short*) override { return true; }
    bool AskBaseName(Str255&, long&) override { return true; }
    std::optional<FSSpec> ChooseBackupFolder(const Str255&, const FSSpec&) override { return std::nullopt; }
    bool AskNewFolderName(const Str255&, Str255&) override { return true; }
    // Logged, and the sitting waits for the folder: a disk mounted later, a share that comes back.
    std::optional<FSSpec> ChooseInPlaceOfMissingFolder(const std::string& missing, short prompt, const FSSpec& start,
                                                       bool* wait) override;
};
