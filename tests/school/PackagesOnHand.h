#pragma once
// Packages and canvases for the order tests: the user defaults in memory for the test, named
// canvases in slots of printer type 1 (put back after), and packages written into the store.

#include "platform/defaults/UserDefaults.h"
#include "settings/CanvasModel.h"
#include "settings/Packages.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>

class PackagesOnHand {
public:
    PackagesOnHand() { fOldBackend = setUserDefaultsBackend(&fBackend); }
    ~PackagesOnHand() {
        for (const auto& [slot, canvas] : fSavedCanvases)
            canvasTableOf(1)[slot - 1] = canvas;
        setUserDefaultsBackend(fOldBackend);
    }
    PackagesOnHand(const PackagesOnHand&) = delete;
    PackagesOnHand& operator=(const PackagesOnHand&) = delete;

    void canvas(SInt16 slot, const char* name) {
        tNewCanvasSizesVersion14* table = canvasTableOf(1);
        ASSERT_NE(table, nullptr);
        fSavedCanvases.emplace(slot, table[slot - 1]);
        table[slot - 1].name.assign(name);
    }

    // Items of printer type 1: {slot, quantity}.
    void package(short number, const char* name, float price, std::initializer_list<std::pair<SInt16, SInt16>> items,
                 const char* upc = "") {
        tPrintPackage package;
        package.name.assign(name);
        package.upc.assign(upc);
        package.price = price;
        for (const auto& [slot, quantity] : items)
            package.items[package.itemCount++] = {1, slot, quantity, {}};
        ASSERT_TRUE(writePackage(&package, number, true));
    }

private:
    CMemoryUserDefaultsBackend fBackend;
    MUserDefaultsBackend* fOldBackend = nullptr;
    std::map<SInt16, tNewCanvasSizesVersion14> fSavedCanvases;
};
