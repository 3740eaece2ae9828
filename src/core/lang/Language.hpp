#pragma once

namespace kerbside {

// The languages the game's texts are written in. The numbers are what the settings store keeps.
enum class Language { Russian = 0, English = 1 };

constexpr int kLanguageCount = 2;

} // namespace kerbside
