#pragma once
// The small tab view of the tool windows: after the operator picks a tab the whole window is
// redrawn, so the panels the tab shows or hides leave nothing behind.

#include "windows/framework/Grids.h"

class TMySmallTabbedView : public TTabbedView {
protected:
    void ConnectWidget() override;
};
