#pragma once
// A service that a lower layer calls and a program installs: the installed implementation, else
// its stand-in. Each program installs its services in its one wiring (see "Where a service is
// wired" in docs/ARCHITECTURE.md); tests install theirs with a CInstallations, which puts back
// what was there when it ends.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

namespace vorn {

// T is a function pointer or a pointer to an interface. Installing nullptr brings the stand-in
// back. Calls may come from any thread while the program installs: the slot is atomic.
template <typename T> class Installed {
    static_assert(std::is_pointer_v<T>, "a function pointer, an interface pointer or a std::function");

public:
    constexpr explicit Installed(T standIn = nullptr) : fStandIn(standIn) {}
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

    // The implementation to call: the installed one, else the stand-in (which may be nullptr).
    T get() const {
        const T installed = fInstalled.load(std::memory_order_acquire);
        return installed ? installed : fStandIn;
    }
    bool isInstalled() const { return fInstalled.load(std::memory_order_acquire) != nullptr; }
    // Returns what was installed before (nullptr: the stand-in was in use).
    T install(T implementation) { return fInstalled.exchange(implementation, std::memory_order_acq_rel); }

private:
    const T fStandIn;
    std::atomic<T> fInstalled{nullptr};
};

// A hook that carries its own state (a lambda that holds an object). A call works on a copy, so
// installing another hook meanwhile never pulls the running one from under it.
template <typename R, typename... A> class Installed<std::function<R(A...)>> {
public:
    using Function = std::function<R(A...)>;

    constexpr explicit Installed(R (*standIn)(A...) = nullptr) : fStandIn(standIn) {}
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

    // The hook to call: the installed one, else the stand-in; empty when there is neither.
    Function get() const {
        std::shared_ptr<const Function> installed;
        {
            std::lock_guard lock(fMutex);
            installed = fInstalled;
        }
        if (installed)
            return *installed;
        return fStandIn ? Function(fStandIn) : Function();
    }
    bool isInstalled() const {
        std::lock_guard lock(fMutex);
        return fInstalled != nullptr;
    }
    // Returns what was installed before (empty: the stand-in was in use).
    Function install(Function implementation) {
        std::shared_ptr<const Function> next =
            implementation ? std::make_shared<const Function>(std::move(implementation)) : nullptr;
        std::lock_guard lock(fMutex);
        std::shared_ptr<const Function> previous = std::exchange(fInstalled, std::move(next));
        return previous ? *previous : Function();
    }

private:
    R (*const fStandIn)(A...);
    mutable std::mutex fMutex;
    std::shared_ptr<const Function> fInstalled;
};

// Installations undone in reverse order when it ends: a program's wiring holds one for its run,
// a test fixture one for its test.
class CInstallations {
public:
    CInstallations() = default;
    CInstallations(const CInstallations&) = delete;
    CInstallations& operator=(const CInstallations&) = delete;
    ~CInstallations() { Restore(); }

    template <typename T, typename I> void Install(Installed<T>& slot, I&& implementation) {
        T previous = slot.install(T(std::forward<I>(implementation)));
        fUndo.push_back([&slot, previous = std::move(previous)]() mutable { slot.install(std::move(previous)); });
    }
    // A setting kept outside a slot (a policy, a folder): `undo` puts it back.
    void Keep(std::function<void()> undo) { fUndo.push_back(std::move(undo)); }

    void Restore() {
        while (!fUndo.empty()) {
            std::function<void()> undo = std::move(fUndo.back());
            fUndo.pop_back();
            undo();
        }
    }

private:
    std::vector<std::function<void()>> fUndo;
};

} // namespace vorn
