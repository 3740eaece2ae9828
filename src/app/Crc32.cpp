/*
 * Updates the checksum with one table lookup per byte; the state lasts between calls, so pieces
 * added in order give the value of the whole.
 */
#include "app/Crc32.hpp"

#include <array>

namespace kerbside {
namespace {

constexpr std::array<std::uint32_t, 256> MakeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        // Each step shifts out the lowest bit.
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kTable = MakeTable();

} // namespace

void Crc32::Add(std::string_view bytes) {
    for (char ch : bytes)
        m_state = kTable[(m_state ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (m_state >> 8);
}

} // namespace kerbside
