#pragma once
// Small pieces the input and sitting panels and their windows share: a popup filled from code, a view shown or hidden,
// and the name window (view resource 1021) that renames a configuration or a copy folder.

#include "platform/framework/Views.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/preferences/SwitchPanel.h"

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

class TPopup;

inline constexpr short kNameWindowViewID = 1021;

// Replaces the items of a popup (UTF-8), without an event; the items numbered in `disabled`
// (from 1) cannot be chosen. The chosen item is `chosen` when it is one of them, else the first.
void fillPopup(TPopup& popup, const std::vector<std::string>& items, std::initializer_list<short> disabled = {},
               short chosen = 1);

// Shows or hides the view of that identifier below `view`; nothing when it is missing.
void showSubView(TView& view, OSType identifier, bool shown);
bool isSubViewShown(TView& view, OSType identifier);
// Enables or disables the control of that identifier below `view`; nothing when it is missing.
void enableSubView(TView& view, OSType identifier, bool enabled);
// Whether the check box of that identifier below `view` is on; false when it is missing.
bool isBoxOn(TView& view, OSType box);

// Poses the name window titled `title` with `prompt` above its field, which holds `current`
// (UTF-8): the text typed when confirmed, nothing when cancelled or when the window cannot be
// made.
std::optional<std::string> askForName(const std::string& title, const std::string& prompt, const std::string& current);

// Check boxes of a view (panel or window) and the record words they show, one table.
template <class R> void showSwitches(TView& view, std::span<const tSwitchWord<R>> switches, const R& record) {
    for (const tSwitchWord<R>& entry : switches)
        if (auto* box = findSubViewAs<TCheckBox>(view, entry.control))
            box->SetOn(record.*entry.word != 0);
}
template <class R> void storeSwitches(TView& view, std::span<const tSwitchWord<R>> switches, R& record) {
    for (const tSwitchWord<R>& entry : switches)
        if (const auto* box = findSubViewAs<TCheckBox>(view, entry.control))
            record.*entry.word = box->IsOn() ? 1 : 0;
}
template <class R> bool switchesDiffer(TView& view, std::span<const tSwitchWord<R>> switches, const R& record) {
    for (const tSwitchWord<R>& entry : switches)
        if (const auto* box = findSubViewAs<TCheckBox>(view, entry.control);
            box && box->IsOn() != (record.*entry.word != 0))
            return true;
    return false;
}

// A radio cluster whose choice is its first radio plus a record word.
template <class R> struct tClusterWord {
    OSType cluster;
    OSType firstRadio;
    SInt16 R::*word;
};
template <class R> void showClusters(TView& view, std::span<const tClusterWord<R>> clusters, const R& record) {
    for (const tClusterWord<R>& entry : clusters)
        if (auto* cluster = findSubViewAs<TCluster>(view, entry.cluster))
            cluster->SetChosen(entry.firstRadio + OSType(record.*entry.word));
}
// A cluster with no choice leaves its word.
template <class R> void storeClusters(TView& view, std::span<const tClusterWord<R>> clusters, R& record) {
    for (const tClusterWord<R>& entry : clusters)
        if (const auto* cluster = findSubViewAs<TCluster>(view, entry.cluster); cluster && cluster->GetChosen() != 0)
            record.*entry.word = SInt16(cluster->GetChosen() - entry.firstRadio);
}
