#pragma once
// The lists of chroma-key templates: one category of the chroma-key templates folder
// (layout/chromakey/CKTemplateFolders.h) as thumbnails with their names.
//
// - TCKFolderList, the strip of the strip window 'smpc': row 1 the previews (70 high), row 2 the
//   names (12 high), a column of 70 per template. Its columns are appended one per idle pass by
//   TSimpleGraphicsThread, so a large category shows at once and fills in. A double click, or
//   Apply, hands the template to the review window.
// - TChromakeyFolderContentsView and its variants: a row of 70 per template, column 1 the preview,
//   column 2 the name (280 wide; 135 in TVerticalCKFolderList). /2 selects rows; /3 is the
//   management window's display-only destination list, which follows its popup 'fld2' and leaves
//   gLastCategory alone; the vertical list hands a double-clicked template to the review window.
//
// Previews are the templates' own (their side files); they are read off the event thread after a
// category is loaded, a template without one gets one made then, once per load. The ordinary
// templates folder's listing ("UseTemplateFolder") never writes a preview.

#include "layout/chromakey/CKTemplateFolders.h"
#include "windows/layout/OverlayLists.h"
#include "platform/framework/CooperativeTasks.h"

#include <QRect>
#include <QSize>

#include <memory>
#include <optional>
#include <string>

class TPopup;

inline constexpr short kCKNameColumnWidth = 280;
inline constexpr short kVerticalCKNameColumnWidth = 135;

// What takes a template picked in a list: the review window ('prev').
class MCKTemplateReceiver {
public:
    virtual ~MCKTemplateReceiver() = default;
    virtual void SetNewCKTemplate(const FSSpec& file) = 0;
};
inline constexpr OSType kCKTemplateReceiverWindow = 0x70726576; // 'prev'

// Where a preview of `picture` goes in a cell: never enlarged; a larger one scaled by whole
// percentages as the lists always did, then centred.
QRect ckThumbnailRectInCell(QSize picture, const QRect& cell);
// Where a name of `textWidth` pixels goes in a name cell, for a font of `lineHeight`: the cell
// less one on the right, shrunk to the line's height about the middle of a thumbnail row; a name
// too wide for one line of the cell (the vertical list's narrow one too) gets 10 more above and
// below for its second line.
QRect ckNameRectInCell(const QRect& cell, int lineHeight, int textWidth);

class TCKFolderList;

// The cooperative worker of a strip: each turn appends a column while the strip has fewer than
// its templates, and ends when they are all there or the strip has gone.
class TSimpleGraphicsThread : public taskClass {
public:
    explicit TSimpleGraphicsThread(TFolderOverlayList* list);

protected:
    void TaskLoop() override;

private:
    CHandlerRef fList;
};

class TCKFolderList : public TFolderOverlayList {
public:
    ~TCKFolderList() override;

    void DoPostCreate() override;
    void SetCategory(const std::string& category) override;
    // Apply: hands the template of the column to the review window.
    void SetNewOverlaySettings(short column) override;
    void DoCellClick(tGridCell cell, int clickCount, UInt16 modifiers) override;

    // The template shown at `index` (from 0); null past the last.
    const tCKTemplateFile* GetTemplate(size_t index) const;
    size_t CountTemplates() const { return fTemplates.size(); }
    // The template of the first selected cell.
    std::optional<tCKTemplateFile> GetSelectedTemplate() const;
    // The name on disk of the selected template in the category shown; empty when none is.
    Str255 GetFileNameOfSelectedCell() const;
    // Apply of the list's window: hands the selected template over; nothing when none is.
    void HandOverSelected();
    // Whether the column builder still has columns to add.
    bool IsBuildingColumns() const;

protected:
    std::vector<std::string> ListCategory(const std::string& category) override;
    bool ShowsNamesUpperCased() const override { return false; } // templates show as named
    void LayOutGrid() override;
    std::function<QImage(QSize&)> ThumbnailReader(size_t index) const override;

    // The template of a cell: its column in the strip, its row in the other lists.
    virtual size_t IndexOfCell(tGridCell cell) const { return size_t(cell.column - 1); }
    // Whether "UseTemplateFolder" lists the templates folder.
    virtual bool ListsTemplatesFolder() const { return false; }
    // Whether Return hands the selected template over.
    virtual bool HandsOverOnReturn() const { return true; }
    // Hands the template to the review window (when open), checking its type first when asked;
    // then closes the list's window when the settings say so.
    void HandOver(size_t index, bool checkType);
    void StopColumnBuilder();

    std::string fListedCategory;

private:
    std::vector<tCKTemplateFile> fTemplates;
    std::unique_ptr<TSimpleGraphicsThread> fThread;
    std::unique_ptr<TCooperativeTaskRunner> fRunner;
};

// The two-column list, showing only.
class TChromakeyFolderContentsView : public TCKFolderList {
public:
    void DoPostCreate() override;
    void DoCellClick(tGridCell, int, UInt16) override {}
    std::string GetText(short row, short column) const override;
    bool DrawCell(QPainter& painter, tGridCell cell, const QRect& area, bool selected) const override;

protected:
    size_t IndexOfCell(tGridCell cell) const override { return size_t(cell.row - 1); }
    bool ListsTemplatesFolder() const override { return true; }
    bool HandsOverOnReturn() const override { return false; }
    tGridCell ThumbnailCell(size_t index) const override { return {short(index + 1), 1}; }
    void LayOutGrid() override;
    virtual short NameColumnWidth() const { return kCKNameColumnWidth; }
    // Whether the rows can be selected.
    virtual bool Selects() const { return false; }
};

// The selectable list ('layo' of the management and selection windows).
class TChromakeyFolderContentsView2 : public TChromakeyFolderContentsView {
public:
    void DoCellClick(tGridCell, int, UInt16) override {}

protected:
    bool Selects() const override { return true; }
};

// The destination list ('lay0'): shows only, follows 'fld2', leaves gLastCategory.
class TChromakeyFolderContentsView3 : public TChromakeyFolderContentsView {
protected:
    OSType CategoryPopupID() const override;
    bool SetsLastCategory() const override { return false; }
};

// The narrow list: a double click hands the template to the review window.
class TVerticalCKFolderList : public TChromakeyFolderContentsView2 {
public:
    void DoCellClick(tGridCell cell, int clickCount, UInt16 modifiers) override;

protected:
    short NameColumnWidth() const override { return kVerticalCKNameColumnWidth; }
    bool HandsOverOnReturn() const override { return true; }
};

// The category popups of the lists' windows ('fold', 'fld2'): the category menu 2040 as it stands,
// the first item chosen, without an event; a new category appended; the chosen item's text (Mac
// OS Roman, empty for none).
void fillCKCategoryPopup(TPopup& popup);
void appendCKCategoryPopupItem(TPopup& popup, const std::string& category);
std::string chosenCKCategory(const TPopup& popup);

void registerCKTemplateListClasses();
