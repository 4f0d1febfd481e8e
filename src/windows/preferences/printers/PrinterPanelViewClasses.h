#pragma once
// Registers the printer panels of the preferences window with the framework (and the
// preferences window's own classes); safe to call again.
void registerPrinterPanelViewClasses();
