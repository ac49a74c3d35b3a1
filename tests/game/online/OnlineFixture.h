/*
 * Shared base for tests that need HTTP and a clock under their control. Clean() resets the engine,
 * preferences and Data, then installs a new FakeHttpBackend and a device clock that reads
 * deviceSeconds. Tests script replies on `http`, create components and call Frame() to move both
 * game time and delivery forward. Clean() can also be called in the middle of a test to start a
 * table row afresh, after which pointers into the former world are no longer valid.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/FakeHttpBackend.h"
#include "engine/net/Http.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/Data.h"
#include "game/online/CivilTime.h"
#include "game/online/WorldTimeAPI.h"
#include "game/services/BuildSettings.h"

namespace game::testing {

// Clean engine, in-memory prefs, a scripted HTTP backend and a device clock the test sets.
class OnlineTest : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override {
        // Clean() installs a backend and a clock source again, so both have to be removed after it
        // and not before.
        Clean();
        engine::Http::SetBackend(nullptr);
        engine::Clock::SetSource({});
    }

    static void Clean() {
        engine::Engine::Reset();
        engine::PlayerPrefs::SetBackend(nullptr);
        Data::Reset();
        // A new object and not a cleared one, so scripts, held replies and the request list all
        // start empty.
        http = std::make_shared<engine::FakeHttpBackend>();
        engine::Http::SetBackend(http);
        SetDeviceTime({2024, 5, 11, 12, 0, 0});
        // The source reads the static on each call, so SetDeviceTime and AdvanceDevice take effect
        // without installing it again.
        engine::Clock::SetSource([] { return deviceSeconds; });
        engine::Clock::SetUtcOffsetSeconds(0);
        // Discards what was logged so far, including lines written by the resets above.
        engine::Log::TakeCaptured();
    }

    // The device's local wall clock (zone offset 0, so local equals the injected seconds).
    static void SetDeviceTime(const CivilTime::DateTime& local) {
        deviceSeconds = CivilTime::ToEpochSeconds(local);
    }
    // Moves the device clock alone. No frame runs, so components notice the jump only at the next
    // Frame().
    static void AdvanceDevice(std::int64_t seconds) { deviceSeconds += seconds; }

    static void Frame() { engine::Engine::Tick(1.0 / 60); }
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }

    static std::string WorldTimeUrl() {
        return engine::Http::BuildUrl(BuildSettings::WorldTimeUrl(), BuildSettings::kWorldTimePath);
    }
    static std::string TimeReply(std::string_view datetime) {
        // The offset fields are fixed at +03:30, so the given datetime should carry the same
        // offset to make a consistent reply.
        return R"({"abbreviation":"+0330","datetime":")" + std::string(datetime) +
               R"(","utc_offset":"+03:30"})";
    }

    // A live network-time component on its own object, as the entry scene makes it.
    static WorldTimeAPI* CreateWorldTime() {
        return engine::World::Current().CreateObject("WorldTimeAPI")->AddComponent<WorldTimeAPI>();
    }

    // Looks for a fragment at exactly the given level. The same text logged at another level does
    // not count.
    static bool Logged(engine::LogLevel level, std::string_view fragment,
                       const std::vector<engine::LogEntry>& lines) {
        for (const auto& line : lines) {
            if (line.level == level && line.text.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    static inline std::shared_ptr<engine::FakeHttpBackend> http;
    static inline std::int64_t deviceSeconds = 0;
};

}  // namespace game::testing
