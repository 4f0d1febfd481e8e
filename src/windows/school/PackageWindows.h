#pragma once
// The package windows. The package window (view resource 1380, 'pkwn', the setup-packages task
// window) lists the packages ('pack') and creates ('nwpc'), edits ('edpc', or a double click),
// deletes ('dlpc', after alert 1007), imports ('load') and exports ('save') them. The editor
// (1381, 'pked') edits one package: its name, price and UPC, and its items in the grid 'pack'
// (printer, canvas, quantity; a double click or 'qnty' asks the quantity), added from the printer 'prtr'
// and canvas 'size' chosen ('addi') and removed as selected ('deli'). The editor works on a
// copy: the store changes only when it is left with OK.

#include "platform/framework/Views.h"
#include "windows/framework/Grids.h"
#include "settings/Packages.h"

#include <vector>

inline constexpr short kPackageWindowViewID = 1380;
inline constexpr short kPackageEditViewID = 1381;
inline constexpr short kDeletePackageAlert = 1007; // ^0 the package; item 2 deletes

// One row per stored package, its name.
class TPackageListView : public TTextListView {
public:
    void DoPostCreate() override;
    std::string GetItemText(short item) const override;
    // The rows again from the store.
    void Reload();
};

// The items of one package: printer type, canvas, quantity.
class TPackageItemGridView : public TGridView {
public:
    void DoPostCreate() override;
    std::string GetText(short row, short column) const override;
    void ShowPackage(const tPrintPackage& package);

private:
    tPrintPackage fPackage;
};

class TPackageEditWindow : public TWindow {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

    // Package n from the store, or a new package n.
    void SetPackageNumber(short number, bool isNew);
    // The package as the fields and the grid now describe it.
    tPrintPackage EditedPackage() const;
    // Writes the edited package as package n; false (told) when the store refused it.
    bool WritePackage();

    void AddItemToPackage();
    // Removes every selected item.
    void RemoveSelectedItems();
    // Asks the quantity of the item in the row.
    void ChangeQuantity(short row);
    // The printer types of the 'prtr' items, in item order.
    const std::vector<SInt16>& PrinterTypes() const { return fPrinterTypes; }
    // Shows the printer type in 'prtr' and its canvases in 'size' (slot k is item k).
    void ChoosePrinterType(SInt16 printerType);

private:
    // 'deli' and 'qnty' act on the selected items.
    void ShowItemSelection(bool selected);
    void SetupCanvasMenu();
    void ShowItems();
    SInt16 ChosenPrinterType() const;

    tPrintPackage fPackage;
    short fNumber = 0;
    bool fNew = false;
    std::vector<SInt16> fPrinterTypes;
};

class TPackageWindow : public TWindow {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

    // The package selected in the list; 0 for none.
    short SelectedPackage() const;
    void OpenNewPackageWindow();
    void OpenEditPackageWindow();
    void DeleteSelectedPackage();

private:
    void ShowSelection();
    // The package preselected for printing stays one of the packages (1 when it is gone).
    void KeepPreselectionWithin();
};
