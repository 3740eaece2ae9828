/*
 * Gives callers the installed settings store, or a memory store when none is installed.
 */
#include "core/SettingsStore.hpp"

#include "core/MemorySettingsStore.hpp"

namespace kerbside {

namespace {

SettingsStore*& InstalledStore() {
    static SettingsStore* installed = nullptr;
    return installed;
}

SettingsStore& FallbackStore() {
    // Lives until the program ends, so its values are still there after another store is installed
    // and removed.
    static MemorySettingsStore fallback;
    return fallback;
}

} // namespace

SettingsStore& SettingsStore::Current() {
    SettingsStore* installed = InstalledStore();
    return installed != nullptr ? *installed : FallbackStore();
}

void SettingsStore::Install(SettingsStore* store) {
    InstalledStore() = store;
}

} // namespace kerbside
