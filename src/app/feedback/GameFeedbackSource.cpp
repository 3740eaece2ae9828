/*
 * Gathers game happenings for the effects to collect: knocks are polled from a probe on the
 * player's car, while delivery rewards are pushed in by an event sink and wait in a list until
 * taken. Each take empties what was gathered, so a happening is handed out once. The fade and the
 * coin label are read afresh from the hub on each call.
 */
#include "app/feedback/GameFeedbackSource.hpp"

#include "core/Engine.hpp"
#include "core/EventLog.hpp"
#include "core/Image.hpp"
#include "core/SceneObject.hpp"
#include "core/Text.hpp"
#include "hub/Controller.hpp"
#include "taxi/TaxiEvents.hpp"

#include <cmath>
#include <variant>

namespace kerbside {
namespace {

int WholeOf(const EventLog::Value* value) {
    if (!value)
        return 0;
    if (auto* i = std::get_if<int>(value))
        return *i;
    if (auto* l = std::get_if<long long>(value))
        return static_cast<int>(*l);
    if (auto* d = std::get_if<double>(value))
        return static_cast<int>(std::lround(*d));
    return 0;
}

} // namespace

GameFeedbackSource::GameFeedbackSource() {
    m_rewards.reserve(4);
    // The sink captures this, so the destructor has to remove it before the object goes.
    m_sink = EventLog::AddSink([this](const EventLog::Event& e) {
        if (TaxiEvents::kDelivery.Is(e))
            m_rewards.push_back(WholeOf(e.Find(TaxiEvents::kDelivery.Key("reward"))));
    });
}

GameFeedbackSource::~GameFeedbackSource() {
    EventLog::RemoveSink(m_sink);
}

void GameFeedbackSource::TakeHits(Engine& engine, std::vector<CarHit>& hits) {
    SceneObject* car = engine.FindWithTag("Player");
    // When another car carries the tag, the old probe is forgotten so that the next step finds or
    // adds one on the new car.
    if (car != m_car.get()) {
        m_car = car;
        m_probe = nullptr;
    }
    if (car && !m_probe) {
        CarHitProbe* probe = car->GetComponent<CarHitProbe>();
        m_probe = probe ? probe : &car->AddComponent<CarHitProbe>();
    }
    hits.clear();
    if (m_probe)
        m_probe->TakeHits(hits);
}

void GameFeedbackSource::TakeDeliveries(std::vector<int>& rewards) {
    // Swapping hands over the list without copying; whatever the caller had left in its own list
    // is then cleared.
    rewards.swap(m_rewards);
    m_rewards.clear();
}

// No value means there is no fade image to ask; an inactive image counts as fully clear, 0.
std::optional<float> GameFeedbackSource::FadeOpacity() const {
    if (!Controller::I || !Controller::I->blackColorImage)
        return std::nullopt;
    const Image& fade = *Controller::I->blackColorImage;
    return fade.gameObject().activeInHierarchy() ? fade.color.a : 0.f;
}

const Widget* GameFeedbackSource::BalanceLabel() const {
    return Controller::I && Controller::I->wallet.label ? Controller::I->wallet.label.get() : nullptr;
}

} // namespace kerbside
