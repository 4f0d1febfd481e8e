#pragma once
// The dialog that names a new chroma-key template (view resource 2140): a name, a folder of the
// chroma-key templates folder chosen from a pop-up, and a switch that saves the layout as an
// ordinary template in the templates folder instead. It is a question to the operator; without
// windows the headless presenter answers from its script and cancels when the script is empty.

#include "platform/files/FileTypes.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

struct tChromaKeyTemplateNameRequest {
    std::vector<std::string> folders; // UTF-8: the sub-folders of the chroma-key templates folder
    std::string proposedFolder;       // the folder in use in the chroma-key settings
};

struct tChromaKeyTemplateName {
    std::string name;        // UTF-8, the field 'name'
    std::string folder;      // UTF-8, the pop-up 'fold'
    bool asTemplate = false; // the radio button 'temp'
};

// What the operator chose, or nothing for "Cancel".
using tChromaKeyTemplateNameAnswer = std::optional<tChromaKeyTemplateName>;

class MChromaKeyTemplateNamePresenter {
public:
    virtual ~MChromaKeyTemplateNamePresenter() = default;
    virtual tChromaKeyTemplateNameAnswer PresentChromaKeyTemplateName(const tChromaKeyTemplateNameRequest& request) = 0;
};

class THeadlessChromaKeyTemplateNames final : public MChromaKeyTemplateNamePresenter {
public:
    static THeadlessChromaKeyTemplateNames& shared();

    tChromaKeyTemplateNameAnswer PresentChromaKeyTemplateName(const tChromaKeyTemplateNameRequest& request) override;

    void queueAnswer(const tChromaKeyTemplateName& answer);
    void queueCancel();
    const std::vector<tChromaKeyTemplateNameRequest>& requests() const { return fRequests; }
    // Clears the script and the record.
    void reset();

private:
    THeadlessChromaKeyTemplateNames() = default;
    std::deque<tChromaKeyTemplateNameAnswer> fAnswers;
    std::vector<tChromaKeyTemplateNameRequest> fRequests;
};

// Asks for the name and folder of a new chroma-key template until the operator gives a name that
// is free there or cancels. The name and folder must each be one plain file name (no separator,
// not hidden, with a Mac OS Roman form); anything else is refused with a message and asked
// again, as is a name already taken ("File already exists!"). A chosen folder that is missing is
// made inside the chroma-key templates folder; when it cannot be made the template goes into the
// chroma-key templates folder itself. True with the file and its layout type ('tmpl' into the
// templates folder, else 'tmp2'); false when cancelled.
bool SaveChromaKeyTemplate(FSSpec* file, OSType* layoutType);
