#pragma once

#include "HookProbe.hpp"
#include "core/Engine.hpp"
#include "core/Input.hpp"
#include "core/Log.hpp"
#include "core/Time.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kerbside {

// A fresh engine for every test, with the debug log captured instead of printed.
class RuntimeFixture : public testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        Engine::ClearSceneRegistry();
        Input::Reset();
        Log::SetQuiet(true);
        Log::SetSink([this](const std::string& line) { logLines.push_back(line); });
    }

    void TearDown() override {
        Log::SetSink(nullptr);
        Log::SetQuiet(false);
        Engine::ClearSceneRegistry();
    }

    void RunFrames(int count, double seconds = kFrame) {
        for (int i = 0; i < count; ++i)
            engine.Frame(seconds);
    }

    HookProbe& AddProbe(const std::string& label, Transform* parent = nullptr) {
        return engine.CreateObject(label, parent).AddComponent<HookProbe>(label, journal);
    }

    // The journal lines written since `mark` (a size taken earlier).
    std::vector<std::string> Since(size_t mark) const {
        return {journal.begin() + static_cast<std::ptrdiff_t>(mark), journal.end()};
    }

    int Count(const std::string& line) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), line));
    }

    // Declared before the engine: the engine's last OnDestroy calls still write here.
    std::vector<std::string> journal;
    std::vector<std::string> logLines;
    Engine engine;
};

} // namespace kerbside
