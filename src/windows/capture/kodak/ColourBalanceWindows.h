#pragma once
// The Kodak colour balance window (view resource 2125) and its helpers: noise threshold (2126),
// noise threshold and radius (2128), sharpening (2127), fine balance (2129) and tone (2157).
// Every change goes into the picture the family handler keeps open and the preview is rendered
// again; the file changes only when the session keeps the result (KodakColourBalance.h).

#include "capture/kodak/KodakProCameraHandler.h"
#include "imaging/OwnedOffscreen.h"
#include "windows/framework/DrawnView.h"

#include <QImage>

inline constexpr short kClickBalanceViewID = 2125;
inline constexpr short kNoiseThresholdViewID = 2126;
inline constexpr short kSharpeningViewID = 2127;
inline constexpr short kNoiseRadiusViewID = 2128;
inline constexpr short kFineBalanceViewID = 2129;
inline constexpr short kToneViewID = 2157;
inline constexpr short kSetAsDefaultAlert = 1065;

// The slider events: moved while the operator still holds the thumb, and settled (released, or
// moved by a key or a click on the track).
inline constexpr EventNumber mSliderDragged = 101;
inline constexpr EventNumber mSliderSettled = 102;

// A slider (QSlider) that tells dragging from settling.
class TLiveSlider : public TControl {
public:
    TLiveSlider() : TControl(mSliderSettled) {}
    long GetValue() const;
    // Setting by code sends nothing.
    void SetValue(long value);
    void SetRange(long minimum, long maximum);

protected:
    void ConnectWidget() override;
};

// The preview of the picture ('pict'): a click samples the white balance there; the mouse over
// it shows the colour and the place under it.
class TClickBalanceView : public TDrawnView {
public:
    // Opens the picture in the handler and renders it; false when it cannot be shown.
    bool SetHandler(TBaseKodakProCameraHandler* handler, const FSSpec& file);
    TBaseKodakProCameraHandler* GetHandler() const { return fHandler; }
    bool GetKelvinEnabled() const { return fKelvinEnabled; }
    const QImage& GetPreview() const { return fShown; }

    // Shows the picture's values in the window's controls.
    void SetSettings();
    void SetColorBalanceSettings();
    void SetKelvinSliders(short illuminant);
    void DoBalanceChange(OSType radio);
    // Stores the picture's values as the station's defaults.
    void SetDefaults();
    // Writes the station's defaults into the picture.
    void LoadDefaults();
    // Renders the picture again with its settings as they are now.
    void ReloadImage();
    // The preview point in the picture as it is stored (before its turn).
    Point ConvertMousePoint(Point shown) const;
    // Shows the colour and the places under the mouse.
    void ShowUnderMouse(QPoint where);

    void Draw(QPainter& painter, const QRect& area) override;
    void DoMouseCommand(const tMouseDown& mouse) override;

protected:
    void ConnectWidget() override;

private:
    void fillControls();
    void showPreview(GWorldPtr rendered);

    TBaseKodakProCameraHandler* fHandler = nullptr;
    QImage fShown;
    float fRotation = 0;
    tMetaData fMetaData;
    bool fKelvinEnabled = false;
};

class TClickBalanceWindow : public TWindow {
public:
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    TClickBalanceView* BalanceView();

private:
    void runHelper(short viewID);
};

// The helpers take the handler (and the balance view) once made, before they are shown.
class TKodakHelperWindow : public TWindow {
public:
    void SetHandler(TBaseKodakProCameraHandler* handler, TClickBalanceView* balance);

protected:
    virtual void Fill() {}
    TBaseKodakProCameraHandler* fHandler = nullptr;
    TClickBalanceView* fBalance = nullptr;
};

class TNoiseThresholdWindow : public TKodakHelperWindow {
public:
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    // Writes the numbers into the picture (OK).
    void Store();

protected:
    void Fill() override;

private:
    bool HasRadius();
};

class TSharpeningWindow : public TKodakHelperWindow {
public:
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void Store();

protected:
    void Fill() override;

private:
    void showTriple(const SInt32* triple);
};

class TFineBalanceWindow : public TKodakHelperWindow {
public:
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    // Writes back the colour balance the window opened with.
    void Restore();

protected:
    void Fill() override;

private:
    SInt16 fOpened[3] = {};
};

class TToneSliderWindow : public TKodakHelperWindow {
public:
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void SetSliders();
    void Restore();

protected:
    void Fill() override;

private:
    float fOpened[3] = {};
};

// Runs the colour balance window for the picture in `file` through `handler`: the answer that
// closed it. Installed as the session's window by registerKodakViewClasses.
OSType runKodakClickBalanceWindow(TBaseKodakProCameraHandler& handler, const FSSpec& file);

void registerColourBalanceViewClasses();
