/*
 * Reads the layering table and decides whether one folder may refer to another. Read fills
 * m_below, from each listed layer to the layers it may use; LayerOf brings any folder to the
 * nearest listed one, and Allows compares the results. Test folders without a line of their own
 * take the way through AllowsAsTestOf. Permission is not passed on from layer to layer, and
 * FindCycle walks the same map depth first.
 */
#include "layering/LayerTable.hpp"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace kerbside {

LayerTable LayerTable::Read(std::istream& in) {
    LayerTable table;
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        const auto colon = line.find(':');
        if (colon == std::string::npos) {
            // '\r' counts as blank, so an empty line in a file with Windows line ends is no error.
            if (line.find_first_not_of(" \t\r") != std::string::npos)
                throw std::runtime_error("layer table line without a colon: " + line);
            continue;
        }
        std::istringstream from(line.substr(0, colon));
        std::string folder;
        from >> folder;
        // The entry is made even when no targets follow: "core:" has to make core known. A second
        // line for the same folder adds to the first.
        auto& below = table.m_below[folder];
        std::istringstream targets(line.substr(colon + 1));
        for (std::string to; targets >> to;)
            below.insert(to);
    }
    return table;
}

std::string LayerTable::LayerOf(const std::string& folder) const {
    // "core/lang/x" is tried as it stands, then as "core/lang", then as "core"; each round is
    // shorter, so the loop ends.
    for (std::string candidate = folder; !candidate.empty();) {
        if (m_below.contains(candidate))
            return candidate;
        const auto slash = candidate.rfind('/');
        candidate = slash == std::string::npos ? std::string() : candidate.substr(0, slash);
    }
    return {};
}

bool LayerTable::Allows(const std::string& fromFolder, const std::string& toFolder) const {
    const std::string prefix = kTestsPrefix;
    if (LayerOf(fromFolder).empty() && fromFolder.starts_with(prefix))
        return AllowsAsTestOf(fromFolder.substr(prefix.size()), fromFolder, toFolder);
    const std::string from = LayerOf(fromFolder), to = LayerOf(toFolder);
    // This has to come before the comparison below: two unknown folders both give an empty layer
    // and would otherwise count as the same one.
    if (from.empty() || to.empty())
        return false;
    if (from == to)
        return true;
    const auto found = m_below.find(from);
    return found != m_below.end() && found->second.contains(to);
}

bool LayerTable::AllowsAsTestOf(const std::string& tested, const std::string& from,
                                const std::string& to) const {
    if (LayerOf(tested).empty())
        return to == from;
    // `to == from` compares full folder names, not layers. The call back to Allows cannot return
    // here, since `tested` is known to have a layer by now.
    return to == from || LayerOf(to) == kTestSupport || Allows(tested, to);
}

std::vector<std::string> LayerTable::Layers() const {
    std::vector<std::string> layers;
    for (const auto& [layer, below] : m_below)
        layers.push_back(layer);
    return layers;
}

const std::set<std::string>& LayerTable::Below(const std::string& layer) const {
    // Static because a reference to it is returned and has to outlive the call.
    static const std::set<std::string> none;
    const auto found = m_below.find(layer);
    return found == m_below.end() ? none : found->second;
}

std::vector<std::string> LayerTable::FindCycle() const {
    std::map<std::string, int> state; // 0 unseen, 1 on the current path, 2 done
    std::vector<std::string> path;
    for (const auto& [folder, below] : m_below)
        if (Visit(folder, state, path))
            return path;
    return {};
}

bool LayerTable::Visit(const std::string& folder, std::map<std::string, int>& state,
                       std::vector<std::string>& path) const {
    if (state[folder] == 2)
        return false;
    path.push_back(folder);
    if (state[folder] == 1) {
        // The folder was pushed a second time just before, which closes the chain. What led up to
        // the cycle is cut off: "x a b a" becomes "a b a".
        path.erase(path.begin(), std::find(path.begin(), path.end(), folder));
        return true;
    }
    state[folder] = 1;
    // A target without a line ends the walk there. A layer that lists itself is no cycle, as
    // Allows lets it refer to itself anyway.
    if (const auto found = m_below.find(folder); found != m_below.end())
        for (const auto& to : found->second)
            if (to != folder && Visit(to, state, path))
                return true;
    state[folder] = 2;
    // Only a folder without a cycle is taken off again; when one is found, the path is left as it
    // is, being the answer.
    path.pop_back();
    return false;
}

} // namespace kerbside
