/*
 * Holds one purchase as a callback while a dialog asks about it; an empty callback means that
 * nothing is being asked. Ask stores it and shows the dialog, Yes runs it, and No drops it, as
 * Update does once the dialog is off screen.
 */
#include "hub/ShopConfirm.hpp"

#include "core/lang/Texts.hpp"
#include "hub/SceneAccess.hpp"

#include <utility>

namespace kerbside {

std::string ShopConfirm::QuestionFor(const std::string& item, const std::string& price) {
    return price.empty() ? Texts::Format("shop.confirmWithoutPrice", {item})
                         : Texts::Format("shop.confirm", {item, price});
}

// A new question replaces the pending one, whose purchase is then never run.
void ShopConfirm::Ask(const std::string& item, const std::string& price, std::function<void()> purchase) {
    m_purchase = std::move(purchase);
    SceneAccess::SetText(question, QuestionFor(item, price));
    SceneAccess::Show(panelConfirm);
}

void ShopConfirm::Yes() {
    // Taken out first: the purchase runs once even if it asks again.
    std::function<void()> purchase = std::move(m_purchase);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly; IsAsking
    // depends on it.
    m_purchase = nullptr;
    // Hidden before the purchase runs, so that a purchase which asks again keeps its new dialog on
    // screen.
    SceneAccess::Hide(panelConfirm);
    if (purchase)
        purchase();
}

void ShopConfirm::No() {
    m_purchase = nullptr;
    SceneAccess::Hide(panelConfirm);
}

void ShopConfirm::Update() {
    if (IsAsking() && !(panelConfirm && panelConfirm->gameObject().activeInHierarchy()))
        No();
}

} // namespace kerbside
