/*
 * Ties a uniquely named folder on disk to the lifetime of one object.
 */
#include "support/TempDir.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace kerbside {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kerbside-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs a writable copy that ends in a
    // null.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error(std::string("cannot create a temporary folder: ") + std::strerror(errno));
    }
    m_path = buffer.data();
}

TempDir::~TempDir() {
    // With an error_code a failed removal is not thrown out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace kerbside
