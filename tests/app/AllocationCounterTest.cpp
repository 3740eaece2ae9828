/*
 * Checks the allocation counter itself, so that a count of none elsewhere can be believed. One
 * test runs each way of allocating and expects exactly one; the other follows a counter through a
 * quiet stretch, two allocations and a restart.
 */
#include "AllocationCounter.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace kerbside {
namespace {

// Keeps the compiler from leaving out an allocation whose result is never used.
void* volatile kept = nullptr;
// A write to a volatile is a visible effect, so the pointer, and with it the allocation, has to
// exist.
void Keep(void* p) {
    kept = p;
}

TEST(AllocationCounter, CountsEveryFormOfNewOnce) {
    struct Form {
        const char* name;
        std::function<void()> allocate;
    };
    // An alignment of 64 is above what plain new promises on common platforms, so the compiler
    // picks the forms that take an alignment.
    struct alignas(64) Wide {
        char bytes[64];
    };
    const Form forms[] = {
        {"new",
         [] {
             auto* p = new int(1);
             Keep(p);
             delete p;
         }},
        {"new[]",
         [] {
             auto* p = new int[8];
             Keep(p);
             delete[] p;
         }},
        {"aligned new",
         [] {
             auto* p = new Wide;
             Keep(p);
             delete p;
         }},
        {"aligned new[]",
         [] {
             auto* p = new Wide[2];
             Keep(p);
             delete[] p;
         }},
        {"nothrow new",
         [] {
             auto* p = new (std::nothrow) int(1);
             Keep(p);
             delete p;
         }},
        {"a vector's room",
         [] {
             std::vector<int> v;
             v.reserve(100);
             Keep(v.data());
         }},
        {"a long string",
         [] {
             // Far too long for the room inside the string object, so it has to go to the heap.
             std::string s(200, 'x');
             Keep(s.data());
         }},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        // Made after the table and the trace message, since building those may allocate as well.
        AllocationCounter counter;
        form.allocate();
        EXPECT_EQ(counter.made(), 1);
    }
}

TEST(AllocationCounter, CountsFromItsStartOrRestartAndSeesNoneWhereNoneIsMade) {
    std::vector<int> kept;
    // The room is taken before the counter starts, so the sixteen pushes find it ready.
    kept.reserve(16);
    AllocationCounter counter;
    for (int i = 0; i < 16; ++i)
        kept.push_back(i); // within the room it has
    EXPECT_EQ(counter.made(), 0);
    auto one = std::make_unique<int>(1);
    auto two = std::make_unique<int>(2);
    EXPECT_EQ(counter.made(), 2);
    counter.Restart();
    EXPECT_EQ(counter.made(), 0);
    auto three = std::make_unique<int>(3);
    EXPECT_EQ(counter.made(), 1);
    // The total covers the whole program, so it can be larger than what one counter has seen since
    // its restart.
    EXPECT_GE(AllocationCounter::Total(), counter.made());
}

} // namespace
} // namespace kerbside
