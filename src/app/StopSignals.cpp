/*
 * Signal handlers set one shared flag, which received() reads; the constructor clears it before
 * installing them.
 */
#include "app/StopSignals.hpp"

namespace kerbside {
namespace {

volatile std::sig_atomic_t g_received = 0;

void Received(int) {
    g_received = 1;
}

} // namespace

StopSignals::StopSignals() {
    g_received = 0;
    struct sigaction stop {};
    stop.sa_handler = Received;
    sigemptyset(&stop.sa_mask);
    // Restartable system calls resume after the handler instead of failing with EINTR.
    stop.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i)
        sigaction(kSignals[i], &stop, &m_previous[i]);
}

StopSignals::~StopSignals() {
    for (int i = 0; i < 3; ++i)
        sigaction(kSignals[i], &m_previous[i], nullptr);
}

bool StopSignals::received() {
    return g_received != 0;
}

} // namespace kerbside
