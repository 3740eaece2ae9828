/*
 * Connects scene numbers with the builders that fill those scenes, and gives startup a description
 * of the scenes and an early check of their data. RegisterAll empties the registry first, so
 * calling it again starts afresh.
 */
#include "scenes/GameScenes.hpp"

#include "scenes/AssetFolder.hpp"

#include "core/Engine.hpp"
#include "hub/SceneNumbers.hpp"
#include "scenes/CityScene.hpp"
#include "scenes/MenuSceneBuilder.hpp"
#include "scenes/SnakeSceneBuilder.hpp"
#include "scenes/SurfacePresetAsset.hpp"

namespace kerbside {

void GameScenes::RegisterAll() {
    Engine::ClearSceneRegistry();
    SurfacePresetAsset::Register();
    Engine::RegisterScene(SceneNumbers::kMenu, [](Engine& e) { MenuSceneBuilder::Build(e); });
    Engine::RegisterScene(SceneNumbers::kCity, [](Engine& e) { CityScene::Build(e, false); });
    Engine::RegisterScene(SceneNumbers::kCityWithTraffic, [](Engine& e) { CityScene::Build(e, true); });
    for (int i = 0; i < SnakeSceneBuilder::kVariantCount; ++i) {
        int index = SnakeSceneBuilder::kFirstSceneIndex + i;
        // index is copied into the lambda, as the loop has moved on by the time the scene is
        // built. The first variant is scene 3 and the fifth is 7.
        Engine::RegisterScene(index, [index](Engine& e) { SnakeSceneBuilder::Build(e, index); });
    }
}

std::string GameScenes::Describe() {
    using namespace SceneNumbers;
    return "scenes: " + std::to_string(kMenu) + " menu, " + std::to_string(kCity) + " city, " +
           std::to_string(kCityWithTraffic) + " city with traffic, " + std::to_string(kFirstSnake) + "-" +
           std::to_string(kLastSnake) + " snake variants";
}

void GameScenes::CheckAssets() {
    // Both results are dropped; the calls matter for what they throw.
    CityScene::Layout();
    SurfacePresetAsset::ReadFile(SurfacePresetAsset::DefaultPath());
}

std::string GameScenes::DefaultOperatorSettingsPath() {
    return (AssetFolder::Path() / "operator-settings.sample.json").string();
}

} // namespace kerbside
