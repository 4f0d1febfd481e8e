#include "windows/preferences/PreferencePanelList.h"

#include "settings/PrinterTypes.h"

std::string CStationPanelList::PanelName(short index) const {
    const std::string_view name = panelInfo(index).name;
    // The blanks that indent a list entry are no part of the name.
    const size_t first = name.find_first_not_of(' ');
    return std::string(first == std::string_view::npos ? std::string_view() : name.substr(first));
}

short CStationPanelList::PanelViewResource(short index) const {
    return isPanelIndex(index) ? short(kPanelViewResourceBase + index) : 0;
}

void CStationPanelList::WindowBuilt() {
    for (SInt16 type = 1; type <= 44; ++type)
        setCanvasChanged(type, 0);
}
