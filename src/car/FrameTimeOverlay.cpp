#include "car/FrameTimeOverlay.hpp"

#include <cmath>
#include <cstdio>

#include "core/GuiOverlay.hpp"
#include "core/Time.hpp"
#include "services/GameSettings.hpp"

namespace kerbside {
namespace {

constexpr float kSmoothing = 0.1f;
constexpr float kBoxWidth = 200;
constexpr float kBoxHeight = 32;

// A number rounded to `decimals` places, halves away from zero, as the overlay's format does.
double RoundAway(double value, int decimals) {
    double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

} // namespace

void FrameTimeOverlay::Update() {
    deltatime += (Time::unscaledDeltaTime() - deltatime) * kSmoothing;
}

void FrameTimeOverlay::OnGUI() {
    // The player may turn the overlay off in the settings.
    if (!GameSettings::Current().frameTimeOverlay)
        return;
    char text[kOverlayTextSize];
    WriteOverlayText(deltatime, text);
    GuiOverlay::Box(0, 0, kBoxWidth, kBoxHeight, static_cast<const char*>(text));
}

std::string FrameTimeOverlay::OverlayText(float frameSeconds) {
    char text[kOverlayTextSize];
    WriteOverlayText(frameSeconds, text);
    return text;
}

void FrameTimeOverlay::WriteOverlayText(float frameSeconds, char (&text)[kOverlayTextSize]) {
    float msec = frameSeconds * 1000.0f;
    // Before the first frame there is no frame time yet: the rate reads 0 instead of dividing by it.
    float fps = frameSeconds > 0 ? 1.0f / frameSeconds : 0.f;
    std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", RoundAway(msec, 1), RoundAway(fps, 0));
}

} // namespace kerbside
