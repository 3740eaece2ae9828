#pragma once

#include <memory>
#include <vector>

#include "core/Color.hpp"
#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "core/Vector3.hpp"

namespace kerbside {

class MeshRenderer;
struct Mesh;

// A small particle system: puffs of smoke or dust that rise, swell and fade where a wheel slips.
// The puffs are a fixed pool of children, reused oldest first, so a long drift allocates nothing.
class PuffEmitter : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kUpdate;
    static constexpr const char* kParticlesTag = "Particles";
    // Each puff's object: the renderer draws these as soft round billboards, not as their mesh.
    static constexpr const char* kPuffName = "Puff";

    Color color = {0.82f, 0.82f, 0.84f, 0.7f};
    float startSize = 0.35f;
    float endSize = 1.4f;
    float lifetime = 0.9f;
    float riseSpeed = 0.7f;
    int poolSize = 48;

    void Awake() override;
    void Update() override;

    // Lets a puff go at a world position.
    void Emit(Vector3 position);
    int livePuffs() const;

  private:
    struct Puff {
        Ref<SceneObject> object;
        Ref<MeshRenderer> renderer;
        float age = 0;
        bool live = false;
    };

    void BuildPool();
    void Age(Puff& puff, float deltaTime);

    std::vector<Puff> m_puffs;
    std::shared_ptr<const Mesh> m_mesh;
    size_t m_next = 0;
};

} // namespace kerbside
