#include "preferences/views/input/InputPanelViewClasses.h"

#include "platform/framework/windows/ViewClasses.h"
#include "preferences/views/PreferencesView.h"
#include "preferences/views/input/BaseNameWindows.h"
#include "preferences/views/input/CopySettingsWindows.h"
#include "preferences/views/input/CustomFileNameWindow.h"
#include "preferences/views/input/HotFolderOptionsWindow.h"
#include "preferences/views/input/InputPanel.h"
#include "preferences/views/input/SittingFoldersPanel.h"
#include "preferences/views/input/StartSittingPanel.h"

void registerInputPanelViewClasses() {
    registerPreferenceViewClasses();
    registerViewClass<TInputPreferences>("TInputPreferences");
    registerViewClass<THotFolderOptionsWindow>("THotFolderOptionsWindow");
    registerViewClass<TStartSittingPrefs>("TStartSittingPrefs");
    registerViewClass<TSittingPreferences>("TSittingPreferences");
    registerViewClass<TCustomCopyPrefWindow>("TCustomCopyPrefWindow");
    registerViewClass<TSelectFolderWindow>("TSelectFolderWindow");
    registerViewClass<TCustomizeBackupWindow>("TCustomizeBackupWindow");
    registerViewClass<TCustomFolderNameWindow>("TCustomFolderNameWindow");
    registerViewClass<TCustomFileNameWindow>("TCustomFileNameWindow");
    registerViewClass<TConfirmSaveView>("TConfirmSaveView");
    registerViewClass<TBaseNameWindow>("TBaseNameWindow");
    registerViewClass<TCreateSittingFolderWindow>("TCreateSittingFolderWindow");
}
