#include "chromakey/views/ChromaKeyViewClasses.h"

#include "chromakey/views/CKFolderWindow.h"
#include "chromakey/views/ChromaKeyTools.h"
#include "chromakey/views/ChromaKeyView.h"
#include "chromakey/views/ChromaKeyWindow.h"
#include "chromakey/views/ChromakeyFolderWindow.h"
#include "chromakey/views/ColorTuningWindow.h"
#include "chromakey/views/MaskEditor.h"
#include "platform/framework/windows/ViewClasses.h"

void registerChromaKeyViewClasses() {
    registerViewClass<TChromaKeyWindow>("TChromaKeyWindow");
    registerViewClass<TChromaKeyView>("TChromaKeyView");
    registerViewClass<TChromaKeyTools>("TChromaKeyTools");
    registerViewClass<TKeyPicture>("TKeyPicture");
    registerColorTuningClasses();
    registerMaskEditorClasses();
    registerCKFolderWindowClasses();
    registerChromakeyFolderWindowClasses();
}
