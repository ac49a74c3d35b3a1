/*
 * Gives tests a fixture that resets the engine's global state before and after each one, advances
 * time in fixed frames and picks warnings out of the captured log.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/Data.h"

namespace game::extras_test {

constexpr double kFrame = 1.0 / 60;

// A clean world, an empty in-memory store and start-of-run session flags for every test.
class ExtrasTest : public ::testing::Test {
protected:
    // Tests that loop over cases call this again for a fresh world, after which pointers into the
    // old one must not be used.
    void SetUp() override {
        engine::Engine::Reset();
        engine::PlayerPrefs::SetBackend(nullptr);
        Data::Reset();
        engine::Application::SetScreen(1080, 1920, 400);
        (void)engine::Log::TakeCaptured();
        (void)engine::Audio::TakePlayed();
    }
    void TearDown() override {
        engine::Engine::Reset();
        engine::PlayerPrefs::SetBackend(nullptr);
        Data::Reset();
        engine::Application::SetScreen(1080, 1920, 400);
    }

    static engine::World& world() { return engine::World::Current(); }
    static void Frames(int count) {
        // Time passes only here, so 30 frames are exactly half a second however fast the machine
        // is.
        for (int i = 0; i < count; ++i) {
            engine::Engine::Tick(kFrame);
        }
    }
    // The warnings logged since the last call.
    static std::vector<std::string> Warnings() {
        // Taking the log empties it: debug entries are dropped for good, and errors are returned
        // along with warnings.
        std::vector<std::string> lines;
        for (const auto& entry : engine::Log::TakeCaptured()) {
            if (entry.level != engine::LogLevel::Debug) {
                lines.push_back(entry.text);
            }
        }
        return lines;
    }
    static bool Logged(const std::vector<std::string>& lines, const std::string& part) {
        for (const auto& line : lines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace game::extras_test
