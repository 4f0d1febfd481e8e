#pragma once
// The print queue window ('pque', view resource 1003, command 1173): the queued canvas prints in
// a grid ('queu': thumbnail, row number, images, copies, printer, canvas), Start/Pause/Resume 'strt',
// Remove 'rmve', Move up 'up  ', Move down 'down', Send all to the spooler 'aj2s' and the status
// 'stat'. It shows the queue (PrintQueue.h) as it is, following its announcements; a double
// click on an entry asks its copies, and an image of the sitting dropped on the grid is queued.
// Made once and kept for the program's life.

#include "platform/framework/Dependencies.h"
#include "windows/framework/AlignWindow.h"
#include "windows/framework/DataDrag.h"
#include "windows/framework/Grids.h"

#include <memory>

class TPrintQueue;

inline constexpr short kPrintQueueViewID = 1003;

class TPrintQueueGridView : public TGridView {
public:
    void DoPostCreate() override;
    std::string GetText(short row, short column) const override;
    // The first column shows the thumbnail of an entry's chosen image.
    bool DrawCell(QPainter& painter, tGridCell cell, const QRect& area, bool selected) const override;
    void SetQueue(const TPrintQueue* queue) { fQueue = queue; }

private:
    const TPrintQueue* fQueue = nullptr;
};

class TPrintQueueWindow : public TAlignWindow, public MDependent_AC {
public:
    ~TPrintQueueWindow() override;
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void DoUpdate(long change, MDependable_AC* changedObject, void* object) override;

    // The queue shown (the program's one by default).
    void SetQueue(TPrintQueue& queue);
    TPrintQueue& Queue() const { return *fQueue; }
    // Rows, texts, titles and enabling as the queue now is; the selection is kept where it can be.
    void Refresh();
    // Asks the copies of the entry in the number-entry window; false when cancelled.
    bool AskCopies(short row);

private:
    TPrintQueueGridView* grid() const;
    void enableButtons();

    TPrintQueue* fQueue = nullptr;
    std::unique_ptr<TSimpleDragHandler> fDropHandler;
};

// Command 1173: the queue window, made once (kept by `owner`), refreshed and shown in front.
TPrintQueueWindow* showPrintQueueWindow(std::unique_ptr<TPrintQueueWindow>& owner);
