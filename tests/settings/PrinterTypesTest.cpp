/*
 * Checks the lookups between printer names and types, the per-type flags and the printer menu.
 * Types run from 1 to 44, and type 14, "No Printer", is the odd one: it has a name but no canvas
 * table, so the menu leaves it out. The flags are global, so the menu tests first restore the
 * factory values and afterwards dispose of their menus. The name and table tests run once for each
 * row of a parameter list.
 */
#include "settings/PrinterTypes.h"

#include "platform/framework/KeyEvents.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

struct NameCase {
    const char* name;
    const char* text;
    SInt16 type;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in a failure;
// without it the struct would appear as raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class PrinterTypeFromName : public testing::TestWithParam<NameCase> {};

TEST_P(PrinterTypeFromName, AnswersTheTypeOrUnknown) {
    const Str255 text(GetParam().text);
    EXPECT_EQ(GetPrinterTypeFromMenu(text), GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(Names, PrinterTypeFromName,
                         testing::Values(NameCase{"first", "Sony 8800", 1}, NameCase{"last", "Mitsubishi 3800", 44},
                                         NameCase{"no printer", "No Printer", 14},
                                         NameCase{"unknown text is not 0 nor 45", "Canon Selphy", kUnknownPrinterType},
                                         NameCase{"empty text", "", kUnknownPrinterType},
                                         NameCase{"case differs", "sony 8800", kUnknownPrinterType}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so "no printer" becomes "no_printer". The cast
                             // matters because isalnum is undefined for negative char values.
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return n;
                         });

TEST(PrinterTypes, EveryNameLeadsBackToItsType) {
    for (SInt16 type = kFirstPrinterType; type <= kLastPrinterType; ++type) {
        Str255 name;
        GetStringFromPrinterType(type, name);
        // An empty name ends the test here, since the reverse lookup answers kUnknownPrinterType
        // for empty text. If two types shared a name, the next check would fail for at least one
        // of them.
        ASSERT_FALSE(name.empty()) << "type " << type;
        EXPECT_EQ(GetPrinterTypeFromMenu(name), type) << name.toUtf8();
    }
}

struct TableCase {
    const char* name;
    SInt16 type;
    bool hasTable;
};

void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

class PrinterTypeTable : public testing::TestWithParam<TableCase> {};

TEST_P(PrinterTypeTable, OwnsATableOrNot) { EXPECT_EQ(hasCanvasTable(GetParam().type), GetParam().hasTable); }

INSTANTIATE_TEST_SUITE_P(Types, PrinterTypeTable,
                         testing::Values(TableCase{"none_chosen", 0, true}, TableCase{"first", 1, true},
                                         TableCase{"no_printer", 14, false}, TableCase{"last", 44, true},
                                         TableCase{"above", 45, false}, TableCase{"negative", -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrinterTypes, UseFlagAccessorsIgnoreTypesOutsideTheArray) {
    setUsePrinterFactoryValues();
    EXPECT_EQ(getUsePrinter(44), 1);
    EXPECT_EQ(getUsePrinter(45), 0);
    setUsePrinter(-1, 7);
    setUsePrinter(kUsePrinterFlagCount, 7);
    EXPECT_EQ(getUsePrinter(-1), 0);
    EXPECT_EQ(getUsePrinter(kUsePrinterFlagCount), 0);
    setCanvasChanged(45, 1);
    EXPECT_EQ(getCanvasChanged(45), 0);
}

class PrinterMenu : public testing::Test {
protected:
    void SetUp() override { setUsePrinterFactoryValues(); }
    void TearDown() override { DisposeAllMenus(); }
};

TEST_F(PrinterMenu, ListsTheTypesWithATable) {
    MenuRef menu = NewPrinterMenu();
    // 44 types less type 14 leave 43 items. The gap shifts what follows it, so item 14 is type 15.
    EXPECT_EQ(CountMenuItems(menu), 43);
    EXPECT_EQ(GetPrinterTypeFromMenu(kPrinterMenuID, 1), 1);
    EXPECT_EQ(GetPrinterTypeFromMenu(kPrinterMenuID, 14), 15);
    EXPECT_EQ(FindStringInResourceMenu(Str255("No Printer"), kPrinterMenuID), 0);
}

TEST_F(PrinterMenu, PopupSettingsClearTheFlagsOfPrintersNotInTheMenu) {
    MenuRef menu = NewPrinterMenu();
    const SInt16 item = FindStringInResourceMenu(Str255("Sony 5500"), kPrinterMenuID);
    ASSERT_GT(item, 0);
    DeleteMenuItem(menu, item);
    initializePrinterPopupSettings();
    // Type 2 lost its item above and type 14 never had one, so both flags drop to 0. Flag 0 stays
    // 1 even though the menu starts at type 1.
    EXPECT_EQ(gUsePrinter[2], 0);
    EXPECT_EQ(gUsePrinter[14], 0);
    EXPECT_EQ(gUsePrinter[1], 1);
    EXPECT_EQ(gUsePrinter[44], 1);
    EXPECT_EQ(gUsePrinter[0], 1);
}

TEST_F(PrinterMenu, MissingMenuIsAResourceFailure) {
    try {
        initializePrinterPopupSettings();
        FAIL() << "no failure";
    } catch (const TFailure& failure) {
        EXPECT_EQ(failure.GetError(), resNotFound);
    }
    EXPECT_THROW(GetPrinterTypeFromMenu(kPrinterMenuID, 1), TFailure);
    // The failure comes before the flags are cleared, so type 2 still has its factory value.
    EXPECT_EQ(gUsePrinter[2], 1);
}

TEST(PrinterTypes, PrintQuantityReaderRefusesANullPointer) {
    setPrintImageInfoDoPrintQuantity(3);
    SInt16 quantity = 0;
    EXPECT_EQ(getPrintImageInfoDoPrintQuantity(&quantity), 0);
    EXPECT_EQ(quantity, 3);
    EXPECT_EQ(getPrintImageInfoDoPrintQuantity(nullptr), -1);
}

TEST(PrinterTypes, MessageAlertBeepsAndShowsTheEntry) {
    ShownMessages shown;
    // The count is kept outside this test, so it has to start from zero for the exact comparison
    // below.
    resetSysBeepCount();
    MessageAlert(kPrinterNamesListID, 2);
    EXPECT_EQ(sysBeepCount(), 1);
    EXPECT_EQ(shown.texts(), std::vector<std::string>{"Sony 5500"});
}

} // namespace
