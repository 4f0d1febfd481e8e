#pragma once
// A panel whose record is mostly words shown in check boxes (switches) and number fields: the
// panel keeps the record as it was when made (Revert shows it again, IsChanged compares with it)
// and writes its controls into the global record when stored. A panel names its controls once,
// in tables, and adds only what is its own; a number field refuses what is out of its range
// (its minimum and maximum in the view resource) before anything is stored.

#include "platform/framework/windows/Controls.h"
#include "platform/framework/windows/ValidatedFields.h"
#include "platform/framework/windows/ViewResources.h"
#include "platform/toolbox/MacTypes.h"
#include "preferences/views/PreferencesView.h"

#include <span>
#include <string>

template <class R> struct tSwitchWord {
    OSType control;
    SInt16 R::*word;
};

template <class R> struct tNumberWord {
    OSType control;
    SInt16 R::*word;
};

template <class R> class TSwitchPanel : public TPreferencesView {
public:
    void DoPostCreate() override {
        TPreferencesView::DoPostCreate();
        fOpening = Record();
        SetSettings(Record());
    }
    void SetFactorySettings() override {
        SetFactoryValues(Record());
        SetSettings(Record());
    }
    void Revert() override { SetSettings(fOpening); }
    bool IsChanged() override {
        for (const tSwitchWord<R>& entry : Switches())
            if (const TCheckBox* box = Box(entry.control); box && box->IsOn() != (fOpening.*entry.word != 0))
                return true;
        for (const tNumberWord<R>& entry : Numbers())
            if (const TCheckNumberText* field = Field(entry.control);
                field && field->GetText() != std::to_string(fOpening.*entry.word))
                return true;
        return false;
    }
    void ViewsEnable(bool enable) override {
        TPreferencesView::ViewsEnable(enable);
        for (const tSwitchWord<R>& entry : Switches())
            if (TCheckBox* box = Box(entry.control))
                box->SetEnabled(enable);
        for (const tNumberWord<R>& entry : Numbers())
            if (TCheckNumberText* field = Field(entry.control))
                field->SetEnabled(enable);
    }
    void StoreSettings() override {
        for (const tSwitchWord<R>& entry : Switches())
            if (const TCheckBox* box = Box(entry.control))
                Record().*entry.word = box->IsOn() ? 1 : 0;
        for (const tNumberWord<R>& entry : Numbers())
            if (const TCheckNumberText* field = Field(entry.control))
                Record().*entry.word = SInt16(field->GetValue());
    }

    // Shows the record's switches.
    virtual void SetSettings(const R& record) {
        for (const tSwitchWord<R>& entry : Switches())
            if (TCheckBox* box = Box(entry.control))
                box->SetOn(record.*entry.word != 0);
        for (const tNumberWord<R>& entry : Numbers())
            if (TCheckNumberText* field = Field(entry.control))
                field->SetText(std::to_string(record.*entry.word));
    }

protected:
    virtual R& Record() = 0;
    virtual void SetFactoryValues(R& record) = 0;
    virtual std::span<const tSwitchWord<R>> Switches() const = 0;
    virtual std::span<const tNumberWord<R>> Numbers() const { return {}; }

    TCheckBox* Box(OSType control) { return findSubViewAs<TCheckBox>(*this, control); }
    TCheckNumberText* Field(OSType control) { return findSubViewAs<TCheckNumberText>(*this, control); }

    R fOpening{};
};
