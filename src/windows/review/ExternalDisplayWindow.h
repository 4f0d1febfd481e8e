#pragma once
// The window of one extra display ('vdeo', view resource 1212): frameless over the whole
// display, black, showing its pane's copy of the image fitted and centred with the caption
// stamps 1 to 4 of the extra displays' settings. The screen side of the display server
// (TExternalDisplayWindows) makes one per extra display and the prompt that picks a display.

#include "windows/framework/AlignWindow.h"
#include "windows/framework/DrawnView.h"
#include "platform/toolbox/FourCharCode.h"
#include "review/ExternalDisplayServer.h"

#include <QImage>

#include <memory>
#include <vector>

inline constexpr short kExternalDisplayViewID = 1212;
inline constexpr short kDisplayPromptViewID = 1280;
inline constexpr OSType kExternalDisplayWindowID = fourCC("vdeo");

// The picture of the window ('vdim'): draws the pane of its window.
class TExternalVideoView : public TDrawnView {
public:
    void SetPane(const TExternalDisplayPane* pane) { fPane = pane; }
    void Draw(QPainter& painter, const QRect& area) override;

private:
    const TExternalDisplayPane* fPane = nullptr;
    // The copy as Qt draws it, made again only when the pane's copy changed.
    unsigned fShownGeneration = ~0u;
    QImage fShown;
};

class TExternalVideoWindow : public TAlignWindow {
public:
    void DoPostCreate() override;
    // Covers the display and takes the pane it shows from now on.
    void Show(std::unique_ptr<TExternalDisplayPane> pane);
    TExternalDisplayPane* Pane() const { return fPane.get(); }

private:
    std::unique_ptr<TExternalDisplayPane> fPane;
};

// The windows of the extra displays on screen.
class TExternalDisplayWindows final : public MExternalDisplayScreen {
public:
    ~TExternalDisplayWindows() override;
    TExternalDisplayPane* OpenDisplayWindow(short number, const tDisplayDevice& display) override;
    void CloseDisplayWindows() override;
    // The prompt 1280: the new image, each display's image and a button per display.
    std::optional<short> AskForDisplay(const TExternalWindowInfo& image,
                                       std::span<TExternalDisplayPane* const> panes) override;
    TExternalVideoWindow* Window(short number) const;

private:
    std::vector<std::unique_ptr<TExternalVideoWindow>> fWindows;
};

void registerExternalDisplayViewClasses();
