#pragma once

#include <istream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kerbside {

// Which folders of src/ each folder may include, read from lines "folder: other other". A folder
// always includes itself; a folder not in the table is unknown, so a new folder has to be placed.
class LayerTable {
  public:
    static LayerTable Read(std::istream& in);

    bool Knows(const std::string& folder) const { return m_below.contains(folder); }
    bool Allows(const std::string& from, const std::string& to) const;
    // A chain of folders that leads back to its start ("a b a"), or empty when the layers are a
    // proper order from top to bottom.
    std::vector<std::string> FindCycle() const;

  private:
    bool Visit(const std::string& folder, std::map<std::string, int>& state,
               std::vector<std::string>& path) const;

    std::map<std::string, std::set<std::string>> m_below;
};

} // namespace kerbside
