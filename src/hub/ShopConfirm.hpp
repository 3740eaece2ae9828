#pragma once

#include "core/Component.hpp"
#include "core/Image.hpp"
#include "core/Ref.hpp"
#include "core/Text.hpp"

#include <functional>
#include <string>

namespace kerbside {

// The question a shop item asks before it is bought: a tap on the item only shows the dialog,
// "Да" runs the purchase once, "Нет" forgets it. A dialog that goes away with the shop (closed,
// or the game continued) forgets its question too.
class ShopConfirm : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kUpdate;
    Ref<Image> panelConfirm;
    Ref<Text> question;

    // "Купить «item» за price?", or without the price when there is none.
    static std::string QuestionFor(const std::string& item, const std::string& price);

    void Ask(const std::string& item, const std::string& price, std::function<void()> purchase);
    void Yes();
    void No();
    bool IsAsking() const { return m_purchase != nullptr; }

    void Update() override;

  private:
    std::function<void()> m_purchase;
};

} // namespace kerbside
