#include "AllocationCounter.hpp"

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

std::atomic<long> g_allocations{0};
std::atomic<bool> g_showWhere{false};
std::atomic<long> g_driverAllocations{0};
std::atomic<bool> g_tellDriversApart{false};
// backtrace() may allocate the first time it runs: that allocation is not shown again.
thread_local bool t_showing = false;

bool InRuntime(const char* file) {
    return std::strstr(file, "libstdc++") || std::strstr(file, "libc.so") || std::strstr(file, "libgcc_s");
}

// Whether the first caller past operator new and the C++ runtime lies in another shared library
// than the program itself. Neither this nor Count is inlined, so the first two frames are theirs.
__attribute__((noinline)) bool AskedByAnotherLibrary() {
    Dl_info self{};
    if (!dladdr(reinterpret_cast<void*>(&AskedByAnotherLibrary), &self))
        return false;
    void* frames[32];
    const int depth = backtrace(frames, 32);
    for (int i = 2; i < depth; ++i) {
        Dl_info at{};
        if (!dladdr(frames[i], &at) || !at.dli_fname)
            return false;
        if (at.dli_fbase == self.dli_fbase) {
            // The program's own operator new sits between the runtime and the caller.
            if (at.dli_sname && std::strncmp(at.dli_sname, "_Zn", 3) == 0)
                continue;
            return false;
        }
        if (!InRuntime(at.dli_fname))
            return true;
    }
    return false;
}

__attribute__((noinline)) void Count() {
    ++g_allocations;
    if (t_showing)
        return;
    if (g_tellDriversApart) {
        t_showing = true;
        const bool driver = AskedByAnotherLibrary();
        t_showing = false;
        if (driver) {
            ++g_driverAllocations;
            return; // not the game's: not shown either
        }
    }
    if (!g_showWhere)
        return;
    t_showing = true;
    void* frames[24];
    int depth = backtrace(frames, 24);
    static const char kRule[] = "-- allocation made at:\n";
    ssize_t written = write(STDERR_FILENO, kRule, sizeof kRule - 1);
    (void)written;
    backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    t_showing = false;
}

} // namespace

long kerbside::AllocationCounter::Total() {
    return g_allocations;
}

long kerbside::AllocationCounter::DriverTotal() {
    return g_driverAllocations;
}

void kerbside::AllocationCounter::SetTellDriversApart(bool on) {
    g_tellDriversApart = on;
}

void kerbside::AllocationCounter::ShowWhere(bool on) {
    g_showWhere = on;
}

// Every form is replaced, so that nothing allocated here is freed by another allocator's delete
// (the sanitizer build checks that pairing). They pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    Count();
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    Count();
    std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return operator new(size, align);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
