#pragma once

namespace kerbside {

// One text of a language table: a stable id the code asks for, and what the player reads. Parts
// of a text filled in at run time are written {1}, {2}, … in the order they are given.
struct TextEntry {
    const char* id;
    const char* text;
};

} // namespace kerbside
