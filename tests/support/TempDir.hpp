#pragma once

#include <filesystem>
#include <string>

namespace kerbside {

// A fresh folder of its own under the system's temporary folder, removed with all it holds when the
// object goes, so tests that write files never see each other's.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

  private:
    std::filesystem::path m_path;
};

} // namespace kerbside
