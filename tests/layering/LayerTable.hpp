#pragma once

#include <istream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kerbside {

// Which folders of src/ each folder may include, read from lines "folder: other other". A folder
// always includes itself; a folder inside a listed one belongs to it unless listed itself, and a
// folder under none of the table's is unknown, so a new top folder has to be placed. The tests
// stand on the layers they test: tests/X, unless listed itself, may include what X may, X, its own
// folder and the tests' shared support (tests/support, which has a line of its own). A bench
// program is named by its file ("bench/PhysicsStepBench") and has a line of its own.
class LayerTable {
  public:
    static LayerTable Read(std::istream& in);

    bool Knows(const std::string& folder) const { return !LayerOf(folder).empty(); }
    // The layer a folder belongs to: the folder itself when the table lists it, else the nearest
    // folder above it that the table lists (src/core/lang is part of core), else empty.
    std::string LayerOf(const std::string& folder) const;
    bool Allows(const std::string& from, const std::string& to) const;
    // Every layer the table lists, in no particular order.
    std::vector<std::string> Layers() const;
    const std::set<std::string>& Below(const std::string& layer) const;
    // A chain of folders that leads back to its start ("a b a"), or empty when the layers are a
    // proper order from top to bottom.
    std::vector<std::string> FindCycle() const;

  private:
    static constexpr const char* kTestsPrefix = "tests/";
    static constexpr const char* kTestSupport = "tests/support";
    bool AllowsAsTestOf(const std::string& tested, const std::string& from, const std::string& to) const;
    bool Visit(const std::string& folder, std::map<std::string, int>& state,
               std::vector<std::string>& path) const;

    std::map<std::string, std::set<std::string>> m_below;
};

} // namespace kerbside
