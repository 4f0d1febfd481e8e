/*
 * Keeps a stack of open levels, one for each living CHeldChoices, and moves choices through it.
 * takeChoice gives a choice to the innermost level, Confirm passes it one level outwards or runs
 * its store at the outermost, and Drop runs the put-backs.
 */
#include "utilities/aliases/HeldChoices.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {
// The open levels, outermost first.
std::vector<CHeldChoices*>& openLevels() {
    static std::vector<CHeldChoices*> levels;
    return levels;
}
} // namespace

CHeldChoices::CHeldChoices() { openLevels().push_back(this); }

CHeldChoices::~CHeldChoices() {
    // The put-backs run while this level is still listed as open.
    Drop();
    std::erase(openLevels(), this);
}

void CHeldChoices::Hold(tHeldChoice choice) {
    const auto same = std::ranges::find(fChoices, choice.key, &tHeldChoice::key);
    if (same == fChoices.end()) {
        fChoices.push_back(std::move(choice));
        return;
    }
    // If a value went from A to B to C, the first put-back restores A and the second B. Keeping
    // the first makes dropping return to A.
    if (same->putBack)
        choice.putBack = std::move(same->putBack);
    fChoices.erase(same);
    fChoices.push_back(std::move(choice));
}

void CHeldChoices::Confirm() {
    // The level is emptied before any store function runs.
    std::vector<tHeldChoice> choices = std::exchange(fChoices, {});
    std::vector<CHeldChoices*>& levels = openLevels();
    const auto here = std::ranges::find(levels, this);
    CHeldChoices* around = here != levels.end() && here != levels.begin() ? *std::prev(here) : nullptr;
    for (tHeldChoice& choice : choices) {
        if (around)
            around->Hold(std::move(choice));
        else if (choice.store)
            choice.store();
    }
}

void CHeldChoices::Drop() {
    std::vector<tHeldChoice> choices = std::exchange(fChoices, {});
    for (auto choice = choices.rbegin(); choice != choices.rend(); ++choice)
        if (choice->putBack)
            choice->putBack();
}

void takeChoice(tHeldChoice choice) {
    if (openLevels().empty()) {
        if (choice.store)
            choice.store();
        return;
    }
    openLevels().back()->Hold(std::move(choice));
}

const std::vector<unsigned char>* heldAliasRecord(short aliasID) {
    const std::vector<CHeldChoices*>& levels = openLevels();
    for (auto level = levels.rbegin(); level != levels.rend(); ++level)
        for (auto choice = (*level)->fChoices.rbegin(); choice != (*level)->fChoices.rend(); ++choice)
            if (choice->aliasID == aliasID && aliasID != 0)
                return &choice->aliasRecord;
    return nullptr;
}
