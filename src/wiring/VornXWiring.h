#pragma once
// Everything vorn-x installs, in one place, for the program's run: headless, or on a display
// with its windows (the station's windows, the alerts, the progress window and the displays); the real font
// metrics, the photo station's wiring, the headless alert presenter, and the message path as
// the sink of the diagnostics.

#include "app/StationWiring.h"
#include "windows/app/BarcodeApplicationOnScreen.h"
#include "windows/app/ExternalDisplaysOnScreen.h"
#include "windows/app/ProgressWindow.h"
#include "windows/app/ScriptCommandHostOnScreen.h"
#include "windows/app/SittingQuestionsOnScreen.h"
#include "windows/capture/CaptureConfirmationOnScreen.h"
#include "windows/capture/CardSearchWindows.h"
#include "windows/framework/AlertWindows.h"
#include "windows/framework/FileDialogWindows.h"
#include "windows/framework/ScreenDisplays.h"
#include "platform/toolbox/Installed.h"
#include "windows/preferences/PasswordDialog.h"
#include "windows/preferences/output/SaveOptionsWindow.h"
#include "windows/printing/BurnedDiscWindow.h"
#include "windows/review/ReviewPrintRequestWindows.h"
#include "windows/sittings/ImageQuestionsOnScreen.h"
#include "utilities/operator/HeadlessAlerts.h"

#include <QCoreApplication>

#include <memory>

class TStationWindowsOnScreen;

class CVornXWiring {
public:
    // Makes the program's Qt application (a widget application when windowed), then installs.
    CVornXWiring(int& argc, char** argv, bool windowed);
    // Installs into a process whose Qt application exists already (a test's widget application).
    explicit CVornXWiring(bool windowed);
    ~CVornXWiring();
    CVornXWiring(const CVornXWiring&) = delete;
    CVornXWiring& operator=(const CVornXWiring&) = delete;

private:
    void install(bool windowed);

    std::unique_ptr<QCoreApplication> fCoreApplication;
    CStationWiring fStation;
    std::unique_ptr<TStationWindowsOnScreen> fWindows;
    std::unique_ptr<TExternalDisplaysOnScreen> fExternalDisplays;
    TAlertWindows fAlertWindows{&THeadlessAlerts::shared()};
    TProgressWindows fProgressWindows;
    TScreenDisplays fScreenDisplays;
    TFileDialogWindows fFileDialogWindows;
    TPasswordDialogWindows fPasswordDialog;
    TSaveOptionsWindows fSaveOptionsWindows;
    TCardSearchWindows fCardSearchWindows;
    TCaptureConfirmationOnScreen fCaptureConfirmation;
    TReviewPrintRequestWindows fPrintRequestWindows;
    TBurnedDiscWindowOnScreen fBurnedDiscWindow;
    TScriptCommandHostOnScreen fScriptCommandHost;
    TBarcodeApplicationOnScreen fBarcodeApplication;
    TImageObjectQuestionsOnScreen fImageObjectQuestions;
    TImageHandlerQuestionsOnScreen fImageHandlerQuestions;
    TSittingQuestionsOnScreen fSittingQuestions;
    vorn::CInstallations fInstallations;
};
