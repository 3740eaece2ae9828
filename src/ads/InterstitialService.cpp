/*
 * One process-wide pointer, kept in a function-local static so it is ready even during static
 * initialisation, picks the service; the local fallback is built only when first needed.
 */
#include "ads/InterstitialService.hpp"

#include "ads/LocalInterstitialService.hpp"

namespace kerbside {
namespace {

InterstitialService*& Installed() {
    static InterstitialService* installed = nullptr;
    return installed;
}

} // namespace

InterstitialService& InterstitialService::Current() {
    if (Installed())
        return *Installed();
    static LocalInterstitialService fallback;
    return fallback;
}

void InterstitialService::Install(InterstitialService* service) {
    Installed() = service;
}

} // namespace kerbside
