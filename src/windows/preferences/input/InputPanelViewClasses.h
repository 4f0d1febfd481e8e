#pragma once
// Registers the input, start-sitting and sitting-folder panels of the preferences window and the
// windows they open (and the preferences window's own classes); safe to call again.
void registerInputPanelViewClasses();
