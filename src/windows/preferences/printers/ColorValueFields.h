#pragma once
// The colour-adjust controls of the printer panels: number fields that show the current values of
// value records (red, green, blue, dark, light, gamma, sharpness, print quantity …), named once
// in a table of field and slot, and the arrows beside them ('arrN' steps 'numN'). The limits of
// the records are never written: a field's bounds come from its view resource or its panel.

#include "platform/framework/Views.h"
#include "settings/ColorAdjustRecords.h"

#include <span>

struct tValueField {
    OSType field;
    short slot;
};

// Shows the current value of each slot in its field (fields the panel lacks are skipped).
void showValueFields(TView& panel, const myValueRec* values, std::span<const tValueField> fields);
// Takes each field that holds a whole number into its slot's current value; a field that holds
// none leaves its slot alone.
void takeValueFields(TView& panel, myValueRec* values, std::span<const tValueField> fields);
// Whether a field shows other than its slot's current value.
bool valueFieldsDiffer(TView& panel, const myValueRec* values, std::span<const tValueField> fields);
// Enables or disables the fields and their arrows.
void enableValueFields(TView& panel, std::span<const tValueField> fields, bool enable);

// The arrows paired with a number field ('numN' → 'arrN') and the other way round.
OSType arrowsOfField(OSType field);
// A step of the arrows 'arrN' (mArrowsStepUp or mArrowsStepDown): 'numN' goes one step, as far
// as its bounds allow. True when the event was one.
bool stepValueField(TView& panel, EventNumber eventNumber, TEventHandler* source);
// Sets a field's bounds and brings its value within them.
void setValueFieldBounds(TView& panel, OSType field, long minimum, long maximum);
