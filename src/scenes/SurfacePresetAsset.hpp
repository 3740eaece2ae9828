#pragma once

#include <memory>
#include <string>

namespace kerbside {

class SurfacePresetTable;

// The ground surfaces as data: assets/Surfaces/SurfacePreset.json, with the preset's own field
// names. A field left out keeps its default; every value given is checked for its type and a
// sane range (pool sizes, slips, colours), and a fault names the file and the entry.
class SurfacePresetAsset {
  public:
    static std::string DefaultPath();
    // Throw an AssetError naming the source and the entry at fault.
    static std::shared_ptr<SurfacePresetTable> Read(const std::string& text, const std::string& sourceName);
    static std::shared_ptr<SurfacePresetTable> ReadFile(const std::string& path);
    // The same, but a preset that cannot be used gives no surfaces (and a line in the debug log),
    // so the cars keep their own grip: for loading during play, after the game has checked the file.
    static std::shared_ptr<SurfacePresetTable> Parse(const std::string& text, const std::string& sourceName);
    static std::shared_ptr<SurfacePresetTable> Load(const std::string& path);
    static void Register(const std::string& path = DefaultPath());
};

} // namespace kerbside
