#include "services/Browser.hpp"

#include "core/Application.hpp"
#include "core/Log.hpp"

namespace kerbside {
namespace {

constexpr char kScheme[] = "https://";
constexpr size_t kSchemeLength = sizeof(kScheme) - 1;

// No spaces or control characters: an address is one word, nothing a program could read as more.
bool IsPlainAddressCharacter(unsigned char c) {
    return c > 0x20 && c != 0x7f;
}

} // namespace

bool Browser::IsAllowed(const std::string& address) {
    if (address.size() <= kSchemeLength || address.compare(0, kSchemeLength, kScheme) != 0)
        return false;
    for (unsigned char c : address)
        if (!IsPlainAddressCharacter(c))
            return false;
    // Nothing a shell would expand, should the address ever reach one.
    return address.find("$(") == std::string::npos && address.find('`') == std::string::npos;
}

bool Browser::Open(const std::string& address) {
    if (!IsAllowed(address)) {
        Log::Warning("the browser opens only https addresses; refused \"" + address + "\"");
        return false;
    }
    Application::OpenURL(address);
    return true;
}

} // namespace kerbside
