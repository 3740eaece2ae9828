#pragma once

#include "layering/IncludeScanner.hpp"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kerbside {

// Finds the forward declarations (`class Reclam;`) of types another folder defines: a reference
// to that folder as binding as an include, though no include shows it. A type's folder is where
// its definition (`class X {`, `struct X : Base {`) stands; a name defined in no folder (a
// library's type) or in several is left out, as it names no one folder.
class ForwardDeclarationScanner {
  public:
    // `tree` is scanned for declarations; `definitions` are the trees whose folders own types.
    static std::vector<IncludeEdge> Scan(const IncludeRoot& tree,
                                         const std::vector<IncludeRoot>& definitions);

  private:
    using Owners = std::map<std::string, std::set<std::string>>;
    static Owners DefiningFolders(const std::vector<IncludeRoot>& trees);
};

} // namespace kerbside
