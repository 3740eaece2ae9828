#pragma once

#include <memory>
#include <string>

namespace kerbside {

class NxSurfacePreset;

// The ground surfaces as data: assets/Surfaces/SurfacePreset.json, with the preset's own field
// names. A field left out keeps its default; every value given is checked for its type and a
// sane range (pool sizes, slips, colours), and a fault names the file and the entry.
class SurfacePresetAsset {
  public:
    static std::string DefaultPath();
    // Throw an AssetError naming the source and the entry at fault.
    static std::shared_ptr<NxSurfacePreset> Read(const std::string& text, const std::string& sourceName);
    static std::shared_ptr<NxSurfacePreset> ReadFile(const std::string& path);
    // The same, but a preset that cannot be used gives no surfaces (and a line in the debug log),
    // so the cars keep their own grip: for loading during play, after the game has checked the file.
    static std::shared_ptr<NxSurfacePreset> Parse(const std::string& text, const std::string& sourceName);
    static std::shared_ptr<NxSurfacePreset> Load(const std::string& path);
    static void Register(const std::string& path = DefaultPath());
};

} // namespace kerbside
