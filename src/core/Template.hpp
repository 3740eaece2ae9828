#pragma once

#include <functional>
#include <string>

#include "core/Quaternion.hpp"
#include "core/Vector3.hpp"

namespace kerbside {

class SceneObject;

// A stored object: a builder that makes a fresh object tree, with its stored pose. Instantiating
// runs the builder into the current scene and then Awake of every new component.
class Template {
  public:
    using Builder = std::function<void(SceneObject& root)>;

    Template() = default;
    Template(std::string name, Builder builder, Vector3 position = {}, Quaternion rotation = {})
        : position(position), rotation(rotation), m_name(std::move(name)), m_builder(std::move(builder)) {}

    Vector3 position;
    Quaternion rotation;

    explicit operator bool() const { return static_cast<bool>(m_builder); }
    const std::string& name() const { return m_name; }
    // Returns nullptr for an empty template.
    SceneObject* Instantiate() const;

  private:
    std::string m_name;
    Builder m_builder;
};

} // namespace kerbside
