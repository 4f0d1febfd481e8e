#pragma once
// The key's samples and the loading of the default key as undoable commands: each keeps the
// manager's parameter block from before it ran, and Undo puts that block back exactly. A click
// samples one point (4444); a drag samples the rectangle it spans (4445), framed by marching ants
// while it is dragged; 4446 loads the stored default key.
//
// A command refers to its manager through the handler that owns the manager (the key view, or
// the drop page's node) and to the view it refreshes, both weakly: once either is gone, Undo and
// Redo of the command do nothing, instead of reaching a manager that was freed.

#include "chromakey/KeyerManager.h"
#include "windows/chromakey/ChromaKeyView.h"
#include "platform/framework/Command.h"
#include "windows/framework/Tracker.h"

#include <QRect>

#include <functional>

// Whether the manager and the view to refresh are still there.
class CKeyCommandTarget {
public:
    CKeyCommandTarget(TKeyerMgr2* mgr, TEventHandler* managerOwner, TView* refreshView);
    // The manager, or null once its owner is gone.
    TKeyerMgr2* Manager() const;
    TChromaKeyView* RefreshView() const;
    void Refresh() const;
    // The manager takes the block, keys again and the view shows it; nothing once it is gone.
    void TakeBlock(const fixcoef& block) const;
    // Whether the command works for this manager owner or refreshes this view.
    bool Uses(const TEventHandler* handler) const {
        return handler && (handler == fOwnerHandler || handler == fViewHandler);
    }

private:
    TKeyerMgr2* fMgr;
    const TEventHandler* fOwnerHandler;
    const TEventHandler* fViewHandler;
    CHandlerRef fOwner;
    CHandlerRef fRefreshView;
};

// What the key's undoable commands share.
class MKeyCommand {
public:
    virtual ~MKeyCommand() = default;
    virtual const CKeyCommandTarget& KeyTarget() const = 0;
};

// Drops the application's last command when it is a key command for this manager owner (a key
// view, a node) or refreshing this view: called as one of them goes, so that Undo is off rather
// than doing nothing.
void forgetKeyCommandsOf(const TEventHandler* handler);

class TReshapeCommand : public TCommand, public MKeyCommand {
public:
    TReshapeCommand(CommandNumber number, TKeyerMgr2* mgr, TEventHandler* managerOwner, TEventHandler* context,
                    QPoint imagePosition, TView* refreshView);
    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;
    QPoint GetImagePosition() const { return fImagePosition; }

    const CKeyCommandTarget& KeyTarget() const override { return fTarget; }

private:
    CKeyCommandTarget fTarget;
    QPoint fImagePosition;
    fixcoef fBefore;
};

class TReshapeRectCommand : public TCommand, public MKeyCommand {
public:
    TReshapeRectCommand(CommandNumber number, TKeyerMgr2* mgr, TEventHandler* managerOwner, TEventHandler* context,
                        const Rect& imageRect, TView* refreshView);
    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;
    const Rect& GetImageRect() const { return fImageRect; }

    const CKeyCommandTarget& KeyTarget() const override { return fTarget; }

private:
    CKeyCommandTarget fTarget;
    Rect fImageRect;
    fixcoef fBefore;
    fixcoef fAfter;
};

class TLoadDefaultCommand : public TCommand, public MKeyCommand {
public:
    TLoadDefaultCommand(CommandNumber number, TKeyerMgr2* mgr, TEventHandler* managerOwner, TEventHandler* context,
                        TView* refreshView);
    void DoIt() override;
    void UndoIt() override;

    const CKeyCommandTarget& KeyTarget() const override { return fTarget; }

private:
    CKeyCommandTarget fTarget;
    fixcoef fBefore;
};

// A change of the key a window's control made at once (a tuning step, a slider let go), posted
// to be undone: Undo puts back the block from before it and Redo the block it made. A change that
// left the block as it was has nothing to undo. `follow` is told after the block went back
// (true) or forward (false), for the window to show its own counts as they were.
class TKeyBlockCommand : public TCommand, public MKeyCommand {
public:
    TKeyBlockCommand(CommandNumber number, TKeyerMgr2* mgr, TEventHandler* managerOwner, TEventHandler* context,
                     TView* refreshView, const fixcoef& before, const fixcoef& after,
                     std::function<void(bool undone)> follow = {});
    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

    const CKeyCommandTarget& KeyTarget() const override { return fTarget; }

private:
    void Follow(bool undone) const;

    CKeyCommandTarget fTarget;
    fixcoef fBefore;
    fixcoef fAfter;
    std::function<void(bool undone)> fFollow;
};

// The drag of a rectangle sample over a picture; at the release it posts the rectangle, in image
// pixels, as a TReshapeRectCommand.
class TReshapeTracker : public TTracker {
public:
    TReshapeTracker(CommandNumber number, TKeyerMgr2* mgr, TEventHandler* managerOwner, TView* picture, QPoint anchor,
                    TView* keyView, tPictureMapping mapping);
    TTracker* TrackMouse(TrackPhase phase, QPoint anchor, QPoint previous, QPoint next, bool mouseDidMove) override;
    void TrackFeedback(QPainter& painter, TrackPhase phase, QPoint anchor, QPoint previous, QPoint next,
                       bool mouseDidMove) override;
    void DoIt() override;

    // The dragged rectangle in the picture's points, normalised (corners included).
    QRect GetDragRect() const { return QRect(fTopLeft, fBottomRight); }
    // The rectangle in image pixels the release samples.
    Rect ImageRect() const;

private:
    TKeyerMgr2* fMgr;
    CHandlerRef fOwner;
    CHandlerRef fKeyView;
    tPictureMapping fMapping;
    QPoint fTopLeft;
    QPoint fBottomRight;
    bool fMoved = false;
    UInt32 fFeedbackTick = 0;
};
