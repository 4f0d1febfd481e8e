#include "sittings/views/SittingViewClasses.h"

#include "platform/framework/windows/ViewClasses.h"
#include "shared/views/SharedWindows.h"
#include "sittings/views/BackupWindows.h"
#include "sittings/views/EmailEntryWindow.h"
#include "sittings/views/FileInfoWindow.h"
#include "sittings/views/FolderListWindow.h"
#include "sittings/views/ImageSelectionWindows.h"

void registerSittingViewClasses() {
    // The image selection poses the full-display questions.
    registerSharedWindowClasses();
    registerViewClass<TFolderListView>("TFolderListView");
    registerViewClass<TFolderListWindow>("TFolderListWindow");
    registerViewClass<TSelectOneFolderWindow>("TSelectOneFolderWindow");
    registerViewClass<TBackupWindow>("TBackupWindow");
    registerViewClass<TEnterEmailWindow>("TEnterEmailWindow");
    registerViewClass<TFileInfoWindow>("TFileInfoWindow");
    registerViewClass<TSelectImageView>("TSelectImageView");
    registerViewClass<TSelectImageWindow>("TSelectImageWindow");
}
