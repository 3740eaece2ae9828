#include "AllocationCounter.hpp"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> g_allocations{0};
std::atomic<bool> g_showWhere{false};
// backtrace() may allocate the first time it runs: that allocation is not shown again.
thread_local bool t_showing = false;

void Count() {
    ++g_allocations;
    if (!g_showWhere || t_showing)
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
