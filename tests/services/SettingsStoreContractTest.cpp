/*
 * Runs one set of typed tests against an in-memory store and a SQLite store, so that code written
 * against the shared interface can rely on the same behaviour from both. The fixture opens a
 * fresh, empty store for each test and the bodies reach it through the interface alone. Reads pass
 * a default that differs from the expected value wherever a lost key could otherwise look like a
 * correct answer. Floats are compared by bit pattern where the sign of zero or an exact round trip
 * matters.
 */
#include "core/MemorySettingsStore.hpp"
#include "core/SettingsStore.hpp"
#include "services/SqliteSettingsStore.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace kerbside {
namespace {

// Every backend keeps the same promises; each one below is checked against both.
struct MemoryBackend {
    // Each call makes a new empty store; nothing is shared between two of them.
    std::unique_ptr<SettingsStore> Open() { return std::make_unique<MemorySettingsStore>(); }
};

// The file lives in the backend's own temporary folder, so each test starts without one.
struct SqliteBackend {
    TempDir dir;
    std::unique_ptr<SettingsStore> Open() {
        return std::make_unique<SqliteSettingsStore>(dir / "settings.sqlite3");
    }
};

template <typename Backend> class SettingsStoreContract : public testing::Test {
  protected:
    Backend backend;
    // Has to stay declared after the backend: members are initialised in order and destroyed in
    // reverse, so the store is opened from a ready backend and closed before the backend's folder
    // object goes.
    std::unique_ptr<SettingsStore> store = backend.Open();
};

struct BackendNames {
    // The index is not needed because the type alone decides the name. Whatever is not the memory
    // backend is called Sqlite, so a third backend needs a branch of its own here.
    template <typename Backend> static std::string GetName(int) {
        return std::is_same_v<Backend, MemoryBackend> ? "Memory" : "Sqlite";
    }
};

using Backends = testing::Types<MemoryBackend, SqliteBackend>;
TYPED_TEST_SUITE(SettingsStoreContract, Backends, BackendNames);

// Floats are compared as integers where == is too lenient: 0.f and -0.f are equal as floats, but
// their bits are 0x00000000 and 0x80000000.
std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

TYPED_TEST(SettingsStoreContract, AbsentKeyReadsTheDefaultItIsAskedWith) {
    // The fixture is a template base here, so its member is found only through this->; the local
    // reference spares the rest of the body from repeating it.
    SettingsStore& store = *this->store;
    EXPECT_EQ(store.GetInt("Coin", 10), 10);
    EXPECT_EQ(store.GetInt("Need Metres", 1000), 1000);
    EXPECT_EQ(store.GetInt("Cord", INT_MIN), INT_MIN);
    EXPECT_EQ(store.GetInt("textSchet"), 0);
    EXPECT_EQ(store.GetFloat("proidDistance", -2.5f), -2.5f);
    // Without an argument the default must be positive zero, which a plain == could not tell from
    // negative zero.
    EXPECT_EQ(Bits(store.GetFloat("proidDistance")), Bits(0.f));
    EXPECT_FALSE(store.HasKey("Coin"));
}

TYPED_TEST(SettingsStoreContract, IntsComeBackExactly) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"Coin", 10}, {"textSchet", 1},     {"Need Metres", 1000}, {"forSwitch", 11}, {"Power AVTO", 0},
        {"Cord", -1}, {"largest", INT_MAX}, {"smallest", INT_MIN}, {"", 7},
    };
    SettingsStore& store = *this->store;
    // Everything is written before anything is read, so a key that overwrote another one would
    // show up. The empty string counts as an ordinary key.
    for (const auto& [key, value] : cases) {
        store.SetInt(key, value);
    }
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE("key \"" + key + "\"");
        // The default 123456 is not among the values, so a key that was lost cannot pass by luck.
        EXPECT_EQ(store.GetInt(key, 123456), value);
        EXPECT_TRUE(store.HasKey(key));
    }
}

TYPED_TEST(SettingsStoreContract, FloatsComeBackBitForBit) {
    const float infinity = std::numeric_limits<float>::infinity();
    const std::vector<std::pair<std::string, float>> cases = {
        {"proidDistance", 1234.5f},
        {"negative", -273.15f},
        {"smallest normal", FLT_MIN},
        {"smallest subnormal", FLT_TRUE_MIN},
        {"negative subnormal", -FLT_TRUE_MIN},
        {"largest", FLT_MAX},
        {"lowest", -FLT_MAX},
        {"negative zero", -0.f},
        {"zero", 0.f},
        {"infinity", infinity},
        {"negative infinity", -infinity},
        {"a third", 1.f / 3.f},
    };
    SettingsStore& store = *this->store;
    // The subnormals and the third would change if a store rounded, flushed tiny values to zero or
    // went through short decimal text.
    for (const auto& [key, value] : cases) {
        store.SetFloat(key, value);
    }
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE("key \"" + key + "\"");
        EXPECT_EQ(Bits(store.GetFloat(key, 99.f)), Bits(value));
    }
}

TYPED_TEST(SettingsStoreContract, AWriteReplacesTheValueBefore) {
    SettingsStore& store = *this->store;
    store.SetInt("Coin", 10);
    store.SetInt("Coin", 35);
    store.SetFloat("proidDistance", 120.5f);
    store.SetFloat("proidDistance", 0.f);
    EXPECT_EQ(store.GetInt("Coin"), 35);
    // Zero is a stored value and not the same as absent: were the key dropped, the default 1.f
    // would come back.
    EXPECT_EQ(Bits(store.GetFloat("proidDistance", 1.f)), Bits(0.f));
}

TYPED_TEST(SettingsStoreContract, ReadingAKeyAsTheOtherTypeGivesTheDefault) {
    SettingsStore& store = *this->store;
    store.SetInt("Coin", 40);
    store.SetFloat("proidDistance", 12.5f);
    // The number 40 would fit a float exactly, yet the default is expected: a value set through
    // the open store is not converted to the other type. HasKey below still finds it, because it
    // asks about the key and not the type.
    EXPECT_EQ(store.GetFloat("Coin", -1.f), -1.f);
    EXPECT_EQ(store.GetInt("proidDistance", -1), -1);
    EXPECT_TRUE(store.HasKey("Coin"));
    EXPECT_TRUE(store.HasKey("proidDistance"));
    EXPECT_EQ(store.GetInt("Coin"), 40);
    EXPECT_EQ(store.GetFloat("proidDistance"), 12.5f);
}

TYPED_TEST(SettingsStoreContract, WritingTheOtherTypeChangesTheKeysType) {
    SettingsStore& store = *this->store;
    store.SetInt("forSwitch", 3);
    store.SetFloat("forSwitch", 3.f);
    // A key holds one value of one type. Setting 3.f takes the place of the int 3, so the int read
    // falls back to -1 even though the number is the same.
    EXPECT_EQ(store.GetInt("forSwitch", -1), -1);
    EXPECT_EQ(store.GetFloat("forSwitch", -1.f), 3.f);
    store.SetInt("forSwitch", 4);
    EXPECT_EQ(store.GetInt("forSwitch", -1), 4);
    EXPECT_EQ(store.GetFloat("forSwitch", -1.f), -1.f);
}

TYPED_TEST(SettingsStoreContract, ANaNWrittenReadsAsTheDefault) {
    const float quiet = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::pair<std::string, float>> nans = {
        {"quiet", quiet}, {"negative", -quiet}, {"signalling", std::numeric_limits<float>::signaling_NaN()}};
    SettingsStore& store = *this->store;
    for (const auto& [name, nan] : nans) {
        SCOPED_TRACE(name + " NaN");
        // The 75 makes the NaN an overwrite. The NaN must remove the key, so neither the old 75
        // nor the NaN itself may come back.
        store.SetFloat("proidDistance", 75.f);
        store.SetFloat("proidDistance", nan);
        EXPECT_EQ(store.GetFloat("proidDistance", 4.f), 4.f);
        EXPECT_EQ(store.GetInt("proidDistance", 4), 4);
        EXPECT_FALSE(store.HasKey("proidDistance"));
        // This key stays absent through all three passes, since a NaN written to a missing key
        // creates nothing.
        store.SetFloat("never written", nan);
        EXPECT_EQ(store.GetFloat("never written", 5.f), 5.f);
    }
}

TYPED_TEST(SettingsStoreContract, KeysAreMatchedExactly) {
    SettingsStore& store = *this->store;
    // The four keys differ by case, a trailing space or script. A backend that folded case or
    // trimmed would let one write replace another.
    store.SetInt("Coin", 1);
    store.SetInt("coin", 2);
    store.SetInt("Coin ", 3);
    store.SetInt("Монеты", 4);
    EXPECT_EQ(store.GetInt("Coin"), 1);
    EXPECT_EQ(store.GetInt("coin"), 2);
    EXPECT_EQ(store.GetInt("Coin "), 3);
    EXPECT_EQ(store.GetInt("Монеты"), 4);
    EXPECT_FALSE(store.HasKey("COIN"));
}

TYPED_TEST(SettingsStoreContract, DeleteKeyRemovesThatKeyOnly) {
    SettingsStore& store = *this->store;
    store.SetInt("rayonFirst", 1);
    store.SetFloat("proidDistance", 8.f);
    store.DeleteKey("rayonFirst");
    // Deleting a key that was not written is allowed and changes nothing else.
    store.DeleteKey("never written");
    EXPECT_FALSE(store.HasKey("rayonFirst"));
    EXPECT_EQ(store.GetInt("rayonFirst", 0), 0);
    EXPECT_EQ(store.GetFloat("proidDistance"), 8.f);
    store.SetInt("rayonFirst", 1);
    EXPECT_EQ(store.GetInt("rayonFirst"), 1);
}

TYPED_TEST(SettingsStoreContract, DeleteAllRemovesEveryKeyAndTheStoreGoesOn) {
    SettingsStore& store = *this->store;
    store.SetInt("Coin", 500);
    store.SetInt("rayonMOST", 1);
    store.SetFloat("proidDistance", 8.f);
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("Coin"));
    EXPECT_FALSE(store.HasKey("rayonMOST"));
    EXPECT_FALSE(store.HasKey("proidDistance"));
    EXPECT_EQ(store.GetInt("Coin", 10), 10);
    // The store has to accept writes again straight after it was emptied, without being reopened.
    store.SetInt("Coin", 11);
    EXPECT_EQ(store.GetInt("Coin", 10), 11);
}

} // namespace
} // namespace kerbside
