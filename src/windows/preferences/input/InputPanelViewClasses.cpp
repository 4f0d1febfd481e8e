/*
 * Ties class names, given as text, to the C++ classes of the input, start-sitting and
 * sitting-folder panels and of the windows around them, after registering the preferences window's
 * own classes. A further panel or window class of this group needs its own line here.
 */
#include "windows/preferences/input/InputPanelViewClasses.h"

#include "windows/framework/ViewClasses.h"
#include "windows/preferences/PreferencesView.h"
#include "windows/preferences/input/BaseNameWindows.h"
#include "windows/preferences/input/CopySettingsWindows.h"
#include "windows/preferences/input/CustomFileNameWindow.h"
#include "windows/preferences/input/HotFolderOptionsWindow.h"
#include "windows/preferences/input/InputPanel.h"
#include "windows/preferences/input/SittingFoldersPanel.h"
#include "windows/preferences/input/StartSittingPanel.h"

void registerInputPanelViewClasses() {
    registerPreferenceViewClasses();
    // Each text is spelled exactly like its class. The compiler checks the template argument but
    // not the text, so a misspelling would show only when the name is looked up.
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
