#pragma once
// A panel whose record is mostly words shown in check boxes (switches), number fields, popups
// and radio clusters: the
// panel keeps the record as it was when made (Revert shows it again, IsChanged compares with it)
// and writes its controls into the global record when stored. A panel names its controls once,
// in tables, and adds only what is its own; a number field refuses what is out of its range
// (its minimum and maximum in the view resource) before anything is stored.

#include "windows/framework/Controls.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewResources.h"
#include "platform/toolbox/MacTypes.h"
#include "windows/preferences/PreferenceControls.h"
#include "windows/preferences/PreferencesView.h"

#include <array>
#include <span>
#include <string>
#include <vector>

template <class R> struct tSwitchWord {
    OSType control;
    SInt16 R::*word;
    bool inverted = false; // the box is on while the word is 0
};

// A popup whose item stands for a word: the item is the word unless the entry maps them.
template <class R> struct tPopupWord {
    OSType control;
    SInt16 R::*word;
    short (*itemOf)(SInt16 word) = nullptr;             // the item a word shows
    SInt16 (*wordOf)(short item, SInt16 old) = nullptr; // the word an item stores (old: the word now)
};

// A radio cluster whose choices stand for consecutive words from `firstValue`; a word with no
// choice leaves the cluster as it is, and a cluster with nothing chosen leaves the word.
template <class R> struct tChoiceWord {
    OSType cluster;
    SInt16 R::*word;
    std::array<OSType, 6> choices; // unused places 0
    SInt16 firstValue = 1;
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
        fOpeningChoices.clear();
        for (const tChoiceWord<R>& entry : Choices()) {
            const TCluster* cluster = Cluster(entry.cluster);
            fOpeningChoices.push_back(cluster ? cluster->GetChosen() : 0);
        }
    }
    void SetFactorySettings() override {
        SetFactoryValues(Record());
        SetSettings(Record());
    }
    void Revert() override { SetSettings(fOpening); }
    bool IsChanged() override {
        for (const tSwitchWord<R>& entry : Switches())
            if (const TCheckBox* box = Box(entry.control); box && box->IsOn() != ShownOn(entry, fOpening))
                return true;
        for (const tNumberWord<R>& entry : Numbers())
            if (const TCheckNumberText* field = Field(entry.control);
                field && field->GetText() != std::to_string(fOpening.*entry.word))
                return true;
        for (const tPopupWord<R>& entry : Popups())
            if (const TPopup* popup = Popup(entry.control);
                popup && popup->GetChosenItem() != popupChoiceFor(*popup, ItemOf(entry, fOpening)))
                return true;
        const auto choices = Choices();
        for (size_t i = 0; i < choices.size(); ++i)
            if (const TCluster* cluster = Cluster(choices[i].cluster);
                cluster && i < fOpeningChoices.size() && cluster->GetChosen() != fOpeningChoices[i])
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
        for (const tPopupWord<R>& entry : Popups())
            if (TPopup* popup = Popup(entry.control))
                popup->SetEnabled(enable);
        for (const tChoiceWord<R>& entry : Choices())
            for (OSType choice : entry.choices)
                if (auto* radio = choice ? findSubViewAs<TRadio>(*this, choice) : nullptr)
                    radio->SetEnabled(enable);
    }
    void StoreSettings() override {
        for (const tSwitchWord<R>& entry : Switches())
            if (const TCheckBox* box = Box(entry.control))
                Record().*entry.word = box->IsOn() != entry.inverted ? 1 : 0;
        for (const tNumberWord<R>& entry : Numbers())
            if (const TCheckNumberText* field = Field(entry.control))
                Record().*entry.word = SInt16(field->GetValue());
        for (const tPopupWord<R>& entry : Popups())
            if (const TPopup* popup = Popup(entry.control)) {
                const short item = popup->GetChosenItem();
                SInt16& word = Record().*entry.word;
                word = entry.wordOf ? entry.wordOf(item, word) : SInt16(item);
            }
        for (const tChoiceWord<R>& entry : Choices())
            if (const TCluster* cluster = Cluster(entry.cluster))
                for (size_t i = 0; i < entry.choices.size(); ++i)
                    if (entry.choices[i] && entry.choices[i] == cluster->GetChosen())
                        Record().*entry.word = SInt16(entry.firstValue + SInt16(i));
    }

    // Shows the record's switches.
    virtual void SetSettings(const R& record) {
        for (const tSwitchWord<R>& entry : Switches())
            if (TCheckBox* box = Box(entry.control))
                box->SetOn(ShownOn(entry, record));
        for (const tNumberWord<R>& entry : Numbers())
            if (TCheckNumberText* field = Field(entry.control))
                field->SetText(std::to_string(record.*entry.word));
        for (const tPopupWord<R>& entry : Popups())
            if (TPopup* popup = Popup(entry.control))
                showPopupChoice(*popup, ItemOf(entry, record));
        for (const tChoiceWord<R>& entry : Choices())
            if (TCluster* cluster = Cluster(entry.cluster)) {
                const int place = record.*entry.word - entry.firstValue;
                if (place >= 0 && place < int(entry.choices.size()) && entry.choices[size_t(place)])
                    cluster->SetChosen(entry.choices[size_t(place)]);
            }
    }

protected:
    virtual R& Record() = 0;
    virtual void SetFactoryValues(R& record) = 0;
    virtual std::span<const tSwitchWord<R>> Switches() const = 0;
    virtual std::span<const tNumberWord<R>> Numbers() const { return {}; }
    virtual std::span<const tPopupWord<R>> Popups() const { return {}; }
    virtual std::span<const tChoiceWord<R>> Choices() const { return {}; }

    TCheckBox* Box(OSType control) { return findSubViewAs<TCheckBox>(*this, control); }
    TCheckNumberText* Field(OSType control) { return findSubViewAs<TCheckNumberText>(*this, control); }
    TPopup* Popup(OSType control) { return findSubViewAs<TPopup>(*this, control); }
    TCluster* Cluster(OSType control) { return findSubViewAs<TCluster>(*this, control); }

    static bool ShownOn(const tSwitchWord<R>& entry, const R& record) {
        return (record.*entry.word != 0) != entry.inverted;
    }
    static short ItemOf(const tPopupWord<R>& entry, const R& record) {
        return entry.itemOf ? entry.itemOf(record.*entry.word) : short(record.*entry.word);
    }

    R fOpening{};
    std::vector<OSType> fOpeningChoices; // what each cluster showed when the panel was made
};
