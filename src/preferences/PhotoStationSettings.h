#pragma once
// The photo station's settings at start: every general and printer settings record joins the
// settings store, then the store starts (factory values, stored values, repairs).

// Adds the registrations of every preference record to the store; idempotent.
void addPreferenceRecordRegistrars();

// addPreferenceRecordRegistrars, then the store's own start (startSettings).
void startPhotoStationSettings();
