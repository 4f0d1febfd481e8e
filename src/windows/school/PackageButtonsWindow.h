#pragma once
// The package buttons (view resources 1243 and 1261, 'pabu'; the review window's command 1213):
// a floating window with one button per package, 'pck1' onwards ('pck0' + n), each printing its
// package for the image the review window shows, after the confirmation 1244 when the preview
// settings ask for it ('warn'). Buttons beyond the packages read "Unavailable" and are dimmed.
// 'rtrn' returns to the main window (command 1000).

#include "windows/framework/AlignWindow.h"

#include <functional>

inline constexpr short kPackageButtonsViewID = 1243;    // beside the preview's own thumbnails
inline constexpr short kPackageButtonRowsViewID = 1261; // under the thumbnail strip
inline constexpr short kConfirmPackageViewID = 1244;
inline constexpr OSType kPackageButtonsWindowID = 0x70616275; // 'pabu'

class TPackageButtonsWindow : public TAlignWindow {
public:
    using PrintPackage = std::function<void(short package)>;

    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

    // What a button does with its package (the review window's print).
    void SetPrintPackage(PrintPackage print) { fPrint = std::move(print); }
    // The buttons named after the packages now stored.
    void NameButtons();
    // Prints package n as its button does: asked first when the settings say.
    void PressPackage(short package);

    // What runs before a confirmed print: the review window saves the shown image's settings,
    // so the print takes what the operator sees.
    void SetSaveImageSettings(std::function<void()> save) { fSaveSettings = std::move(save); }

private:
    PrintPackage fPrint;
    std::function<void()> fSaveSettings;
};

// Whether the operator confirms printing the package (dialog 1244).
bool confirmPackagePrint(short package);

// The window's 'rtrn' button, when it has one, takes its title from string list 4010.
void titleReturnButton(TWindow& window);
