#include "preferences/views/output/OutputPanelViewClasses.h"

#include "platform/framework/windows/ViewClasses.h"
#include "preferences/views/PreferencesView.h"
#include "preferences/views/output/BarcodePanel.h"
#include "preferences/views/output/ChromaKeyModePanel.h"
#include "preferences/views/output/ColorSyncPanel.h"
#include "preferences/views/output/CropMarkWindow.h"
#include "preferences/views/output/CustomerOrderPanel.h"
#include "preferences/views/output/ExternalDisplayPanel.h"
#include "preferences/views/output/GraphicsFolderPanel.h"
#include "preferences/views/output/LogFilePanel.h"
#include "preferences/views/output/OutputFilesPanel.h"
#include "preferences/views/output/PreviewImagesPanel.h"
#include "preferences/views/output/PreviewWindowPanel.h"
#include "preferences/views/output/ResizePanels.h"
#include "preferences/views/output/SlideShowPanel.h"
#include "preferences/views/output/Slider.h"
#include "preferences/views/output/TonePanels.h"

void registerOutputPanelViewClasses() {
    registerPreferenceViewClasses();
    registerViewClass<TSlider>("TSlider");
    registerViewClass<TPreviewWindowPrefs>("TPreviewWindowPrefs");
    registerViewClass<TCroppingMarkWindow>("TCroppingMarkWindow");
    registerViewClass<TOutputPreferences>("TOutputPreferences");
    registerViewClass<TResizePreferences>("TResizePreferences");
    registerViewClass<TSelectImagePrefs>("TSelectImagePrefs");
    registerViewClass<TNewOneUpPrefs>("TNewOneUpPrefs");
    registerViewClass<TColorSyncPreferences>("TColorSyncPreferences");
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
