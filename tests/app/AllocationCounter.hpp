#pragma once

namespace kerbside {

// How many C++ allocations the test program has made so far (every form of operator new is
// replaced in this program to count them), to show that a warm frame makes none.
long AllocationCount();

} // namespace kerbside
