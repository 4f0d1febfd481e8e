/*
 * Moves numbers between text fields and the slots of a value-record array, driven by tables that
 * pair a field identifier with a slot. Fields the panel lacks are passed over, so one table can
 * serve panels with differing controls. An arrow step finds its field through the last character
 * that both identifiers share.
 */
#include "windows/preferences/printers/ColorValueFields.h"

#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewResources.h"
#include "windows/preferences/PreferenceControls.h"

#include <algorithm>
#include <string>

namespace {

constexpr OSType kFieldPrefix = 0x6E756D00;  // "num" and a digit
constexpr OSType kArrowsPrefix = 0x61727200; // "arr" and a digit

// Codes 0, 2 and 3 pass here; stepValueField is stricter about the result of a step and accepts 0
// alone.
bool holdsWholeNumber(TCheckNumberText& field) {
    const short error = field.GetValidationError();
    return error == 0 || error == 2 || error == 3;
}

} // namespace

// The low byte is the digit's character: 'num3' ends in 0x33, and 0x61727200 | 0x33 gives 'arr3'.
OSType arrowsOfField(OSType field) { return kArrowsPrefix | (field & 0xFF); }

void showValueFields(TView& panel, const myValueRec* values, std::span<const tValueField> fields) {
    for (const tValueField& entry : fields)
        if (auto* field = findSubViewAs<TCheckNumberText>(panel, entry.field))
            field->SetText(std::to_string(values[entry.slot].value));
}

void takeValueFields(TView& panel, myValueRec* values, std::span<const tValueField> fields) {
    for (const tValueField& entry : fields)
        if (auto* field = findSubViewAs<TCheckNumberText>(panel, entry.field); field && holdsWholeNumber(*field))
            values[entry.slot].value = SInt32(field->GetValue());
}

// The texts are compared, not the numbers, so a field showing 05 differs from a stored 5.
bool valueFieldsDiffer(TView& panel, const myValueRec* values, std::span<const tValueField> fields) {
    for (const tValueField& entry : fields)
        if (auto* field = findSubViewAs<TCheckNumberText>(panel, entry.field);
            field && field->GetText() != std::to_string(values[entry.slot].value))
            return true;
    return false;
}

void enableValueFields(TView& panel, std::span<const tValueField> fields, bool enable) {
    for (const tValueField& entry : fields)
        for (const OSType identifier : {entry.field, arrowsOfField(entry.field)})
            if (auto* control = findSubViewAs<TControl>(panel, identifier))
                control->SetEnabled(enable);
}

bool stepValueField(TView& panel, EventNumber eventNumber, TEventHandler* source) {
    const auto* arrows = dynamic_cast<TView*>(source);
    if ((eventNumber != mArrowsStepUp && eventNumber != mArrowsStepDown) || !arrows ||
        (arrows->GetIdentifier() & ~OSType(0xFF)) != kArrowsPrefix)
        return false;
    auto* field = findSubViewAs<TCheckNumberText>(panel, kFieldPrefix | (arrows->GetIdentifier() & 0xFF));
    // It was an arrow step even if there is no number to move, so the caller is told it was
    // handled.
    if (!field || !holdsWholeNumber(*field))
        return true;
    const std::string before = field->GetText();
    field->SetText(std::to_string(field->GetValue() + (eventNumber == mArrowsStepUp ? 1 : -1)));
    // A step beyond the bounds is no step.
    if (field->GetValidationError() != 0)
        field->SetText(before);
    return true;
}

void setValueFieldBounds(TView& panel, OSType identifier, long minimum, long maximum) {
    auto* field = findSubViewAs<TCheckNumberText>(panel, identifier);
    if (!field)
        return;
    field->SetMin(minimum);
    field->SetMax(maximum);
    // With bounds of -100 to 100 a field at 150 becomes 100; one without a whole number keeps its
    // text.
    if (holdsWholeNumber(*field))
        field->SetText(std::to_string(std::clamp(field->GetValue(), minimum, maximum)));
}
