#pragma once
// The about box (view resource 1701) and the splash window of the start (1700): the version
// texts, the status line that follows the start-up, the two addresses and the button that opens
// the maker's update page in the desktop's browser.

#include "app/DesktopOpening.h"
#include "platform/framework/Views.h"
#include "platform/toolbox/Installed.h"

#include <functional>
#include <memory>
#include <string>

inline constexpr short kSplashWindowViewID = 1700;
inline constexpr short kAboutWindowViewID = 1701;
inline constexpr const char* kUpdatePageAddress = "https://vorn.example.com/support/updates.php";

class TAboutWindow : public TWindow {
public:
    void DoPostCreate() override;
    // 'but2' opens the update page; 'url1' and 'url2' open the address they show.
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
};

// The splash window, shown and painted with "Starting Up Application…"; null (after a beep) when
// it cannot be made.
std::unique_ptr<TWindow> MyStartupSplashWindowCreate();
// Shows the status in the view's 'stat' and lets the screen paint it once; a null view or an
// empty text changes nothing. Never waits: the start-up goes on at once.
void MyStartUpSplashWindowUpdateStatus(TView* view, const std::string& text);
// 'txt1' the software version ("Unknown Version" when it is not known), 'txt2' the second one.
void MyStartupSplashWindowUpdateCurrentVersions(TView* contentView);
// Closes and frees the splash window; null is allowed.
void MyStartupSplashWindowDestroy(std::unique_ptr<TWindow>& window);

// The software version, or "Unknown Version".
std::string aboutBoxVersionText();
// The second version text: "2.1.1 13".
std::string secondVersionText();

// Poses the about box until it is dismissed; a beep when it cannot be made.
void showAboutBox();

// The desktop's own handler of addresses, which the windowed program installs as gUrlOpener
// (app/DesktopOpening.h).
bool openWithDesktopServices(const std::string& address);
void GotoOrlendaxUpdatePage();
