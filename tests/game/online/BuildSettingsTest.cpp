/*
 * Checks that service addresses and the countdown period come from environment variables, that a
 * bad value leaves the default in place with a warning, and that plain http is allowed to loopback
 * only. A test sets variables, registers the warnings it expects, calls Reload() and then reads
 * the getters. Variables and captured log lines outlive a test, so the fixture clears both
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/UrlPolicy.h"
#include "game/services/BuildSettings.h"
#include "tests/support/ExpectLog.h"

namespace game {
namespace {

using engine::UrlPolicy;

class ServiceSettings : public ::testing::Test {
protected:
    // The variables go first, so that Reload() finds none of them and the defaults are back for
    // the next test; lines logged meanwhile are then dropped from the capture.
    void TearDown() override {
        for (const char* name : kNames) {
            unsetenv(name);
        }
        BuildSettings::Reload();
        engine::Log::TakeCaptured();
    }
    // Holds each variable set by a test of this fixture; one left out would keep its value into
    // later tests of the same process.
    static constexpr const char* kNames[] = {"TIRVANDEL_BACKEND_URL", "TIRVANDEL_WORLD_TIME_URL",
                                             "TIRVANDEL_TIME_FILE_URL", "TIRVANDEL_STORE_URL",
                                             "TIRVANDEL_COUNTDOWN_PERIOD"};
};

TEST_F(ServiceSettings, APlainBuildTalksToTheLocalServerAndADayLongCountdown) {
    BuildSettings::Reload();
    EXPECT_EQ(BuildSettings::BackendUrl(), "http://127.0.0.1:47310");
    EXPECT_EQ(BuildSettings::WorldTimeUrl(), "http://127.0.0.1:47310");
    EXPECT_EQ(BuildSettings::TimeFileUrl(), "http://127.0.0.1:47310");
    EXPECT_EQ(BuildSettings::StoreUrl(), "https://store.tirvandel.invalid");
    EXPECT_EQ(BuildSettings::CountdownPeriodSeconds(), 86400);
}

TEST_F(ServiceSettings, OverridesAreTakenWhenTheyAreSafeBaseUrls) {
    struct Case {
        const char* value;
        const char* expected;  // nullptr: the default stays, with a warning
    };
    const Case cases[] = {
        {"https://words.example.org", "https://words.example.org"},
        {"https://words.example.org:8443/", "https://words.example.org:8443"},
        {"http://localhost:9000", "http://localhost:9000"},
        {"http://127.0.0.2:9000", "http://127.0.0.2:9000"},
        {"http://[::1]:9000", "http://[::1]:9000"},
        {"http://words.example.org", nullptr},
        {"http://128.0.0.1", nullptr},
        {"http://127.0.0.1.example.org", nullptr},
        {"https://words.example.org/api", nullptr},
        {"https://words.example.org?x=1", nullptr},
        {"ftp://words.example.org", nullptr},
        {"words.example.org", nullptr},
        {"https://user@words.example.org", nullptr},
        {"https://words.example.org:99999", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Keeps the four expectations alive until the end of the row, so they are still in force
        // when Reload() logs.
        std::vector<std::unique_ptr<testing_support::ExpectLog>> refusals;
        for (const char* name : {"TIRVANDEL_BACKEND_URL", "TIRVANDEL_WORLD_TIME_URL",
                                 "TIRVANDEL_TIME_FILE_URL", "TIRVANDEL_STORE_URL"}) {
            setenv(name, c.value, 1);
            if (!c.expected) {
                const std::string kept = std::string(name) == "TIRVANDEL_STORE_URL"
                                             ? "https://store.tirvandel.invalid"
                                             : "http://127.0.0.1:47310";
                refusals.push_back(std::make_unique<testing_support::ExpectLog>(
                    engine::LogLevel::Warning,
                    std::string(name) +
                        " must be a base URL (https://host[:port], or http:// for this machine "
                        "only); keeping \"" +
                        kept + "\", not \"" + c.value + "\""));
            }
        }
        // Emptied just before Reload(), so the count further down covers this row alone: 0 lines
        // for an accepted value, 4 for a refused one, which all four variables share.
        engine::Log::TakeCaptured();
        BuildSettings::Reload();
        const auto lines = engine::Log::TakeCaptured();
        const std::string backend = c.expected ? c.expected : "http://127.0.0.1:47310";
        EXPECT_EQ(BuildSettings::BackendUrl(), backend);
        EXPECT_EQ(BuildSettings::WorldTimeUrl(), backend);
        EXPECT_EQ(BuildSettings::TimeFileUrl(), backend);
        EXPECT_EQ(BuildSettings::StoreUrl(),
                  c.expected ? c.expected : "https://store.tirvandel.invalid");
        EXPECT_EQ(lines.size(), c.expected ? 0u : 4u) << "one warning per refused setting";
    }
}

TEST_F(ServiceSettings, TheCountdownPeriodTakesAPositiveNumberOfSeconds) {
    struct Case {
        const char* value;
        float expected;
    };
    // 60s is refused though it starts with a number, so the whole text has to parse. Comparisons
    // with nan are false, so a check for "below 1 or above the maximum" would let it through.
    const Case cases[] = {{"60", 60},      {"3600.5", 3600.5f}, {"0", 86400},  {"-5", 86400},
                          {"soon", 86400}, {"60s", 86400},      {"nan", 86400}};
    for (const Case& c : cases) {
        std::optional<testing_support::ExpectLog> refused;
        // An expected 86400 doubles as the sign of a refusal, so the text 86400 itself can't be a
        // row here: it would wait for a warning that isn't due.
        if (c.expected == 86400) {
            refused.emplace(engine::LogLevel::Warning,
                            "TIRVANDEL_COUNTDOWN_PERIOD must be a number of seconds from 1 to "
                            "10000000; keeping 86400, not \"" +
                                std::string(c.value) + "\"");
        }
        setenv("TIRVANDEL_COUNTDOWN_PERIOD", c.value, 1);
        BuildSettings::Reload();
        EXPECT_EQ(BuildSettings::CountdownPeriodSeconds(), c.expected) << c.value;
    }
}

TEST(UrlPolicy, PlainHttpOnlyToThisMachine) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://api.example.org/games", true},
        {"HTTPS://API.EXAMPLE.ORG", true},
        {"http://127.0.0.1:47310/api/ip", true},
        {"http://127.255.0.9/x", true},
        {"http://localhost/x", true},
        {"http://LOCALHOST:80", true},
        {"http://[::1]:8080/x", true},
        {"http://api.example.org/x", false},
        {"http://10.0.0.1/x", false},
        {"http://[::2]/x", false},
        {"http://127.0.0.1.nip.example/x", false},
        {"http://127.0.0.256/x", false},
        {"http://localhost.example.org/", false},
        {"file:///etc/passwd", false},
        {"gopher://127.0.0.1/", false},
        {"http://user@127.0.0.1/", false},
        {"not a url", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(!UrlPolicy::Refusal(c.url).has_value(), c.allowed) << c.url;
    }
}

}  // namespace
}  // namespace game
