#include "windows/chromakey/KeyPreview.h"

#include "platform/graphics/QuickDraw.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <exception>
#include <thread>

namespace vorn {

namespace {

Rect boundsOf(GWorldPtr world) {
    Rect bounds{};
    GetPortBounds(world, &bounds);
    return bounds;
}

int widthOf(const Rect& r) { return r.right - r.left; }
int heightOf(const Rect& r) { return r.bottom - r.top; }

// Runs the work on a thread of its own while the event thread draws; the operator's input waits
// in the queue until the work ended.
void runHoldingInput(const std::function<void()>& work) {
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread()) {
        work();
        return;
    }
    QEventLoop loop;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

CKeyPreview::CKeyPreview() = default;

CKeyPreview::~CKeyPreview() {
    // Freed while its own whole-image keying runs (the event thread handled events meanwhile):
    // the worker stops and is joined before anything it reaches goes.
    if (fKeying && !fKeyingAlive.expired())
        fKeying->StopWorker();
}

void CKeyPreview::Forget() {
    fReduced.reset();
    fForeground.reset();
    fBackground.reset();
    fOutput.reset();
    fScale = 1.0f;
}

bool CKeyPreview::Prepare(GWorldPtr foreground, GWorldPtr background) {
    Forget();
    if (!foreground || !background)
        return true;
    const Rect whole = boundsOf(foreground);
    const int longer = std::max(widthOf(whole), heightOf(whole));
    if (longer <= 2 * kReducedKeySide)
        return true;
    fScale = float(kReducedKeySide) / float(longer);
    const Rect reduced{0, 0, SInt16(std::max(1, int(std::lround(heightOf(whole) * fScale)))),
                       SInt16(std::max(1, int(std::lround(widthOf(whole) * fScale))))};
    // The manager keys the background's top-left part of the foreground's size.
    const Rect back = boundsOf(background);
    const Rect shared{back.top, back.left, SInt16(back.top + std::min(heightOf(back), heightOf(whole))),
                      SInt16(back.left + std::min(widthOf(back), widthOf(whole)))};
    const Rect backTo{0, 0, SInt16(std::max(1, int(std::lround(heightOf(shared) * fScale)))),
                      SInt16(std::max(1, int(std::lround(widthOf(shared) * fScale))))};
    fForeground.reset(myNewGWorld(&reduced));
    fBackground.reset(myNewGWorld(&reduced));
    fOutput.reset(myNewGWorld(&reduced));
    auto manager = std::make_unique<TKeyerMgr2>();
    if (!fForeground || !fBackground || !fOutput ||
        !myCopyBits(foreground, fForeground.get(), &whole, &reduced, srcCopy, nullptr) ||
        !myCopyBits(background, fBackground.get(), &shared, &backTo, srcCopy, nullptr)) {
        Forget();
        return false;
    }
    manager->SetFGGWorldPtr(fForeground.get());
    manager->SetBGGWorldPtr(fBackground.get());
    manager->SetOutGWorldPtr(fOutput.get());
    if (manager->Initialize() != 0) {
        Forget();
        return false;
    }
    fReduced = std::move(manager);
    return true;
}

GWorldPtr CKeyPreview::KeyReduced(TKeyerMgr2& full) {
    if (!fReduced)
        return nullptr;
    fReduced->SetParameters(*full.GetParameters());
    fReduced->SetOperationMode(full.GetOperationMode());
    fReduced->SetDisplayMode(full.GetDisplayMode());
    SInt16 defocus = 0, inward = 0;
    float shrink = 0;
    full.GetDefocusValues(&defocus, &inward, &shrink);
    fReduced->SetDefocusValues(defocus, inward, shrink);
    // The masks too, or the preview would show the key without them before the whole image.
    (void)fReduced->TakeMaskScaled(full);
    // The defocus radius is in pixels of the image keyed: smaller on the reduced copy.
    fReduced->SetScalingFactor(full.GetScalingFactor() / fScale);
    fReduced->SetReshaped(1);
    return fReduced->DisplayImage() == noErr ? fOutput.get() : nullptr;
}

int CKeyPreview::KeyFull(TKeyerMgr2& full) {
    SInt16 defocus = 0, inward = 0;
    float shrink = 0;
    full.GetDefocusValues(&defocus, &inward, &shrink);
    // Values out of range are reported and mended by the keying itself, which must happen here.
    if (defocus < 0 || defocus > 50 || shrink < 0.0f || shrink > 1.0f)
        return full.DisplayImage();
    // The event thread handles events while the worker keys: the page may free the node and its
    // manager meanwhile (the manager stops its worker first), so the manager is asked for after.
    struct CRendering {
        TKeyerMgr2& manager;
        std::weak_ptr<const void> alive;
        CKeyPreview& preview;
        std::weak_ptr<const void> previewAlive;
        CRendering(TKeyerMgr2& m, CKeyPreview& p) : manager(m), alive(m.Lifetime()), preview(p), previewAlive(p.fLifetime) {
            manager.MarkRendering(true);
            manager.BeginWorker();
            preview.fKeying = &manager;
            preview.fKeyingAlive = alive;
        }
        ~CRendering() {
            if (!previewAlive.expired()) {
                preview.fKeying = nullptr;
                preview.fKeyingAlive.reset();
            }
            if (alive.expired())
                return;
            manager.EndWorker();
            manager.MarkRendering(false);
        }
    } rendering(full, *this);
    int result = noErr;
    runHoldingInput([&full, &result] { result = full.WorkerDisplayImage(); });
    return rendering.alive.expired() || rendering.previewAlive.expired() ? kKeyerStopped : result;
}

int CKeyPreview::Render(TKeyerMgr2& full, const std::function<void(GWorldPtr reduced)>& reduced,
                        const std::function<void()>& whole) {
    if (fDepth > 0) {
        fAgain = true;
        return noErr;
    }
    // The preview may be freed while the whole image keys: its depth is then left alone.
    const std::weak_ptr<const void> self = fLifetime;
    struct CDepth {
        int& depth;
        const std::weak_ptr<const void>& self;
        CDepth(int& d, const std::weak_ptr<const void>& s) : depth(d), self(s) { ++depth; }
        ~CDepth() {
            if (!self.expired())
                --depth;
        }
    } depth(fDepth, self);
    int result = noErr;
    const std::weak_ptr<const void> alive = full.Lifetime();
    do {
        fAgain = false;
        if (GWorldPtr shown = KeyReduced(full)) {
            ++fReducedShown;
            reduced(shown);
            if (fObserver)
                fObserver(false);
        }
        result = KeyFull(full);
        // The manager or this preview freed while it keyed: nothing of it is left to show.
        if (alive.expired() || self.expired())
            return kKeyerStopped;
        ++fWholeShown;
        whole();
        if (fObserver)
            fObserver(true);
    } while (fAgain);
    return result;
}

} // namespace vorn
