#pragma once
// What the station takes from the settings once the preferences window's OK has written them:
// the external displays switch on or off by their settings, and the graphics folder's current
// category becomes the default category of the graphics settings.

void followConfirmedPreferences();
