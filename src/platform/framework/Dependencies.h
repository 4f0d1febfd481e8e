#pragma once
// Dependencies between a changing object and the views that show it: a dependable object
// announces each change with a numeric code and an optional object, and every dependent
// receives it in its DoUpdate before Changed returns, in the order the dependents were added.
//
// A dependent may add or remove dependents, or announce a further change, from its DoUpdate.
// One removed during an announcement gets nothing more of it; one added during it gets the
// next announcement. The link is undone from either side's destructor, so a window that
// closes without removing itself leaves nothing dangling.

#include <cstddef>
#include <vector>

class MDependable_AC;

class MDependent_AC {
public:
    MDependent_AC() = default;
    virtual ~MDependent_AC();
    MDependent_AC(const MDependent_AC&) = delete;
    MDependent_AC& operator=(const MDependent_AC&) = delete;

    // One announcement of `changedObject`: the change code and the object it concerns (may be null).
    virtual void DoUpdate(long change, MDependable_AC* changedObject, void* object) = 0;

private:
    friend class MDependable_AC;
    std::vector<MDependable_AC*> fDependables;
};

class MDependable_AC {
public:
    MDependable_AC() = default;
    virtual ~MDependable_AC();
    MDependable_AC(const MDependable_AC&) = delete;
    MDependable_AC& operator=(const MDependable_AC&) = delete;

    // Adding a dependent twice keeps one registration; null is ignored.
    void AddDependent(MDependent_AC* dependent);
    void RemoveDependent(MDependent_AC* dependent);
    void RemoveAllDependents();
    bool HasDependent(const MDependent_AC* dependent) const;
    size_t CountDependents() const;

    // Delivers the change to every dependent, synchronously, in registration order.
    void Changed(long change, void* object);

private:
    friend class MDependent_AC;
    void forget(MDependent_AC* dependent);
    void compactAfterDelivery();

    // Entries removed during a delivery are nulled and compacted when the outermost one ends,
    // so the positions a running delivery walks stay valid.
    std::vector<MDependent_AC*> fDependents;
    int fDeliveryDepth = 0;
};
