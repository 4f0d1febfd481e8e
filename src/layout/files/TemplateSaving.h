#pragma once
// Saving a layout from the designer: the save command with its warnings and question, the
// choice of a file for a layout that has none, and the writing itself. A layout is written with
// its thumbnail into a hidden temporary file beside its target and only then renamed over it,
// so a save that fails at any step leaves the file it was to replace as it was. The version
// written is the layout's own (tTemplateLayout::version), never whichever file was read last.

#include "layout/files/TemplateFile.h"
#include "platform/toolbox/PascalString.h"

// Results of SaveChanges.
enum : short {
    kLayoutUnchanged = -1,
    kLayoutSaveCancelled = 0, // also when the layout could not be written (reported)
    kLayoutNotSaved = -2,     // the operator chose not to save
    kLayoutSaved = -3,
};

// The answers of the save-changes question.
enum : short { kSaveChangesSave = 1, kSaveChangesCancel = 2, kSaveChangesDontSave = 3 };
// The system's own question has no resource of the application; it runs through the question
// interface under this id.
inline constexpr short kSaveChangesQuestionID = 0;
// Shown after a new template was saved for the first time: item 1 opens the output canvases
// panel of the preferences.
inline constexpr short kNewTemplateSavedAlert = 1037;

// The parts of the designer's window that a save works with; the layout view implements it.
// The defaults are those of a headless run, which has no windows.
class MLayoutSaveHost {
public:
    virtual ~MLayoutSaveHost() = default;
    virtual void DeselectAll() {}
    virtual void HideFloatingWindows() {}
    virtual void ShowFloatingWindows() {}
    // Closes and releases the object settings window, before the page is drawn for a thumbnail.
    virtual void CloseObjectSettingsWindow() {}
    // Opens the preferences window on the output canvases panel.
    virtual void OpenOutputCanvasesPanel() {}
};

// The words that name the layout in warnings: "This Template" ('tmpl'), "This Node" ('ordx'),
// "This Layout" (any other type).
void GetLayoutNameErrorString(OSType layoutType, Str255& result);

// True when the first file-name stamp (kind 3) in list order has no image slot before it.
bool findUnrelatedStampObject(const tLayoutObjectList& objects);

// The folder (folder form) in which a new layout of the type is saved by default: the templates
// folder for 'tmpl'; for 'tmp2' the folder of the chroma-key settings inside the chroma-key
// templates folder, or that folder itself when it has none of that name; else the nodes folder.
FSSpec defaultLayoutFolder(OSType layoutType);

// Asks whether to save the changes of the layout of that name (Mac OS Roman):
// kSaveChangesSave, kSaveChangesCancel or kSaveChangesDontSave.
short askSaveLayoutChanges(ConstStr255Param name);

// The designer's save command. Warns about a layout without image slots or nodes and about an
// unlinked file-name stamp (neither stops the save); with `ask`, asks first. A layout with a file
// is written to it; one without asks for a file (the Save dialog titled "Save", or "Save As" with
// `saveAs`, in the default folder; the chroma-key template dialog for 'tmp2'). Results above;
// `changed` is cleared once saved.
short SaveChanges(tTemplateLayout& layout, bool& changed, bool ask, bool saveAs, MLayoutSaveHost* host = nullptr);

// Writes the layout to the file with its type, the creator 'KUVz' and what its type carries
// (TemplateThumbnails.h), replacing a file of that name, and makes it the layout's file. After
// the first save of a new template, alert 1037 offers the output canvases panel. A failure is
// reported and answered with its code; the layout then keeps its file, flags and version and
// the file on disk is untouched. fLckdErr for a locked file.
OSErr doSave(tTemplateLayout& layout, bool& changed, const FSSpec& file, MLayoutSaveHost* host = nullptr);
