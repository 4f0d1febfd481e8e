#pragma once
// The scope that code opens around calls into the desktop runtime's object frameworks. On
// that platform each scope held an autorelease pool and the first one ever loaded the
// runtime. Linux has no such runtime: the scope keeps the same shape (a once-per-process
// load flag, nested scopes each holding their own pool) and loads and frees nothing, so
// callers keep their scopes unchanged.

#include <cstddef>

class CocoaContext {
public:
    CocoaContext();
    ~CocoaContext();
    CocoaContext(const CocoaContext&) = delete;
    CocoaContext& operator=(const CocoaContext&) = delete;

    // How many times the runtime was loaded in this process: 0 before the first scope, then 1.
    static int runtimeLoads();
    // How many scopes the calling thread has open.
    static std::size_t openScopes();

    // This scope's pool: its depth among the calling thread's open scopes, from 1.
    std::size_t pool() const { return fPool; }

private:
    std::size_t fPool{0};
};
