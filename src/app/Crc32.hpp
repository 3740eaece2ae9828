#pragma once

#include <cstdint>
#include <string_view>

namespace kerbside {

// The CRC-32 of zip and PNG (reflected polynomial 0xEDB88320), fed a piece at a time.
class Crc32 {
  public:
    void Add(std::string_view bytes);
    std::uint32_t value() const { return ~m_state; }

  private:
    std::uint32_t m_state = 0xFFFFFFFFu;
};

} // namespace kerbside
