#pragma once
// The factory property list: a settings file compiled in among the resources whose values take
// the place of the built-in factory values, when the store lacks a key and when a panel or a
// printer is reset to factory settings. It is loaded once and never written.

#include "platform/defaults/PropertyListFile.h"
#include "settings/FactoryCanvases.h"

#include <optional>
#include <string_view>

inline constexpr std::string_view kFactoryPreferencesResource = "Vorn-X v14 Default Pref.plist";

// The dictionary of settings of a settings file's bytes; nothing when they are no property list
// with one.
std::optional<tPropertyListDictionary> parseFactoryPreferences(std::string_view bytes);

// Loads the list from the resources; false, with no list in force, when it is missing or unsound.
bool loadFactoryPreferences();
// Puts this dictionary of settings in force (nothing: no list); for tests and other sources.
void setFactoryPreferences(std::optional<tPropertyListDictionary> settings);
// The list in force; null when there is none.
const tPropertyListDictionary* factoryPreferences();

// Fills the keys the store lacks from the list (sound values only); true when a list is in force.
bool LoadFromVORNXv14PreferencesFile();

// Replaces the stored value of the key (and its record in memory) by the list's value. False,
// with a message, when there is no list, the list lacks the key or its value is unsound: the
// caller then keeps its built-in factory values.
bool CopyOneObjectFromFactoryDefaultToNSUserDefaults(std::string_view key);

// Takes the list's value of the key into its record only, leaving the store alone, as a panel's
// Factory Settings must (the store changes when the window is confirmed, never on Cancel). False
// when there is no list or it lacks the key; an unsound value is also told to the operator.
bool takeFactorySetting(std::string_view key);

// The canvases and media settings of a printer type from the list in force.
class CFactoryPreferencesCanvasSource final : public MFactoryCanvasSource {
public:
    tResult copyPrinterCanvases(SInt16 printerType) override;
};

// The canvas panel's form: true only when the list held the type's canvases and they were read.
bool CopyPrinterCanvasesFromDefaultPrefFile(SInt16 printerType);
