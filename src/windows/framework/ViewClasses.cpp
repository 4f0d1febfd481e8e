#include "windows/framework/ViewClasses.h"

#include <map>

namespace {

std::map<std::string, ViewFactory, std::less<>>& registry() {
    static std::map<std::string, ViewFactory, std::less<>> classes;
    return classes;
}

} // namespace

bool registerViewClass(const std::string& className, ViewFactory factory) {
    if (!factory)
        return false;
    return registry().try_emplace(className, std::move(factory)).second;
}

bool isViewClassRegistered(std::string_view className) { return registry().contains(className); }

std::unique_ptr<TView> newViewOfClass(std::string_view className) {
    const auto it = registry().find(className);
    return it == registry().end() ? nullptr : it->second();
}

std::string defaultViewClassFor(std::string_view qtClassName, bool topLevel) {
    if (topLevel)
        return "TWindow";
    static const std::map<std::string_view, std::string_view> byQtClass = {
        {"QPushButton", "TButton"},
        {"QToolButton", "TButton"},
        {"QCheckBox", "TCheckBox"},
        {"QRadioButton", "TRadio"},
        {"QLabel", "TStaticText"},
        {"QLineEdit", "TEditText"},
        {"QComboBox", "TPopup"},
        {"QProgressBar", "TProgressBar"},
        {"QScrollArea", "TScroller"},
        {"QListWidget", "TListView"},
        {"QTableView", "TTextGridView"},
        {"QTabWidget", "TTabbedView"},
        {"QGroupBox", "TCluster"},
        {"QWidget", "TView"},
        {"QFrame", "TView"},
    };
    const auto it = byQtClass.find(qtClassName);
    return it == byQtClass.end() ? std::string("TView") : std::string(it->second);
}
