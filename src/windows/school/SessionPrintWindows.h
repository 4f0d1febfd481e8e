#pragma once
// The session print queue on screen. The queue window (view resource 1404, 'sssn') lists the
// package prints of a sales session in 'queu' (thumbnail, row, image or "Other Product",
// quantity, package, price) with the total in 'pric'; 'nwod' switches session printing on and
// off, 'rmve' removes the selected rows, 'rmal' all, 'up  '/'down' scroll, a double click asks a
// row's quantity, 'zoom' edits the queue in the enlarged window (1405, 'bssn') and 'prnt' sends
// the order to the point-of-sale program. While it is open the station's package prints come
// here. Each window keeps its own copy of the queue: the enlarged window's edits come back when
// it closes.
//
// The wait window (1406, 'auth') stays while the point-of-sale program handles the order: its
// status 'stat' follows the program's replies; 'prnt' (or the program's "ReleaseOrder") reads the
// reply, shows it for review (1407, 'wind': the reply's own names and prices) and prints it;
// 'mpos' starts the program again when it is not running; 'canc' gives up waiting.

#include "windows/framework/AlignWindow.h"
#include "windows/framework/Grids.h"
#include "windows/framework/HiddenFloatWindows.h"
#include "platform/toolbox/FourCharCode.h"
#include "school/SessionQueue.h"

#include <QImage>

#include <map>
#include <memory>
#include <string>

inline constexpr short kSessionQueueViewID = 1404;
inline constexpr short kBigSessionViewID = 1405;
inline constexpr short kOrderWaitViewID = 1406;
inline constexpr short kReplyReviewViewID = 1407;
inline constexpr OSType kSessionWindowID = fourCC("sssn");
inline constexpr OSType kBigSessionWindowID = fourCC("bssn");
inline constexpr OSType kOrderWaitWindowID = fourCC("auth");
inline constexpr OSType kReplyReviewWindowID = fourCC("wind");
inline constexpr const char* kDisableSessionTitle = "Disable Session";
inline constexpr const char* kEnableSessionTitle = "Enable Session";

class TSessionPrintWindow;

class TSessionPrintGridView : public TGridView {
public:
    void DoPostCreate() override;
    std::string GetText(short row, short column) const override;
    bool DrawCell(QPainter& painter, tGridCell cell, const QRect& area, bool selected) const override;
    virtual short GetPreferredRowHeigt() const { return 32; }

protected:
    virtual const short* ColumnWidths() const;

private:
    TSessionPrintWindow* Window() const;

    // The thumbnails drawn, by file, rotation and size: a repaint reads no file.
    mutable std::map<std::string, QImage> fThumbnails;
};

class TBigSessionGridView : public TSessionPrintGridView {
public:
    short GetPreferredRowHeigt() const override { return 64; }

protected:
    const short* ColumnWidths() const override;
};

class TSessionPrintWindow : public TAlignWindow, public MSessionQueueWindow {
public:
    TSessionPrintWindow();
    ~TSessionPrintWindow() override;
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void DoMenuCommand(CommandNumber command) override;
    void Close() override;

    CSessionQueue& Queue() { return fQueue; }
    const CSessionQueue& Queue() const { return fQueue; }
    // The reply review window shows the names and prices the reply carries.
    bool ShowsStoredTexts() const { return GetIdentifier() == kReplyReviewWindowID; }

    // Adds an item (the full queue is told to the operator) and shows the window.
    bool AddItem(SInt32 image, SInt16 package) override;
    void SetNewPrintRecords(const std::vector<tSessionPrintStruct>& items);
    void RemoveSelectedRows();
    void RemoveAllItemFromQueue();
    // Asks the quantity of the row (1-based); false when cancelled.
    bool AskQuantity(short row);
    // Shows the queue as it now is: rows, total and buttons.
    void Refresh();
    // Each item's image number set to where its picture stands in the sitting now; the operator
    // is told once which items lost their picture. The open queue window does this whenever the
    // sitting's list settles after a change.
    void FollowPictures();
    // The open queue window follows the current sitting's list from now on.
    void WatchSitting();
    // The queue in the enlarged window until it closes, then back here.
    void Zoom();
    // Writes the order, starts the point-of-sale program and opens the wait window; false (the
    // operator told) when nothing was sent.
    bool PrepareForSendJobsToSpooler();
    // The reply read, reviewed and printed: false when it was refused or the review cancelled,
    // with the queue as it was.
    bool SendAllJobsToSpooler();
    TWindow* WaitWindow() const { return fWaitWindow.get(); }
    void CloseWaitWindow();

private:
    TSessionPrintGridView* Grid() const;
    void EnableButtons();

    class CSittingWatch;

    CSessionQueue fQueue;
    std::unique_ptr<TWindow> fWaitWindow;
    std::unique_ptr<CSittingWatch> fSittingWatch;
};

class TBigSessionWindow : public TSessionPrintWindow {};

class TAuthorizationWindow : public TWindow {
public:
    // The wait window covers the whole display it opens on.
    void DoPostCreate() override;
    // Shows it in front with the keys, the floating windows hidden while it is up: standing in
    // front of it, they would cut its text and buttons.
    void Open();
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void Close() override;
    void SetOrderWindow(TSessionPrintWindow* window) { fOrderWindow = window; }
    // A reply command of the point-of-sale program.
    void TakeReply(const std::string& command);
    std::string StatusText() const;

private:
    void SetStatus(const std::string& text);
    TSessionPrintWindow* fOrderWindow = nullptr;
    CHiddenFloatWindows fHiddenFloatWindows;
};

// The queue window, made once into the owner and shown.
TSessionPrintWindow* showSessionPrintWindow(std::unique_ptr<TSessionPrintWindow>& owner);
// A reply command of the point-of-sale program for the open wait window; the error and cancel
// messages show without one.
void pointOfSaleReplyOnScreen(const std::string& command);
