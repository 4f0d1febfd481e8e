/*
 * Changes a key so that it can be undone. Each command copies the parameter block when it is
 * constructed, so it must be made before the change it is to undo, except the control's command,
 * which is handed both blocks. DoIt works on the manager directly, while Undo goes through the
 * target's TakeBlock, which does nothing once the manager's owner is gone. The tracker changes no
 * key itself: it follows the drag and posts a rectangle command at the end.
 */
#include "windows/chromakey/KeyingCommands.h"

#include "chromakey/ChromaKeyDefaults.h"
#include "windows/layout/AntsDrawing.h"
#include "platform/framework/Application.h"
#include "platform/toolbox/Clock.h"

#include <QPainter>

#include <algorithm>

namespace {

// Ticks (1/60 s) between two steps of the ants while a rectangle is dragged.
constexpr UInt32 kAntsStepTicks = 4;

UInt32 ticksNow() { return gApplication ? gApplication->Now() : TickCount(); }

} // namespace

// The raw handler pointers are only compared by address, in Uses; the references tell whether the
// handlers still live. A null owner gives an empty reference, so such a target answers no manager.
CKeyCommandTarget::CKeyCommandTarget(TKeyerMgr2* mgr, TEventHandler* managerOwner, TView* refreshView)
    : fMgr(mgr), fOwnerHandler(managerOwner), fViewHandler(refreshView),
      fOwner(managerOwner ? managerOwner->Reference() : CHandlerRef()),
      fRefreshView(refreshView ? refreshView->Reference() : CHandlerRef()) {}

// The manager itself can't be watched, so its owner's reference stands for it. Ask again at each
// use instead of keeping the pointer.
TKeyerMgr2* CKeyCommandTarget::Manager() const { return fOwner ? fMgr : nullptr; }

// Null when the view is gone and also when it is another kind of view; the key still changes then,
// only the refresh is skipped.
TChromaKeyView* CKeyCommandTarget::RefreshView() const { return dynamic_cast<TChromaKeyView*>(fRefreshView.get()); }

void CKeyCommandTarget::Refresh() const {
    if (TChromaKeyView* view = RefreshView())
        view->Refresh(false);
}

void CKeyCommandTarget::TakeBlock(const fixcoef& block) const {
    TKeyerMgr2* mgr = Manager();
    if (!mgr)
        return;
    // The block and the reshaped mark must both be set before the refresh, or the view would be
    // refreshed with the older key.
    mgr->SetParameters(block);
    mgr->SetReshaped(1);
    Refresh();
}

void forgetKeyCommandsOf(const TEventHandler* handler) {
    if (!gApplication)
        return;
    TCommand* last = gApplication->GetLastCommand();
    // Only the last command is looked at. The cast gives null for no command or one of another
    // kind, and the handler is compared by address alone.
    if (auto* keyed = dynamic_cast<MKeyCommand*>(last); keyed && keyed->KeyTarget().Uses(handler))
        gApplication->ForgetLastCommand(last);
}

// ---- point sample ----

TReshapeCommand::TReshapeCommand(CommandNumber number, TKeyerMgr2* mgr, TEventHandler* managerOwner,
                                 TEventHandler* context, QPoint imagePosition, TView* refreshView)
    : TCommand(number, context, true, false), fTarget(mgr, managerOwner, refreshView), fImagePosition(imagePosition),
      fBefore(mgr ? *mgr->GetParameters() : fixcoef{}) {}

void TReshapeCommand::DoIt() {
    TKeyerMgr2* mgr = fTarget.Manager();
    if (!mgr)
        return;
    // A point outside the image changes nothing, so there is nothing to undo either.
    if (!mgr->Reshape(SInt16(fImagePosition.x()), SInt16(fImagePosition.y()), true))
        SetCanUndo(false);
    fTarget.Refresh();
}

void TReshapeCommand::UndoIt() { fTarget.TakeBlock(fBefore); }

// Samples the point again on the block that Undo put back, instead of restoring a kept result as
// the rectangle sample does.
void TReshapeCommand::RedoIt() { DoIt(); }

// ---- rectangle sample ----

TReshapeRectCommand::TReshapeRectCommand(CommandNumber number, TKeyerMgr2* mgr, TEventHandler* managerOwner,
                                         TEventHandler* context, const Rect& imageRect, TView* refreshView)
    : TCommand(number, context, true, false), fTarget(mgr, managerOwner, refreshView), fImageRect(imageRect),
      fBefore(mgr ? *mgr->GetParameters() : fixcoef{}), fAfter(fBefore) {}

void TReshapeRectCommand::DoIt() {
    TKeyerMgr2* mgr = fTarget.Manager();
    if (!mgr)
        return;
    mgr->Reshape(fImageRect);
    // Kept right after sampling, so that Redo brings back this very block without reading the
    // picture again.
    fAfter = *mgr->GetParameters();
    fTarget.Refresh();
}

void TReshapeRectCommand::UndoIt() { fTarget.TakeBlock(fBefore); }

void TReshapeRectCommand::RedoIt() { fTarget.TakeBlock(fAfter); }

// ---- load the default key ----

TLoadDefaultCommand::TLoadDefaultCommand(CommandNumber number, TKeyerMgr2* mgr, TEventHandler* managerOwner,
                                         TEventHandler* context, TView* refreshView)
    : TCommand(number, context, true, false), fTarget(mgr, managerOwner, refreshView),
      fBefore(mgr ? *mgr->GetParameters() : fixcoef{}) {}

void TLoadDefaultCommand::DoIt() {
    TKeyerMgr2* mgr = fTarget.Manager();
    if (!mgr)
        return;
    // Nothing stored (or a stored value refused): the manager keeps its block and its values.
    fixcoef block = *mgr->GetParameters();
    // The load works on a copy, so a failure leaves the manager untouched, and the defocus globals
    // are used only after it succeeded.
    if (!getDefaultChromaKeySettings(&block)) {
        SetCanUndo(false);
        return;
    }
    mgr->SetParameters(block);
    mgr->SetDefocusValues(gDefocusValue, gInwardFlag, gShrinkValue);
    // The view is told the same values the manager got, before the refresh.
    if (TChromaKeyView* view = fTarget.RefreshView())
        view->DefaultsLoaded(gDefocusValue, gInwardFlag, gShrinkValue);
    mgr->SetReshaped(1);
    fTarget.Refresh();
}

// The defocus values that DoIt set stay: only the block comes back.
void TLoadDefaultCommand::UndoIt() { fTarget.TakeBlock(fBefore); }

// ---- a control's change ----

TKeyBlockCommand::TKeyBlockCommand(CommandNumber number, TKeyerMgr2* mgr, TEventHandler* managerOwner,
                                   TEventHandler* context, TView* refreshView, const fixcoef& before,
                                   const fixcoef& after, std::function<void(bool undone)> follow)
    : TCommand(number, context, true, false), fTarget(mgr, managerOwner, refreshView), fBefore(before),
      fAfter(after), fFollow(std::move(follow)) {}

// The change is made already; the command only keeps it for Undo.
void TKeyBlockCommand::DoIt() {
    // The blocks are compared by their stored bytes, so a difference that is not stored does not
    // count as a change.
    if (!fTarget.Manager() || fixcoefStoredBytes(fBefore) == fixcoefStoredBytes(fAfter))
        SetCanUndo(false);
}

void TKeyBlockCommand::Follow(bool undone) const {
    // With the manager gone TakeBlock changed nothing, so the window must not move its counts
    // either.
    if (fFollow && fTarget.Manager())
        fFollow(undone);
}

void TKeyBlockCommand::UndoIt() {
    // The block goes back first, so that the follower finds the manager already holding it.
    fTarget.TakeBlock(fBefore);
    Follow(true);
}

void TKeyBlockCommand::RedoIt() {
    fTarget.TakeBlock(fAfter);
    Follow(false);
}

// ---- the drag ----

TReshapeTracker::TReshapeTracker(CommandNumber number, TKeyerMgr2* mgr, TEventHandler* managerOwner, TView* picture,
                                 QPoint anchor, TView* keyView, tPictureMapping mapping)
    : TTracker(number, picture, false, false, picture, anchor), fMgr(mgr),
      fOwner(managerOwner ? managerOwner->Reference() : CHandlerRef()),
      fKeyView(keyView ? keyView->Reference() : CHandlerRef()), fMapping(mapping), fTopLeft(anchor),
      fBottomRight(anchor) {}

TTracker* TReshapeTracker::TrackMouse(TrackPhase phase, QPoint anchor, QPoint, QPoint next, bool mouseDidMove) {
    if (phase == trackPress)
        fMoved = false;
    else if (phase == trackMove && mouseDidMove) {
        fMoved = true;
        // Normalised, whichever way the drag goes: anchor (50, 40) and pointer (20, 70) give top
        // left (20, 40) and bottom right (50, 70). Other phases leave the rectangle as the last
        // move made it.
        fTopLeft = QPoint(std::min(anchor.x(), next.x()), std::min(anchor.y(), next.y()));
        fBottomRight = QPoint(std::max(anchor.x(), next.x()), std::max(anchor.y(), next.y()));
    }
    return this;
}

void TReshapeTracker::TrackFeedback(QPainter& painter, TrackPhase phase, QPoint, QPoint, QPoint, bool) {
    if (!fMoved)
        return;
    painter.save();
    tMarchingAnts& ants = marchingAnts();
    const UInt32 now = ticksNow();
    // During the drag the ants step when more than 4 ticks have passed: after a step at 100, not
    // at 104 but at 105. The unsigned difference stays right when the tick count wraps. Other
    // phases draw without stepping.
    if (phase != trackMove || now - fFeedbackTick > kAntsStepTicks) {
        if (phase == trackMove)
            ants.Rotate();
        fFeedbackTick = now;
    }
    drawAntsFrame(painter, GetDragRect(), ants.selection);
    painter.restore();
}

Rect TReshapeTracker::ImageRect() const {
    const QPoint topLeft = fMapping.ToImage(fTopLeft);
    const QPoint bottomRight = fMapping.ToImage(fBottomRight);
    // Rect takes top, left, bottom, right, so y comes before x; image positions have to fit 16
    // bits here.
    return Rect{SInt16(topLeft.y()), SInt16(topLeft.x()), SInt16(bottomRight.y()), SInt16(bottomRight.x())};
}

void TReshapeTracker::DoIt() {
    // The owner has to be checked first, because the command's constructor reads the manager's
    // block at once. A key view that is gone is passed as null and only costs the refresh.
    if (!gApplication || !fOwner)
        return;
    auto* keyView = dynamic_cast<TView*>(fKeyView.get());
    gApplication->PostCommand(std::make_unique<TReshapeRectCommand>(cKeyRectangleSample, fMgr, fOwner.get(), GetView(),
                                                                    ImageRect(), keyView));
}
