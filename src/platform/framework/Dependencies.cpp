/*
 * Holds every link in two lists, the dependable's fDependents and the dependent's fDependables;
 * AddDependent writes both and forget() cuts both. While Changed runs, forget() leaves a null in
 * place of the entry, and the nulls are removed when the outermost delivery ends.
 */
#include "platform/framework/Dependencies.h"

#include <algorithm>

MDependent_AC::~MDependent_AC() {
    // Each dependable drops this dependent; copy first, since forget() edits our list.
    const std::vector<MDependable_AC*> dependables = fDependables;
    for (MDependable_AC* dependable : dependables)
        dependable->forget(this);
}

MDependable_AC::~MDependable_AC() { RemoveAllDependents(); }

void MDependable_AC::AddDependent(MDependent_AC* dependent) {
    if (!dependent || HasDependent(dependent))
        return;
    fDependents.push_back(dependent);
    dependent->fDependables.push_back(this);
}

void MDependable_AC::RemoveDependent(MDependent_AC* dependent) {
    if (dependent && HasDependent(dependent))
        forget(dependent);
}

void MDependable_AC::RemoveAllDependents() {
    // Walks a copy because forget() edits fDependents; the copy can hold nulls when this is called
    // during a delivery.
    for (MDependent_AC* dependent : std::vector<MDependent_AC*>(fDependents))
        if (dependent)
            forget(dependent);
}

bool MDependable_AC::HasDependent(const MDependent_AC* dependent) const {
    return dependent && std::find(fDependents.begin(), fDependents.end(), dependent) != fDependents.end();
}

size_t MDependable_AC::CountDependents() const {
    return size_t(std::count_if(fDependents.begin(), fDependents.end(), [](auto* d) { return d != nullptr; }));
}

void MDependable_AC::forget(MDependent_AC* dependent) {
    auto& back = dependent->fDependables;
    back.erase(std::remove(back.begin(), back.end(), this), back.end());
    // With A, B, C registered, removing B from A's DoUpdate leaves A, null, C: index 2 is still C,
    // and B is skipped.
    if (fDeliveryDepth > 0)
        std::replace(fDependents.begin(), fDependents.end(), dependent, static_cast<MDependent_AC*>(nullptr));
    else
        fDependents.erase(std::remove(fDependents.begin(), fDependents.end(), dependent), fDependents.end());
}

void MDependable_AC::compactAfterDelivery() {
    if (fDeliveryDepth == 0)
        fDependents.erase(std::remove(fDependents.begin(), fDependents.end(), nullptr), fDependents.end());
}

void MDependable_AC::Changed(long change, void* object) {
    // Dependents added during this delivery lie past `count` and wait for the next one.
    const size_t count = fDependents.size();
    ++fDeliveryDepth;
    // The destructor lowers the depth even if a DoUpdate throws. A nested Changed raises it to 2,
    // so its end compacts nothing.
    struct tDepthGuard {
        MDependable_AC* self;
        ~tDepthGuard() {
            --self->fDeliveryDepth;
            self->compactAfterDelivery();
        }
    } guard{this};
    // Goes by index because an AddDependent within DoUpdate may reallocate the vector, which would
    // invalidate iterators.
    for (size_t i = 0; i < count; ++i)
        if (MDependent_AC* dependent = fDependents[i])
            dependent->DoUpdate(change, this, object);
}
