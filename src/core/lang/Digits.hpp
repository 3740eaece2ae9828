#pragma once

#include <charconv>
#include <string_view>

namespace kerbside {

// A whole number written in decimal digits into a buffer of its own, as std::to_string writes it,
// for a text part made every frame without allocating.
class Digits {
  public:
    explicit Digits(long long number) {
        m_length = static_cast<std::size_t>(std::to_chars(m_buffer, m_buffer + sizeof m_buffer, number).ptr -
                                            m_buffer);
    }
    std::string_view text() const { return {m_buffer, m_length}; }

  private:
    char m_buffer[24];
    std::size_t m_length = 0;
};

} // namespace kerbside
