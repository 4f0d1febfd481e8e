/*
 * Saves the global records of the printer families when built and writes them back when destroyed,
 * so a test can change them freely while an instance lives. Records reached through a getter are
 * kept in maps under the printer type or model that the getter takes, and the destructor walks the
 * maps with the same keys. The remaining globals are copied directly.
 */
#pragma once
// Keeps every global printer settings record a test may change, and puts it back.

#include "preferences/printers/FujiSettings.h"
#include "preferences/printers/KodakSettingsRecord.h"
#include "preferences/printers/MitsubishiMediaSettings.h"
#include "preferences/printers/MitsubishiSettings.h"
#include "preferences/printers/NoritsuOlmecSettings.h"
#include "preferences/printers/ShinkoSettings.h"
#include "preferences/printers/SonySettings.h"
#include "settings/MediaSettingsStream.h"

#include <map>
#include <memory>

class CPrinterFamilyRecordsSnapshot {
public:
    CPrinterFamilyRecordsSnapshot() {
        // Sony and Kodak colour records share one map, which works only as long as no printer type
        // is in both lists.
        for (short type : kSonyColorAdjustPrinterTypes)
            fColour[type] = *getSonyColorAdjustSettings(type);
        for (short type : {7, 24, 29, 33})
            fColour[type] = *getKodakColorAdjustSettings(type);
        fKodak = gKodakSettings;
        for (short type : kFujiPrinterTypes)
            fFuji[type] = *getMyFujiPrinterPrefs(type);
        // Mitsubishi records are numbered by model from 1, not by printer type.
        for (short model = 1; model <= kMitsubishiModelCount; ++model)
            fMitsubishi[model] = std::make_unique<tMitsubishiSettings>(*getMyMitsubishiPrinterPrefs(model));
        for (short type : kShinkoPrinterTypes)
            fShinko[type] = *getShinkoSettingsOfPrinterType(type);
        fNoritsu = gNoritsuSettings;
        fOlmec = gOlmecOP800Settings;
        fMitsubishiMedia = std::make_unique<tMitsubishiPref>(gMitsubishiPrefs);
        for (SInt16 type : kMediaPrefsPrinterTypes)
            fMedia[type] = std::make_unique<tDefaultMediaTypePref>(*getMediaPrefsOfPrinter(type));
    }

    ~CPrinterFamilyRecordsSnapshot() {
        // The map does not note the family, so the type number decides which getter receives the
        // record. A Kodak type added to the constructor's list must be added to this condition
        // too, or its copy would go to the Sony getter.
        for (const auto& [type, record] : fColour)
            *(type == 7 || type == 24 || type == 29 || type == 33 ? getKodakColorAdjustSettings(type)
                                                                  : getSonyColorAdjustSettings(type)) = record;
        gKodakSettings = fKodak;
        for (const auto& [type, record] : fFuji)
            *getMyFujiPrinterPrefs(type) = record;
        for (const auto& [model, record] : fMitsubishi)
            *getMyMitsubishiPrinterPrefs(model) = *record;
        for (const auto& [type, record] : fShinko)
            *getShinkoSettingsOfPrinterType(type) = record;
        gNoritsuSettings = fNoritsu;
        gOlmecOP800Settings = fOlmec;
        gMitsubishiPrefs = *fMitsubishiMedia;
        for (const auto& [type, block] : fMedia)
            *getMediaPrefsOfPrinter(type) = *block;
    }

    // Two instances holding the same copies would restore twice, and the later one could undo
    // changes made in between.
    CPrinterFamilyRecordsSnapshot(const CPrinterFamilyRecordsSnapshot&) = delete;
    CPrinterFamilyRecordsSnapshot& operator=(const CPrinterFamilyRecordsSnapshot&) = delete;

private:
    std::map<short, myUpdColorAdjustInfo2> fColour;
    KodakSettings fKodak;
    std::map<short, myFujiColorAdjustInfo> fFuji;
    std::map<short, std::unique_ptr<tMitsubishiSettings>> fMitsubishi;
    std::map<short, tShinkoPrinterSettings> fShinko;
    tNoritsuPrinterSettings fNoritsu;
    tOlmecOP800PrinterSettings fOlmec;
    std::unique_ptr<tMitsubishiPref> fMitsubishiMedia;
    std::map<SInt16, std::unique_ptr<tDefaultMediaTypePref>> fMedia;
};
