/*
 * Keeps a process-wide table from path to factory and hands out shared, lazily built resources.
 * Registering only stores the factory; the first load that matches in path and type runs it, and
 * later loads share the result.
 */
#include "core/Resources.hpp"

#include <map>

#include "core/Log.hpp"

namespace kerbside {
namespace {

struct Entry {
    std::type_index type;
    std::function<std::shared_ptr<void>()> factory;
    // Null until a load has succeeded; a factory that returns null is therefore run again on the
    // next load.
    std::shared_ptr<void> loaded;
};

std::map<std::string, Entry>& Registry() {
    static std::map<std::string, Entry> registry;
    return registry;
}

} // namespace

void Resources::RegisterErased(const std::string& path, std::type_index type,
                               std::function<std::shared_ptr<void>()> factory) {
    // Registering a path again replaces the whole entry, including its loaded object, so the next
    // load runs the new factory while earlier holders keep the old object.
    Registry().insert_or_assign(path, Entry{type, std::move(factory), nullptr});
}

std::shared_ptr<void> Resources::LoadErased(const std::string& path, std::type_index type) {
    auto it = Registry().find(path);
    if (it == Registry().end()) {
        Log::Line("resource \"" + path + "\" not found");
        return nullptr;
    }
    // The types must match exactly, a base class does not count: Load casts the returned pointer
    // statically and relies on this test.
    if (it->second.type != type) {
        Log::Line("resource \"" + path + "\" is not of the requested type");
        return nullptr;
    }
    // Loaded once and shared, as assets are.
    if (!it->second.loaded)
        it->second.loaded = it->second.factory();
    return it->second.loaded;
}

bool Resources::Exists(const std::string& path) {
    return Registry().count(path) > 0;
}

} // namespace kerbside
