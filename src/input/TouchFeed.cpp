/*
 * Reads text commands from a file or pipe and pushes them into SDL's event queue as finger and
 * sensor events. Pump gathers whatever bytes have arrived in m_pending, cuts off whole lines and
 * hands each to PushLine, until the text runs out or a wait holds it back. The last position of
 * each finger is remembered between lines, because a move needs it for its distance and an up for
 * its place.
 */
#include "input/TouchFeed.hpp"

#include "core/Log.hpp"
#include "input/ControlInput.hpp"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>

namespace kerbside {
namespace {

// The touch device the fed fingers claim to come from.
constexpr SDL_TouchID kFedTouchDevice = 1;
constexpr std::size_t kLongestLine = 256;

// SDL gives finger positions and movements as fractions of the window, so x = 640 in a window 1280
// wide becomes 0.5. The lower bound of 1 avoids dividing by zero when the window has no size.
void PushFinger(Uint32 type, long long id, float x, float y, float dx, float dy, int width, int height) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = kFedTouchDevice;
    e.tfinger.fingerId = id;
    e.tfinger.x = x / static_cast<float>(std::max(width, 1));
    e.tfinger.y = y / static_cast<float>(std::max(height, 1));
    e.tfinger.dx = dx / static_cast<float>(std::max(width, 1));
    e.tfinger.dy = dy / static_cast<float>(std::max(height, 1));
    e.tfinger.pressure = type == SDL_FINGERUP ? 0.f : 1.f;
    e.tfinger.timestamp = static_cast<Uint32>(SDL_GetTicks64());
    SDL_PushEvent(&e);
}

} // namespace

TouchFeed::~TouchFeed() {
    if (m_fd >= 0)
        close(m_fd);
}

bool TouchFeed::Open(const std::string& path) {
    // Not blocking: a pipe with no writer yet must not hold the game up.
    m_fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        Log::Line("cannot read the touch feed " + path + ": " + std::strerror(errno));
        return false;
    }
    Log::Line("touch feed: fingers and tilt come from " + path);
    return true;
}

// An id not seen before starts at (0, 0), so a move without a down measures its distance from that
// corner. The reference holds only until m_fingers next changes.
TouchFeed::Finger& TouchFeed::FingerOf(long long id) {
    for (Finger& f : m_fingers)
        if (f.id == id)
            return f;
    m_fingers.push_back({id, 0, 0});
    return m_fingers.back();
}

void TouchFeed::Pump(int windowWidth, int windowHeight, double nowSeconds) {
    if (m_fd < 0)
        return;
    char buffer[4096];
    ssize_t got = 0;
    // Ends at the end of a file, or when a pipe is empty or has no writer. None of these closes
    // the feed; the next Pump simply tries again.
    while ((got = read(m_fd, buffer, sizeof buffer)) > 0)
        m_pending.append(buffer, static_cast<std::size_t>(got));
    std::size_t end = 0;
    // A line without its newline yet stays in m_pending until the rest arrives.
    while (nowSeconds >= m_resumeAt && (end = m_pending.find('\n')) != std::string::npos) {
        const std::string line = m_pending.substr(0, end);
        m_pending.erase(0, end + 1);
        double wait = 0;
        if (!PushLine(line, windowWidth, windowHeight, wait))
            Log::Line("touch feed: not a command: " + line.substr(0, kLongestLine));
        // Counted from the time given to this Pump: a wait of 0.5 read at 10.0 holds the following
        // lines until the first Pump at 10.5 or later. They stay in m_pending meanwhile.
        if (wait > 0)
            m_resumeAt = nowSeconds + wait;
    }
}

bool TouchFeed::PushLine(const std::string& line, int width, int height, double& waitSeconds) {
    std::istringstream in(line);
    std::string command;
    if (!(in >> command) || command[0] == '#')
        return true;
    if (command == "down" || command == "move") {
        long long id = 0;
        float x = 0, y = 0;
        if (!(in >> id >> x >> y))
            return false;
        Finger& finger = FingerOf(id);
        // A down has no movement; a move from x = 100 to x = 130 has dx = 30.
        const float dx = command == "move" ? x - finger.x : 0, dy = command == "move" ? y - finger.y : 0;
        finger.x = x;
        finger.y = y;
        PushFinger(command == "down" ? SDL_FINGERDOWN : SDL_FINGERMOTION, id, x, y, dx, dy, width, height);
        return true;
    }
    if (command == "up") {
        long long id = 0;
        if (!(in >> id))
            return false;
        // A copy, because the erase below would leave a reference pointing at another finger or at
        // none.
        const Finger finger = FingerOf(id);
        m_fingers.erase(
            std::remove_if(m_fingers.begin(), m_fingers.end(), [id](const Finger& f) { return f.id == id; }),
            m_fingers.end());
        PushFinger(SDL_FINGERUP, id, finger.x, finger.y, 0, 0, width, height);
        return true;
    }
    if (command == "tilt") {
        SDL_Event e{};
        e.type = SDL_SENSORUPDATE;
        // This id is how ControlInput::HandleEvent recognises a fed reading.
        e.sensor.which = ControlInput::kFedAccelerometer;
        if (!(in >> e.sensor.data[0] >> e.sensor.data[1] >> e.sensor.data[2]))
            return false;
        SDL_PushEvent(&e);
        return true;
    }
    if (command == "wait") {
        double seconds = 0;
        if (!(in >> seconds) || seconds < 0)
            return false;
        waitSeconds = seconds;
        return true;
    }
    return false;
}

} // namespace kerbside
