/*
 * Passes scene requests and queries straight to the current Engine and keeps no state itself.
 */
#include "core/SceneManager.hpp"

#include "core/Engine.hpp"

namespace kerbside {

bool SceneManager::LoadScene(int index) {
    return Engine::Current().RequestSceneLoad(index);
}

int SceneManager::GetActiveSceneIndex() {
    return Engine::Current().activeSceneIndex();
}

} // namespace kerbside
