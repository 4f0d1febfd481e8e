#pragma once
// Keying on the screen that keeps up with the operator. A sample changes the key of the whole
// working image, which for a camera picture is tens of millions of pixels; so a key view first
// keys a reduced copy (longer side kReducedKeySide) with the same block, modes and defocus and
// shows it at once, then keys the whole image off the event thread (the keying's bands on the job
// pool) and shows that. Small images are keyed whole at once.
//
// While the whole image is keyed the event thread goes on drawing (the reduced preview shows)
// but holds the operator's input back until the keying ended, so that nothing changes the key
// or closes the window under it. What the event thread does meanwhile may still free the key
// view and this preview with it: the preview then stops and joins its worker first, and the
// keying that was running returns kKeyerStopped without touching the preview or its shown stages.

#include "chromakey/KeyerManager.h"
#include "imaging/OwnedOffscreen.h"

#include <functional>
#include <memory>

inline constexpr int kReducedKeySide = 480;

namespace vorn {

class CKeyPreview {
public:
    CKeyPreview();
    ~CKeyPreview();
    CKeyPreview(const CKeyPreview&) = delete;
    CKeyPreview& operator=(const CKeyPreview&) = delete;

    // Makes the reduced copies of the manager's foreground and background (the background's part
    // that the manager keys, the size of the foreground) when the foreground's longer side is more
    // than twice kReducedKeySide; else there is no reduced preview. False when the copies cannot
    // be made (then there is none either).
    bool Prepare(GWorldPtr foreground, GWorldPtr background);
    void Forget();
    bool HasReduced() const { return fReduced != nullptr; }

    // Keys the reduced copy with the manager's block, modes, masks and defocus (the mask and the
    // radius scaled to the copy); the reduced output, or null when there is none or keying it failed.
    GWorldPtr KeyReduced(TKeyerMgr2& full);
    // Keys the whole image off the event thread and answers the manager's result; the manager is
    // marked rendering meanwhile. kKeyerStopped when the offscreens it drew into were taken
    // away, or the manager freed, before it was done.
    [[nodiscard]] int KeyFull(TKeyerMgr2& full);

    // The shown stages, in order: `reduced` with the reduced output (skipped when there is
    // none), then `whole`. The whole stage runs once more when Refresh came again meanwhile.
    // Answers the last keying's result.
    int Render(TKeyerMgr2& full, const std::function<void(GWorldPtr reduced)>& reduced,
               const std::function<void()>& whole);
    bool IsRendering() const { return fDepth > 0; }
    // Told after each stage was shown (false: the reduced image, true: the whole), for the
    // benchmark that times them.
    void SetStageObserver(std::function<void(bool whole)> observer) { fObserver = std::move(observer); }
    // How many reduced and whole images were shown, for tests.
    int CountReducedShown() const { return fReducedShown; }
    int CountWholeShown() const { return fWholeShown; }

private:
    std::unique_ptr<TKeyerMgr2> fReduced;
    tOwnedOffscreen fForeground;
    tOwnedOffscreen fBackground;
    tOwnedOffscreen fOutput;
    float fScale = 1.0f;
    int fDepth = 0;
    bool fAgain = false;
    int fReducedShown = 0;
    int fWholeShown = 0;
    std::function<void(bool whole)> fObserver;
    // The manager a worker keys now (KeyFull), stopped and joined by the destructor.
    TKeyerMgr2* fKeying = nullptr;
    std::weak_ptr<const void> fKeyingAlive;
    // Expires with the preview; a keying that returns to a freed preview asks it.
    std::shared_ptr<const int> fLifetime = std::make_shared<const int>(0);
};

} // namespace vorn
