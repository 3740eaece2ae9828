/*
 * Hands live objects to the current engine for destruction, doing nothing when no engine exists,
 * and aborts the process when an empty reference is used.
 */
#include "core/Object.hpp"

#include <cstdlib>
#include <string>

#include "core/Engine.hpp"
#include "core/Log.hpp"
#include "core/Ref.hpp"

namespace kerbside {

void Object::Destroy(Object* object) {
    if (!object || !object->IsAlive() || !Engine::HasCurrent())
        return;
    Engine::Current().Destroy(object);
}

void FailEmptyRef(const char* typeName) {
    Log::Line(std::string("a reference to a destroyed or missing ") + typeName + " was used");
    std::abort();
}

} // namespace kerbside
