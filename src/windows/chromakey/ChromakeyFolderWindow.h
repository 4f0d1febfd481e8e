#pragma once
// The windows that look after the chroma-key templates: the management window (view resource
// 2147, from the utilities' chroma-key template command) and its variant that picks a template
// to open in the designer (2142). Both show a category ('fold') in the list 'layo' and, beside it,
// a destination category ('fld2') in the display-only list 'lay0'; 'ckte' and 'temp' switch
// 'layo' between the categories and the ordinary templates folder. 'newc' makes a category
// (dialog 2141), 'move' moves the selected template into the destination, 'dele' deletes it
// after alert 1084. The disk changes first (ChromaKeyTemplateFiles.h) and the lists follow only
// what the disk did.

#include "platform/framework/Views.h"
#include "windows/framework/WindowWidgets.h"
#include "layout/chromakey/CKTemplateFolders.h"
#include "platform/framework/Displays.h"
#include "platform/toolbox/MacTypes.h"

#include <memory>
#include <optional>
#include <string>

class TChromakeyFolderContentsView;
class QObject;
class TPopup;

inline constexpr short kCKTemplateManagementViewID = 2147;
inline constexpr short kCKTemplateSelectViewID = 2142;
inline constexpr short kNewCKCategoryViewID = 2141;
inline constexpr short kDeleteCKTemplateAlert = 1084;

inline constexpr const char* kNothingSelectedText = "Nothing Selected!";
inline constexpr const char* kSameCategoryText = "Source Folder is the same as destination folder!";
inline constexpr const char* kSelectTemplateToOpenText = "Please select a CK template to open!";

class TChromakeyFolderWindow : public TWindow {
public:

    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

    // Asks a name (dialog 2141) until it makes a category or the operator cancels; the new
    // category is shown in 'layo'.
    void NewCategory();
    // Moves the template selected in 'layo' into the category of 'fld2'.
    void MoveCKTemplate();
    // Deletes the template selected in 'layo', after alert 1084.
    void DeleteCKTemplate();

    // Reads the previews of both lists now, so that the window opens with them; otherwise they
    // are read once the window's events run.
    void LoadPreviews();

    short GetCategoryItem() const { return fCategoryItem; }
    short GetDestinationItem() const { return fDestinationItem; }
    // Whether 'layo' lists the categories ('ckte') rather than the ordinary templates ('temp').
    bool ShowsCategories() const { return fShowsCategories; }

protected:
    TChromakeyFolderContentsView* SourceList();
    TChromakeyFolderContentsView* DestinationList();
    TPopup* CategoryPopup();
    TPopup* DestinationPopup();

private:
    void ShowKind(bool categories);
    // Lists the category (or the ordinary templates) in 'layo'.
    void LoadSource(const std::string& category);
    // The template selected in 'layo'; tells "Nothing Selected!" when there is none.
    std::optional<tCKTemplateFile> SelectedTemplate();

    short fCategoryItem = 0;
    short fDestinationItem = 0;
    bool fShowsCategories = true;
    std::string fSourceCategory; // what 'layo' lists
};

// The picker: OK takes the template selected in 'layo' and dismisses only when there is one
// whose file is there.
class TChromakeyTemplateSelectWindow : public TChromakeyFolderWindow, public MChecksBeforeOK {
public:
    bool CheckBeforeOK() override;
    // The template OK took.
    const std::optional<FSSpec>& GetPickedFile() const { return fPicked; }

    // Places the window on the display that holds most of it: from the display's left edge, below
    // the review window's thumbnail strip, down to the display's bottom, its width kept. While it
    // is shown a move puts it back there.
    void PlaceBelowStrip(short stripHeight);

private:
    std::optional<FSSpec> fPicked;
    std::unique_ptr<QObject> fStayPut;
};

// The select window's frame (see PlaceBelowStrip).
tGlobalRect selectWindowFrame(const tGlobalRect& window, const tGlobalRect& display, short stripHeight);

// Poses the picker; 'ok  ' with the picked template, 'canc', or 0 when it cannot be made.
OSType pickChromaKeyTemplate(FSSpec* file, short stripHeight);

// Registers the two window classes; safe to call again.
void registerChromakeyFolderWindowClasses();
