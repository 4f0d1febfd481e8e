/*
 * Ties the class names used in the editor's view resources to the C++ classes that stand for them,
 * directly for the key view and its windows and through the register functions of the colour
 * tuning, mask editor and folder windows.
 */
#include "windows/chromakey/ChromaKeyViewClasses.h"

#include "windows/chromakey/CKFolderWindow.h"
#include "windows/chromakey/ChromaKeyTools.h"
#include "windows/chromakey/ChromaKeyView.h"
#include "windows/chromakey/ChromaKeyWindow.h"
#include "windows/chromakey/ChromakeyFolderWindow.h"
#include "windows/chromakey/ColorTuningWindow.h"
#include "windows/chromakey/MaskEditor.h"
#include "windows/framework/ViewClasses.h"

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
