/*
 * Moves the main menu between its views by showing and hiding scene objects, and loads the playing
 * scenes. Play leads to the city choice, OtherRejims from there to the panel of modes, and
 * LastMenu back to the city choice.
 */
#include "hub/Menu.hpp"

#include "core/Application.hpp"
#include "core/SceneManager.hpp"
#include "hub/SceneAccess.hpp"
#include "hub/SceneNumbers.hpp"

namespace kerbside {

void Menu::ShowCityChoice() {
    SceneAccess::Show(withoutTraffic);
    SceneAccess::Show(withTraffic);
    SceneAccess::Show(otherRejims);
    SceneAccess::Show(textWorning);
}

void Menu::HideCityChoice() {
    SceneAccess::Hide(withoutTraffic);
    SceneAccess::Hide(withTraffic);
    SceneAccess::Hide(otherRejims);
    SceneAccess::Hide(textWorning);
}

void Menu::Play() {
    SceneAccess::Hide(play);
    SceneAccess::Hide(exit);
    ShowCityChoice();
}

void Menu::OtherRejims() {
    HideCityChoice();
    SceneAccess::Show(panelRejims);
    SceneAccess::Show(lastMenu);
}

void Menu::LastMenu() {
    SceneAccess::Hide(lastMenu);
    SceneAccess::Hide(panelRejims);
    ShowCityChoice();
}

void Menu::ExitAndCloseGame() {
    Application::Quit();
}

void Menu::WithoutTrafScene() {
    SceneManager::LoadScene(SceneNumbers::kCity);
}

void Menu::WithTrafScene() {
    SceneManager::LoadScene(SceneNumbers::kCityWithTraffic);
}

// The argument is the scene's own number, not a variant counted from zero: the snake scenes run
// from 3 to 7.
void Menu::StartSnakeRun(int snakeMode) {
    SceneManager::LoadScene(snakeMode);
}

} // namespace kerbside
