#include "scenes/SurfacePresetAsset.hpp"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/Log.hpp"
#include "core/Resources.hpp"
#include "core/SceneObject.hpp"
#include "platform/PuffEmitter.hpp"
#include "vehicle/NxSurfacePreset.hpp"

namespace kerbside {
namespace {

using json = nlohmann::json;

template <class T>
void Read(const json& object, const char* key, T& field) {
    if (object.contains(key))
        field = object.at(key).get<T>();
}

template <class Slip>
void ReadCurve(const json& object, Slip& slip) {
    Read(object, "asymptoteslip", slip.asymptoteslip);
    Read(object, "asymptotevalue", slip.asymptotevalue);
    Read(object, "extremumslip", slip.extremumslip);
    Read(object, "extremumvalue", slip.extremumvalue);
    Read(object, "Stiffness", slip.Stiffness);
}

Color ReadColor(const json& value, Color fallback) {
    if (!value.is_array() || value.size() < 3)
        return fallback;
    Color c{value[0].get<float>(), value[1].get<float>(), value[2].get<float>(), fallback.a};
    if (value.size() > 3)
        c.a = value[3].get<float>();
    return c;
}

// A particle system described by its look: a puff emitter with these settings.
Template ReadParticleTemplate(const json& object) {
    PuffEmitter defaults;
    std::string name = object.value("name", std::string("Particles"));
    Color color = ReadColor(object.value("color", json()), defaults.color);
    float startSize = object.value("startSize", defaults.startSize);
    float endSize = object.value("endSize", defaults.endSize);
    float lifetime = object.value("lifetime", defaults.lifetime);
    float riseSpeed = object.value("riseSpeed", defaults.riseSpeed);
    int poolSize = object.value("poolSize", defaults.poolSize);
    return Template(name, [=](SceneObject& root) {
        root.tag = PuffEmitter::kParticlesTag;
        auto& emitter = root.AddComponent<PuffEmitter>();
        emitter.color = color;
        emitter.startSize = startSize;
        emitter.endSize = endSize;
        emitter.lifetime = lifetime;
        emitter.riseSpeed = riseSpeed;
        emitter.poolSize = poolSize;
    });
}

NxSurfacePreset::AddSurface ReadSurface(const json& object) {
    NxSurfacePreset::AddSurface s;
    Read(object, "SurfaceName", s.SurfaceName);
    Read(object, "usewheelfrictincurve", s.usewheelfrictincurve);
    Read(object, "TerrainName", s.TerrainName);
    Read(object, "IsTerrain", s.IsTerrain);
    Read(object, "EmitParticle", s.EmitParticle);
    Read(object, "TerrainTextureIndex", s.TerrainTextureIndex);
    Read(object, "TagName", s.TagName);
    Read(object, "clip", s.clip);
    if (object.contains("ParticleTemplate"))
        s.ParticleTemplate = ReadParticleTemplate(object.at("ParticleTemplate"));
    if (object.contains("forwardslip")) {
        const json& forward = object.at("forwardslip");
        ReadCurve(forward, s.forwardslip);
        Read(forward, "PhysicsWheelTagName", s.forwardslip.PhysicsWheelTagName);
    }
    if (object.contains("sideslip"))
        ReadCurve(object.at("sideslip"), s.sideslip);
    return s;
}

} // namespace

std::string SurfacePresetAsset::DefaultPath() { return std::string(KERBSIDE_ASSETS_DIR) + "/Surfaces/SurfacePreset.json"; }

std::shared_ptr<NxSurfacePreset> SurfacePresetAsset::Parse(const std::string& text, const std::string& sourceName) {
    auto preset = std::make_shared<NxSurfacePreset>();
    try {
        json root = json::parse(text);
        Read(root, "surfaceindex", preset->surfaceindex);
        if (root.contains("addsurface"))
            for (const json& surface : root.at("addsurface"))
                preset->addsurface.push_back(ReadSurface(surface));
    } catch (const json::exception& error) {
        Log::Line(sourceName + ": the surface preset cannot be read (" + error.what() + "); no surfaces");
        return std::make_shared<NxSurfacePreset>();
    }
    // One fold-out and one wheel-preset flag per surface, as the editing view keeps them.
    preset->m_surafaceFoldout.assign(preset->addsurface.size(), false);
    preset->physicswheelpreset.assign(preset->addsurface.size(), false);
    return preset;
}

std::shared_ptr<NxSurfacePreset> SurfacePresetAsset::Load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Line(path + ": the surface preset is missing; no surfaces");
        return std::make_shared<NxSurfacePreset>();
    }
    std::stringstream text;
    text << file.rdbuf();
    return Parse(text.str(), path);
}

void SurfacePresetAsset::Register(const std::string& path) {
    Resources::Register<SurfaceTable>(SurfaceTable::kResourcePath,
                                      [path]() -> std::shared_ptr<SurfaceTable> { return Load(path); });
}

} // namespace kerbside
