/*
 * Gives the framework the view classes of the output group, each under a text name that matches
 * its C++ name. One function does it in a single pass: the shared preference classes first, then
 * the slider control, the panels and their windows. A panel class added to the group needs its
 * header included above and a line of its own in this function.
 */
#include "windows/preferences/output/OutputPanelViewClasses.h"

#include "windows/framework/ViewClasses.h"
#include "windows/preferences/PreferencesView.h"
#include "windows/preferences/output/BarcodePanel.h"
#include "windows/preferences/output/ChromaKeyModePanel.h"
#include "windows/preferences/output/ColorSyncPanel.h"
#include "windows/preferences/output/CropMarkWindow.h"
#include "windows/preferences/output/CustomerOrderPanel.h"
#include "windows/preferences/output/ExternalDisplayPanel.h"
#include "windows/preferences/output/GraphicsFolderPanel.h"
#include "windows/preferences/output/LogFilePanel.h"
#include "windows/preferences/output/OutputFilesPanel.h"
#include "windows/preferences/output/PreviewImagesPanel.h"
#include "windows/preferences/output/ProfileChooserWindow.h"
#include "windows/preferences/output/PreviewWindowPanel.h"
#include "windows/preferences/output/ResizePanels.h"
#include "windows/preferences/output/SlideShowPanel.h"
#include "windows/preferences/output/Slider.h"
#include "windows/preferences/output/TonePanels.h"

void registerOutputPanelViewClasses() {
    // The panels build on the shared preference views, so those classes are registered ahead of
    // them.
    registerPreferenceViewClasses();
    // A control class rather than a panel: the output-file panel looks up 'scqu' as a TSlider, so
    // the slider has to be created as that class.
    registerViewClass<TSlider>("TSlider");
    registerViewClass<TPreviewWindowPrefs>("TPreviewWindowPrefs");
    // Derives from TWindow rather than from a panel class, and is registered the same way.
    registerViewClass<TCroppingMarkWindow>("TCroppingMarkWindow");
    registerViewClass<TOutputPreferences>("TOutputPreferences");
    registerViewClass<TResizePreferences>("TResizePreferences");
    registerViewClass<TSelectImagePrefs>("TSelectImagePrefs");
    registerViewClass<TNewOneUpPrefs>("TNewOneUpPrefs");
    registerViewClass<TColorSyncPreferences>("TColorSyncPreferences");
    registerViewClass<TProfileChooserWindow>("TProfileChooserWindow");
    registerViewClass<TCustomerOrderPrefs>("TCustomerOrderPrefs");
    registerViewClass<TPreviewImagePrefs>("TPreviewImagePrefs");
    registerViewClass<TSelectOverlayfolderPrefs>("TSelectOverlayfolderPrefs");
    registerViewClass<TSepiatonePrefs>("TSepiatonePrefs");
    registerViewClass<TOldTimePhotoPrefs>("TOldTimePhotoPrefs");
    registerViewClass<TSlideShowPrefs>("TSlideShowPrefs");
    registerViewClass<TLogFilePrefs>("TLogFilePrefs");
    registerViewClass<TBarcodeAppPreferences>("TBarcodeAppPreferences");
    registerViewClass<TExternalVideoPrefs>("TExternalVideoPrefs");
}
