#pragma once
// The overlay kinds: the plain overlay ('ovly', no record of its own), the file overlay ('fovl',
// a graphic of the graphics folder) and the group photo ('grou', a picture of the sitting found
// by its name).

#include "layout/objects/HeldOffscreen.h"
#include "layout/objects/LayoutObject.h"
#include "layout/records/OverlayRecords.h"
#include "platform/toolbox/Installed.h"

#include <functional>
#include <optional>

inline constexpr const char* kCutOutCategory = "CUT-OUT FILES";
inline constexpr const char* kGroupPhotoCategory = "GROUP PHOTO FILES";
// The name a new group photo slot takes: the first of the placeholders the station makes.
inline constexpr const char* kFirstGroupPhotoName = "Group Photo 1";

class TOverlayObject : public TLayoutObject {
public:
    static std::unique_ptr<TOverlayObject> New(const CLongRect_AC& bounds);
    void IOverlayObject(const CLongRect_AC& bounds);

    std::unique_ptr<TLayoutObject> Clone() const override { return std::make_unique<TOverlayObject>(*this); }

    // The whole graphic with its top left corner at (0, 0).
    Rect fGraphicSize;
    // Drag-and-drop page settings: rotation code, mirror, colour, sepia mode (98 or 99).
    SInt16 fRotation = 0;
    bool fMirror = false;
    bool fColor = false;
    SInt16 fSepia = 0;
};

class TFileOverlayObject : public TOverlayObject {
public:
    static std::unique_ptr<TFileOverlayObject> New(const COverlayDesc* record);
    static std::unique_ptr<TFileOverlayObject> New(const CLongRect_AC& bounds);
    void IFileOverlayObject(const CLongRect_AC& bounds);

    // A record of kind 0 first gets its kind from its flags, written back into it.
    void Set(COverlayDesc* record);
    void Get(COverlayDesc* record) const;

    std::unique_ptr<TLayoutObject> Clone() const override { return std::make_unique<TFileOverlayObject>(*this); }
    void WriteToNew(CStream_AC* stream) override;
    bool WritesRecord() const override { return true; }
    void SetNewFile(const FSSpec& file, const Str31& category) {
        fGraphicFile = file;
        fCategory = category;
    }
    // Before the record goes into a job: kind 2 takes the current category for good, a cut-out
    // category is emptied (cut-outs are never printed), and the graphic is copied into the
    // spool folder's graphics folder (`spoolFolder`, folder form). The copy's platform code, or
    // noErr when nothing is to be copied.
    OSErr SetCurrentCategory(const FSSpec& spoolFolder);

    // The graphic at full size for print, held by the object; null when it is not found or
    // cannot be read (layout/drawing/OverlayDrawing.cpp).
    GWorldPtr GetFullSizeOverlayOffscreen();
    // The reduced graphic for the screen through its cache file, held by the object, or null.
    GWorldPtr GetOverlayOffscreenFromRecordNumber();
    // A graphic that is not found draws nothing and succeeds; one found but unreadable fails.
    bool Draw4Printing(GWorld* page, short resolution, TPrintView* view) override;
    void ReadAhead4Printing(vorn::CPrefetchedReads& reads, short resolution) override;
    void Draw4Preview(GWorld* port) override { Draw4PreviewAt(port, 72); }
    void Draw4Thumbnail(GWorld* port) override { Draw4Preview(port); }
    // The reduced graphic for the screen drawn where the object lies on a page at `resolution`
    // (a print preview at the set print resolution); Draw4Preview draws it at 72.
    void Draw4PreviewAt(GWorld* port, short resolution) override;

    FSSpec fGraphicFile{-999, -999, {}};
    FSSpec fSecondFile{-999, -999, {}};
    Str31 fCategory;
    bool fUseCurrentCategory = false;
    bool fStatic = false;
    // 1 fixed graphic of its own category, 2 of the current category, 3 static.
    SInt16 fKind = 1;
    SInt16 fFileResolution = 72;
    // The graphic as last loaded; a copy starts without one.
    CHeldOffscreen fGraphic;
};

class TGroupPhotoObject : public TOverlayObject {
public:
    static std::unique_ptr<TGroupPhotoObject> New(const CGroupPhotoDesc* record);
    static std::unique_ptr<TGroupPhotoObject> New(const CLongRect_AC& bounds);
    void IGroupPhotoObject(const CLongRect_AC& bounds);

    void Set(const CGroupPhotoDesc* record);
    void Get(CGroupPhotoDesc* record) const;

    std::unique_ptr<TLayoutObject> Clone() const override { return std::make_unique<TGroupPhotoObject>(*this); }
    // The record carries the picture found in the sitting folder, or the slot's own name.
    void WriteToNew(CStream_AC* stream) override;
    bool WritesRecord() const override { return true; }

    // Copies the picture found in the sitting folder into the spool folder's category folder;
    // fnfErr when there is none.
    OSErr SetCurrentCategory(const FSSpec& spoolFolder);
    // The picture's location in the sitting folder (IsExistingGroupPhotoFile), if found.
    std::optional<FSSpec> FindPicture() const;
    // The group photo folder's picture of the slot's name (the placeholder the station makes for
    // the first group photos), if found.
    std::optional<FSSpec> FindFolderPicture() const;
    // The location a slot naming group photo `name` keeps: the graphics folder's volume, its group
    // photo folder (-1 when there is none) and the name.
    static FSSpec FolderFileNamed(const Str63& name);
    // The placeholder's size divided by the file resolution / 72; a resolution of 0 or less
    // counts as 72, so a slot that never read a file keeps the placeholder's own size.
    Rect ScaledGraphicSize(const Rect& pixelSize) const;
    // The picture fitted into the slot (layout/drawing/GroupPhotoDrawing.cpp). No picture in the
    // sitting draws nothing and succeeds; one found but unreadable fails.
    bool Draw4Printing(GWorld* page, short resolution, TPrintView* view) override;
    // The designer shows the sitting's picture as it will print; without one the group photo
    // folder's picture of the slot's name in its place, fitted the same way; without either the
    // slot's outline.
    void Draw4DesignerAt(GWorld* port, short resolution) override { drawPictureOrStandIn(port, resolution); }
    // The drag-and-drop page shows it as the designer does.
    void Draw4DropPageAt(GWorld* port, short resolution) override { drawPictureOrStandIn(port, resolution); }

    FSSpec fPictureFile{-999, -999, {}};
    FSSpec fSecondFile{-999, -999, {}};
    Str31 fCategory;
    SInt16 fFileResolution = 72;
    SInt16 fKind = 1;

private:
    void drawPictureOrStandIn(GWorld* port, short resolution);
};

// Where group photo pictures are looked for: the current sitting's folder (folder form), or
// nothing while no sitting is open (or no source is installed).
using tSittingFolderSource = std::function<std::optional<FSSpec>()>;
extern vorn::Installed<tSittingFolderSource> gSittingFolderSource;
