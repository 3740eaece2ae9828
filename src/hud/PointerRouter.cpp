#include "hud/PointerRouter.hpp"

#include "core/AdvertCard.hpp"
#include "core/Engine.hpp"
#include "core/Widget.hpp"
#include "hud/AdvertCardView.hpp"
#include "hud/WidgetOrder.hpp"

#include <algorithm>

namespace kerbside {

void PointerRouter::BeginFrame() {
    m_frameEvents.clear();
    // Widgets hidden by the last frame let go before this frame's pointers arrive.
    m_pointer.Refresh();
}

void PointerRouter::Handle(const PointerEvent& e) {
    HudLayout layout(e.screenWidth, e.screenHeight);
    switch (e.kind) {
    case PointerEvent::Kind::Down:
        ForgetDown(e.id);
        m_downs.push_back({e.id, e.x, e.y});
        // While an advert is up it takes every tap (on release, over its buttons); a recording keeps
        // the press, which decides what the release does.
        if (AdvertCard::showing())
            break;
        if (!Engine::HasCurrent())
            return;
        // Hit in drawing order, so the fade overlay takes the taps meant for what lies under it.
        m_pointer.Down(e.id, e.x, e.y, WidgetOrder::Visible(Engine::Current()), layout);
        break;
    case PointerEvent::Kind::Move:
        if ((!m_pointer.IsCaptured(e.id) && !m_pointer.IsFree(e.id)) || !Engine::HasCurrent())
            return;
        m_pointer.Move(e.id, e.x, e.y, WidgetOrder::Visible(Engine::Current()), layout);
        break;
    case PointerEvent::Kind::Up: {
        auto down =
            std::find_if(m_downs.begin(), m_downs.end(), [&](const DownAt& d) { return d.id == e.id; });
        const float downX = down != m_downs.end() ? down->x : e.x,
                    downY = down != m_downs.end() ? down->y : e.y;
        ForgetDown(e.id);
        if (AdvertCard::showing())
            AdvertCardView::Tap(downX, downY, e.x, e.y, layout);
        else
            m_pointer.Up(e.id, e.x, e.y, layout);
        break;
    }
    case PointerEvent::Kind::CancelAll:
        m_downs.clear();
        m_pointer.CancelAll();
        break;
    }
    m_frameEvents.push_back(e);
}

void PointerRouter::ForgetDown(std::int64_t id) {
    m_downs.erase(
        std::remove_if(m_downs.begin(), m_downs.end(), [id](const DownAt& d) { return d.id == id; }),
        m_downs.end());
}

void PointerRouter::EndFrame() {
    if (AdvertCard::showing())
        m_pointer.CancelAll();
    m_pointer.Refresh();
}

} // namespace kerbside
