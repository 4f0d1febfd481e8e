#pragma once
// A panel over one record that keeps a print-to-file output: its folder choice ('chng', 'fldr',
// 'volu') and the print-to-file controls (PrintToFileControls.h), named once by where the
// record keeps them. The folder goes into the record when chosen; the controls when the panel
// is stored. The photo station's print-to-file panel and the spooler's print-to-CD panel are
// such panels.

#include "windows/framework/Controls.h"
#include "windows/preferences/PreferencesView.h"
#include "windows/preferences/printers/FolderChoiceViews.h"
#include "windows/preferences/printers/PrintToFileControls.h"

template <class R, class BaseName> class TPrintToFileRecordPanel : public TPreferencesView {
public:
    void DoPostCreate() override {
        TPreferencesView::DoPostCreate();
        fOpening = Record();
        SetSettings(fOpening);
        ShowFolders();
    }
    void SetSettings(const R& record) { showPrintToFileControls(*this, printToFileValuesOf(record, Fields())); }
    void ShowFolders() override { showFolderChoiceLabels(*this, Record().*Fields().folder); }

    void DoEvent(EventNumber eventNumber, TEventHandler* source) override {
        // What a control changes comes first, so the window's check for changes sees it.
        const auto* view = dynamic_cast<TView*>(source);
        if (view && eventNumber == mButtonHit && view->GetIdentifier() == kPrintToFileFolderButton) {
            if (chooseFolderChoice(FolderPrompt(), Record().*Fields().folder))
                ShowFolders();
        } else {
            followPrintToFileControl(*this, source);
        }
        TPreferencesView::DoEvent(eventNumber, source);
    }
    void SetFactorySettings() override {
        SetFactoryValues(Record());
        SetSettings(Record());
    }
    void Revert() override { SetSettings(fOpening); }
    bool IsChanged() override {
        const tPrintToFileControlValues opening = printToFileValuesOf(fOpening, Fields());
        return takePrintToFileControls(*this, opening) != opening;
    }
    void ViewsEnable(bool enable) override {
        TPreferencesView::ViewsEnable(enable);
        enablePrintToFileControls(*this, enable);
    }
    std::optional<tPanelRefusal> Validate() override {
        if (std::optional<tPanelRefusal> refusal = TPreferencesView::Validate())
            return refusal;
        return refusePrintToFileNames(*this, BaseName::kCapacity, Str31::kCapacity);
    }
    void StoreSettings() override {
        R& record = Record();
        takePrintToFileValues(takePrintToFileControls(*this, printToFileValuesOf(record, Fields())), record, Fields());
        Repair(record);
    }

protected:
    virtual R& Record() = 0;
    virtual void SetFactoryValues(R& record) = 0;
    virtual const tPrintToFileFields<R, BaseName>& Fields() const = 0;
    // The prompt of the folder dialog (file dialog prompts by index); none by default.
    virtual short FolderPrompt() const { return 0; }
    // The record's own repair after the controls went into it.
    virtual void Repair(R&) {}

    R fOpening{};
};
