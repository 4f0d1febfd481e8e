#pragma once
// The modal windows the image file handler opens to ask the operator (sort fields, custom
// rotation, end-of-sitting deletion and its two confirmations, folder and file choices, the
// summary of added files). vorn-x's windows answer them (windows/sittings/ImageQuestionsOnScreen.h);
// tests install scripted answers. With nothing installed every question is cancelled. Type, size and crop
// before a save are asked by the output-file settings (getFileTypeAndCropSettings).
//
// Alerts do not come here: they go through platform/framework/Alerts.h.

#include "platform/files/FileTypes.h"
#include "platform/toolbox/Geometry.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

#include <optional>
#include <vector>

inline constexpr OSType kAnswerOK = 0x6F6B2020;     // 'ok  '
inline constexpr OSType kAnswerCancel = 0x63616E63; // 'canc'
inline constexpr OSType kAnswerMain = 0x6D61696E;   // 'main'
inline constexpr OSType kAnswerStop = 0x73746F70;   // 'stop'
inline constexpr OSType kAnswerDelete = 0x64656C65; // 'dele'

class MImageHandlerQuestions {
public:
    virtual ~MImageHandlerQuestions() = default;

    // Dialog 1820: two pop-ups of predefined text labels; the items come in preset (3 and 2)
    // and go out chosen. False when cancelled.
    virtual bool AskSortFields(short* firstItem, short* secondItem) = 0;
    // Dialog 1247: 'sele' ('curi', 'alli', 'mari') preset and chosen, 'rota' ('90CW', '180 ',
    // '90CC', 'rest') chosen. The command that closed it.
    virtual OSType AskCustomRotation(OSType* selection, OSType* rotation) = 0;
    // Window 1023, showing the path of the sitting's first image: 'main', 'stop' or 'dele'.
    virtual OSType AskEndOfSitting(const Str255& firstImagePath) = 0;
    // Windows 1036 and 1037, the two confirmations of deleting a sitting's images.
    virtual OSType ConfirmDeleteAll(short windowID, const Str255& volumeText, const Str255& folderText,
                                    long imageCount) = 0;
    // A folder (its own id in the parent field), starting in `start`.
    virtual std::optional<FSSpec> ChooseFolder(short prompt, const FSSpec& start) = 0;
    // Files and folders (a folder by its parent and name, or its own id with an empty name);
    // nothing when cancelled.
    virtual std::optional<std::vector<FSSpec>> ChooseFilesOrFolders(short prompt, const FSSpec& start) = 0;
    // Where to save one image (a file in a folder), proposing the name.
    virtual std::optional<FSSpec> ChooseSaveFile(short prompt, const FSSpec& start, const Str255& proposedName) = 0;
    // Window 1214 after adding a folder tree: images in the list, images added, images before.
    virtual void ShowAddSummary(long inList, long added, long before) = 0;
};

// The installed questions, or the cancelling stand-in.
extern vorn::Installed<MImageHandlerQuestions*> gImageHandlerQuestions;
inline MImageHandlerQuestions& imageHandlerQuestions() { return *gImageHandlerQuestions.get(); }
