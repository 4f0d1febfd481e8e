/*
 * Moves a stamp's settings between the object and the window's controls, and keeps the samples and
 * the visible controls in step with the pop-ups. Filling runs from object to controls, and a hit
 * in the kind or date pop-up changes only the window. Apply and Revert each build two snapshots of
 * the stamp's fields, one to set and one to put back on undo, and hand both to ChangeObject.
 * Filling, Apply and Revert do nothing unless the attached object is a stamp. Style, rotation and
 * the events not handled here come from the text window.
 */
#include "windows/layout/StampSettingsWindow.h"

#include "layout/objects/StampObject.h"
#include "windows/framework/Controls.h"
#include "windows/framework/FieldValidation.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "utilities/text/DateTimeTexts.h"

#include <QFormLayout>
#include <QLabel>
#include <QWidget>

namespace {

// These values are both what the stamp stores and the item numbers of the 'pstm' pop-up, so the
// pop-up's items cannot be reordered without changing the kind of existing stamps.
constexpr short kDateKind = 1;
constexpr short kTimeKind = 2;
constexpr short kFileNameKind = 3;
constexpr short kFolderNameKind = 4;
constexpr short kBareFileNameKind = 9;

// The stamp fields the window writes on Apply.
struct tStampSettings {
    SInt16 kind;
    tTextInfo style;
    SInt16 rotation;
    bool hideExtension;
    bool hideNumber;
    // Zero or nonzero in the stamp; Apply writes just 0 or 1.
    SInt16 swapNames;
    // Counted from 0, while the items of 'dtfm' count from 1: style 2 shows as item 3, and Apply
    // turns item 3 back into 2.
    SInt16 dateStyle;
    SInt16 folderPart;
    SInt16 filePart;
};

// The values go in by position, so their order must follow the members of tStampSettings; two
// neighbours of the same type swapped here would still compile.
tStampSettings settingsOf(const TStampObject& stamp) {
    return {stamp.fKind,      stamp.fStyle,     stamp.fRotation,   stamp.fHideExtension, stamp.fHideNumber,
            stamp.fSwapNames, stamp.fDateStyle, stamp.fFolderPart, stamp.fFilePart};
}

// Serves both doing and undoing, so a field added to tStampSettings has to be copied here and in
// settingsOf, or undo would not bring it back.
void setFields(TStampObject& stamp, const tStampSettings& s) {
    stamp.fKind = s.kind;
    stamp.fStyle = s.style;
    stamp.fRotation = s.rotation;
    stamp.fHideExtension = s.hideExtension;
    stamp.fHideNumber = s.hideNumber;
    stamp.fSwapNames = s.swapNames;
    stamp.fDateStyle = s.dateStyle;
    stamp.fFolderPart = s.folderPart;
    stamp.fFilePart = s.filePart;
    // The text is drawn again in the new settings.
    stamp.fTextOffscreen.reset();
}

} // namespace

// Null when nothing is attached or the object is of another type; callers test it before they
// touch the window.
TStampObject* TStampSettingsWindow::Stamp() const { return dynamic_cast<TStampObject*>(GetObject()); }

void TStampSettingsWindow::FillControls() {
    const TStampObject* stamp = Stamp();
    if (!stamp)
        return;
    TTextSettingsWindow::FillControls();
    // The values for Revert are taken once per stamp. Filling again for the same stamp, when its
    // fields may have changed since, must not replace them.
    if (fSavedFor != stamp) {
        fSavedFor = stamp;
        fSavedKind = stamp->fKind;
        fSavedStyle = stamp->fStyle;
        fSavedHideExtension = stamp->fHideExtension;
        fSavedHideNumber = stamp->fHideNumber;
    }
    ShowItem(fourCC("pstm"), stamp->fKind);
    ShowOn(fourCC("hiex"), stamp->fHideExtension);
    ShowOn(fourCC("hiin"), stamp->fHideNumber);
    ShowOn(fourCC("swap"), stamp->fSwapNames != 0);
    ShowItem(fourCC("dtfm"), short(stamp->fDateStyle + 1));
    ShowSampleDate(short(stamp->fDateStyle + 1));
    ShowItem(fourCC("fosc"), stamp->fFolderPart);
    ShowItem(fourCC("fnch"), stamp->fFilePart);
    ShowKindControls(stamp->fKind);
    // Reads the kind and date pop-ups rather than the stamp, so it has to come after both have
    // been set above.
    ShowStyleSample();
}

// Works from the kind passed in, not the stamp's own, so it can follow a choice not yet applied. A
// kind without controls of its own, such as the time (2), hides all four.
void TStampSettingsWindow::ShowKindControls(short kind) {
    const auto show = [this](OSType id, bool shown) {
        TView* view = FindSubView(id);
        QWidget* widget = view ? widgetOf(*view) : nullptr;
        if (!widget)
            return;
        // A pop-up in a form goes with its label and leaves no gap.
        if (QWidget* parent = widget->parentWidget())
            for (QFormLayout* form : parent->findChildren<QFormLayout*>())
                if (form->indexOf(widget) >= 0) {
                    form->setRowVisible(widget, shown);
                    return;
                }
        // Reached for a widget that is in no form, such as a group standing by itself; hiding it
        // is enough there.
        widget->setVisible(shown);
    };
    show(fourCC("view"), kind == kDateKind);
    show(fourCC("vw02"), kind == kFileNameKind);
    show(fourCC("fosc"), kind == kFolderNameKind);
    show(fourCC("fnch"), kind == kBareFileNameKind);
    // The window takes the height of what it shows.
    if (QWidget* top = widgetOf(*this))
        top->adjustSize();
}

void TStampSettingsWindow::ShowSampleDate(short item) {
    if (auto* sample = findSubViewAs<TStaticText>(*this, fourCC("dtst")))
        sample->SetText(getCurrentDateString(short(item - 1)).toUtf8());
}

void TStampSettingsWindow::ShowStyleSample() {
    const auto chosen = [this](OSType id, short otherwise) {
        // `otherwise` stands in when the window has no such pop-up: the date kind, and item 1,
        // which is date style 0.
        const auto* popup = findSubViewAs<TPopup>(*this, id);
        return popup ? popup->GetChosenItem() : otherwise;
    };
    const short kind = chosen(fourCC("pstm"), kDateKind);
    const Str255 text = kind == kDateKind   ? getCurrentDateString(short(chosen(fourCC("dtfm"), 1) - 1))
                        : kind == kTimeKind ? getCurrentTimeString2()
                                            : TStampObject::PreviewSample(kind);
    if (TView* sample = FindSubView(fourCC("smpl")))
        if (auto* label = widgetOf<QLabel>(*sample))
            label->setText(QString::fromStdString(text.toUtf8()));
}

// The two pop-ups handled here return without reaching the text window. The casts to TPopup rest
// on the identifiers, so 'pstm' and 'dtfm' must stay pop-ups in the view resource.
void TStampSettingsWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<TView*>(source);
    if (view && eventNumber == mPopupHit && view->GetIdentifier() == fourCC("pstm")) {
        ShowKindControls(static_cast<const TPopup*>(view)->GetChosenItem());
        ShowStyleSample();
        return;
    }
    if (view && eventNumber == mPopupHit && view->GetIdentifier() == fourCC("dtfm")) {
        ShowSampleDate(static_cast<const TPopup*>(view)->GetChosenItem());
        ShowStyleSample();
        return;
    }
    TTextSettingsWindow::DoEvent(eventNumber, source);
}

void TStampSettingsWindow::Apply() {
    // Fields that fail validation stop Apply before anything is read, so the stamp is changed with
    // all its settings or not at all.
    const TStampObject* stamp = Stamp();
    if (!stamp || !validateWindowFields(*this))
        return;
    // A control the window lacks answers with the stamp's present value, so its field is written
    // back unchanged.
    const auto item = [this](OSType id, short otherwise) {
        const auto* control = findSubViewAs<TPopup>(*this, id);
        return control ? control->GetChosenItem() : otherwise;
    };
    const auto on = [this](OSType id, bool otherwise) {
        const auto* control = findSubViewAs<TCheckBox>(*this, id);
        return control ? control->IsOn() : otherwise;
    };
    const tStampSettings before = settingsOf(*stamp);
    tStampSettings after = before;
    after.kind = item(fourCC("pstm"), before.kind);
    after.style = WorkingStyle();
    after.rotation = ChosenRotation(before.rotation);
    after.hideExtension = on(fourCC("hiex"), before.hideExtension);
    after.hideNumber = on(fourCC("hiin"), before.hideNumber);
    after.swapNames = on(fourCC("swap"), before.swapNames != 0) ? 1 : 0;
    after.dateStyle = SInt16(item(fourCC("dtfm"), short(before.dateStyle + 1)) - 1);
    after.folderPart = item(fourCC("fosc"), before.folderPart);
    after.filePart = item(fourCC("fnch"), before.filePart);
    // The snapshots are captured by value because the undoable command can run them after this
    // call has returned, when the locals are gone.
    ChangeObject([after](TLayoutObject& object) { setFields(static_cast<TStampObject&>(object), after); },
                 [before](TLayoutObject& object) { setFields(static_cast<TStampObject&>(object), before); });
}

void TStampSettingsWindow::Revert() {
    const TStampObject* stamp = Stamp();
    if (!stamp)
        return;
    // Undo returns to the state just before Revert, not to the saved one: a stamp attached as kind
    // 1 and applied as kind 3 goes back to 1, and undoing that gives 3 again.
    const tStampSettings before = settingsOf(*stamp);
    tStampSettings after = before;
    after.kind = fSavedKind;
    after.style = fSavedStyle;
    after.hideExtension = fSavedHideExtension;
    after.hideNumber = fSavedHideNumber;
    ChangeObject([after](TLayoutObject& object) { setFields(static_cast<TStampObject&>(object), after); },
                 [before](TLayoutObject& object) { setFields(static_cast<TStampObject&>(object), before); });
}
