#include "app/window/PointerRouter.hpp"

#include "app/window/AdvertCardView.hpp"
#include "app/window/WidgetOrder.hpp"
#include "core/AdvertCard.hpp"
#include "core/Engine.hpp"
#include "core/Widget.hpp"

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
        // While an advert is up it takes every tap (on release, over its buttons).
        if (AdvertCard::showing() || !Engine::HasCurrent())
            return;
        // Hit in drawing order, so the fade overlay takes the taps meant for what lies under it.
        m_pointer.Down(e.id, e.x, e.y, WidgetOrder::Visible(Engine::Current()), layout);
        break;
    case PointerEvent::Kind::Move:
        if (!m_pointer.IsCaptured(e.id))
            return;
        m_pointer.Move(e.id, e.x, e.y, layout);
        break;
    case PointerEvent::Kind::Up:
        if (AdvertCard::showing())
            AdvertCardView::Tap(e.x, e.y, layout);
        else
            m_pointer.Up(e.id, e.x, e.y, layout);
        break;
    case PointerEvent::Kind::CancelAll:
        m_pointer.CancelAll();
        break;
    }
    m_frameEvents.push_back(e);
}

void PointerRouter::EndFrame() {
    if (AdvertCard::showing())
        m_pointer.CancelAll();
    m_pointer.Refresh();
}

} // namespace kerbside
