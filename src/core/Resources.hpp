#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace kerbside {

// Resources loaded by path ("Surfaces/SurfacePreset"). Each path is registered with a factory at
// start-up; a load of an unknown path or of the wrong type gives nothing.
class Resources {
  public:
    template <class T>
    static void Register(const std::string& path, std::function<std::shared_ptr<T>()> factory) {
        RegisterErased(path, typeid(T), [f = std::move(factory)]() -> std::shared_ptr<void> { return f(); });
    }

    template <class T> static std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(LoadErased(path, typeid(T)));
    }

    static bool Exists(const std::string& path);

  private:
    static void RegisterErased(const std::string& path, std::type_index type,
                               std::function<std::shared_ptr<void>()> factory);
    static std::shared_ptr<void> LoadErased(const std::string& path, std::type_index type);
};

} // namespace kerbside
