#pragma once

#include "core/Button.hpp"
#include "core/Component.hpp"
#include "core/Image.hpp"
#include "core/Ref.hpp"

namespace kerbside {

// The main menu: three groups of buttons, and the loading of the playing scenes by index.
class Menu : public Component {
  public:
    Ref<Button> play;
    Ref<Button> withoutTraffic;
    Ref<Button> withTraffic;
    Ref<Button> otherRejims;
    Ref<Button> lastMenu;
    Ref<Button> exit;
    Ref<Button> textWorning;
    Ref<Image> panelRejims;

    void Play();
    void OtherRejims();
    void LastMenu();
    void ExitAndCloseGame();
    void WithoutTrafScene();
    void WithTrafScene();
    void StartSnakeRun(int snakeMode);

  private:
    void ShowCityChoice();
    void HideCityChoice();
};

} // namespace kerbside
