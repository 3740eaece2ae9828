/*
 * Maps scene indices to builder functions in the engine's registry and reads the data files ahead
 * of play. The registry is cleared before it is filled, so registering twice starts afresh.
 */
#include "scenes/GameScenes.hpp"

#include "core/Engine.hpp"
#include "scenes/CityScene.hpp"
#include "scenes/MenuSceneBuilder.hpp"
#include "scenes/SnakeSceneBuilder.hpp"
#include "scenes/SurfacePresetAsset.hpp"

namespace kerbside {

void GameScenes::RegisterAll() {
    Engine::ClearSceneRegistry();
    SurfacePresetAsset::Register();
    Engine::RegisterScene(0, [](Engine& e) { MenuSceneBuilder::Build(e); });
    Engine::RegisterScene(1, [](Engine& e) { CityScene::Build(e, false); });
    Engine::RegisterScene(2, [](Engine& e) { CityScene::Build(e, true); });
    for (int i = 0; i < SnakeSceneBuilder::kVariantCount; ++i) {
        int index = SnakeSceneBuilder::kFirstSceneIndex + i;
        // The lambda copies index, so each variant keeps its own number after the loop has moved
        // on.
        Engine::RegisterScene(index, [index](Engine& e) { SnakeSceneBuilder::Build(e, index); });
    }
}

// Written by hand: keep it in step with the indices registered above.
std::string GameScenes::Describe() { return "scenes: 0 menu, 1 city, 2 city with traffic, 3-7 snake variants"; }

void GameScenes::CheckAssets() {
    CityScene::Layout();
    SurfacePresetAsset::ReadFile(SurfacePresetAsset::DefaultPath());
}

std::string GameScenes::DefaultOperatorSettingsPath() {
    return std::string(KERBSIDE_ASSETS_DIR) + "/operator-settings.sample.json";
}

} // namespace kerbside
