#pragma once
// What the resources say about commands and controls: the menus' items with their command numbers,
// the menu bars, and the widgets of each view resource with their identifier, framework class and
// the properties that make them send or keep them off.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct tMenuItem {
    int menu = 0;
    int item = 0; // from 1, separators counted
    std::string text;
    long command = 0; // 0 for an item without a command
};

struct tViewWidget {
    int view = 0; // the view resource id
    std::string name;
    std::string qtClass;
    std::string vornClass; // empty when the Qt class gives the framework class
    bool disabled = false; // the resource sets `enabled` false
    std::optional<long> eventNumber;
};

struct tResources {
    std::vector<tMenuItem> menuItems;
    std::map<int, std::vector<int>> menuBars; // bar id → its menus, left to right
    std::vector<tViewWidget> widgets;
};

// Reads resources/menus, resources/menubars and resources/views below the resources folder.
tResources readResources(const std::filesystem::path& resources);
