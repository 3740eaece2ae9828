#pragma once

#include <memory>
#include <string>

namespace kerbside {

class NxSurfacePreset;

// The ground surfaces as data: assets/Surfaces/SurfacePreset.json, with the preset's own field
// names. A field left out keeps its default; a file that cannot be read gives no surfaces (and a
// line in the debug log), so the cars keep their own grip.
class SurfacePresetAsset {
public:
    static std::string DefaultPath();
    static std::shared_ptr<NxSurfacePreset> Parse(const std::string& text, const std::string& sourceName);
    static std::shared_ptr<NxSurfacePreset> Load(const std::string& path);
    // Makes the resource "Surfaces/SurfacePreset" load from the file (read at the first load).
    static void Register(const std::string& path = DefaultPath());
};

} // namespace kerbside
