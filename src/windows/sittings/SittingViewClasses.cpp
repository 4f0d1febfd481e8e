/*
 * Enters the sitting windows' view classes under their names, one call per class, once the shared
 * windows' classes are in.
 */
#include "windows/sittings/SittingViewClasses.h"

#include "windows/framework/ViewClasses.h"
#include "windows/shared/SharedWindows.h"
#include "windows/sittings/BackupWindows.h"
#include "windows/sittings/EmailEntryWindow.h"
#include "windows/sittings/FileInfoWindow.h"
#include "windows/sittings/FolderListWindow.h"
#include "windows/sittings/ImageSelectionWindows.h"

void registerSittingViewClasses() {
    // The image selection poses the full-display questions.
    registerSharedWindowClasses();
    // The compiler does not check the string against the type, so a renamed or added class needs
    // both kept in step by hand.
    registerViewClass<TFolderListView>("TFolderListView");
    registerViewClass<TFolderListWindow>("TFolderListWindow");
    registerViewClass<TSelectOneFolderWindow>("TSelectOneFolderWindow");
    registerViewClass<TBackupWindow>("TBackupWindow");
    registerViewClass<TEnterEmailWindow>("TEnterEmailWindow");
    registerViewClass<TFileInfoWindow>("TFileInfoWindow");
    registerViewClass<TSelectImageView>("TSelectImageView");
    registerViewClass<TSelectImageWindow>("TSelectImageWindow");
}
