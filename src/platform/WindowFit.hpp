#pragma once

namespace kerbside {

// The size of the game's first window: the size the player left it at when that still fits the
// screen, else the largest 16:9 window that fits the screen's usable area (the desktop less its
// panels), at most the default size.
class WindowFit {
  public:
    struct Size {
        int width = 0, height = 0;
        bool operator==(const Size&) const = default;
    };
    static constexpr Size kLargestDefault{1280, 720};
    // Smaller than this a remembered size is not taken (a window shrunk to nothing by accident).
    static constexpr Size kSmallestRemembered{320, 180};

    static Size FirstSize(Size usable, Size remembered, Size largest = kLargestDefault);
    static bool Remembered(Size size);
};

} // namespace kerbside
