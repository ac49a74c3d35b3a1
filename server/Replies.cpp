/*
 * Builds the answers to the game's requests from the configuration, the word schedule and the
 * clock. DailyData and Game pull each parameter through Single and return the first rejection they
 * meet; the time and configuration replies take no input. JSON bodies are made by JsonReply, while
 * SyncText answers in plain text.
 */
#include "server/Replies.h"

#include <cstdio>
#include <optional>

#include <nlohmann/json.hpp>

namespace server {

namespace {

constexpr const char* kJson = "application/json; charset=utf-8";

Reply JsonReply(int httpStatus, const nlohmann::json& body) {
    // Replacing bad UTF-8 keeps a hostile value from turning into an exception.
    return {httpStatus, kJson, body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
}

// The HTTP status is fixed at 200 and `status` goes only into the body. Error differs: it puts the
// same code in both places.
Reply Rejection(int status, const std::string& message) {
    return JsonReply(
        200, {{"success", false}, {"status", status}, {"message", message}, {"data", nullptr}});
}

// The single value of `name`, or a rejection saying why there is none.
std::optional<std::string> Single(const QueryParams& query, const std::string& name,
                                  std::optional<Reply>& rejection) {
    // The query is a multimap, so a repeated name such as "date=A&date=B" has no single answer and
    // is refused rather than settled by order. Callers may dereference `rejection` whenever the
    // result is nullopt, because both failing branches set it.
    const auto count = query.count(name);
    if (count == 0) {
        rejection = Rejection(400, "missing query parameter \"" + name + "\"");
        return std::nullopt;
    }
    if (count > 1) {
        rejection = Rejection(400, "query parameter \"" + name + "\" given more than once");
        return std::nullopt;
    }
    return query.find(name)->second;
}

// A stable record id of the kind the game's backend hands out (24 hex digits).
std::string RecordId(const std::string& packageName) {
    // This is the 64-bit FNV-1a hash: xor a byte, then multiply, relying on unsigned wraparound.
    // The loop variable is unsigned so that bytes from 0x80 up are not sign-extended. Zero padding
    // keeps the length fixed at 8 + 16 = 24 digits. Changing any constant changes the id of every
    // package.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : packageName) {
        hash = (hash ^ c) * 0x100000001b3ull;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%08x%016llx", 0x6650a1c0u,
                  static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace

// Only references are kept, so all three objects must outlive this one.
Replies::Replies(const ServerConfig& config, const WordSchedule& schedule, const ServerClock& clock)
    : config_(config), schedule_(schedule), clock_(clock) {}

Reply Replies::DailyData(const QueryParams& query) const {
    std::optional<Reply> rejection;
    const auto date = Single(query, "date", rejection);
    if (!date) {
        return *rejection;
    }
    const auto packageName = Single(query, "packageName", rejection);
    if (!packageName) {
        return *rejection;
    }
    const auto day = CivilDate::Parse(*date);
    if (!day) {
        return Rejection(400, "\"date\" must be a real calendar date written yyyy-MM-dd");
    }
    if (*packageName != config_.packageName) {
        return Rejection(404, "unknown packageName");
    }
    // The double braces after "data" matter: they make an object with one member, where single
    // braces would make a two-element array.
    return JsonReply(200, {{"success", true},
                           {"status", 200},
                           {"message", "word of the day for " + day->ToString()},
                           {"data", {{"SecretWord", schedule_.WordFor(*day)}}}});
}

Reply Replies::Game(const QueryParams& query) const {
    std::optional<Reply> rejection;
    const auto packageName = Single(query, "packageName", rejection);
    if (!packageName) {
        return *rejection;
    }
    const auto platform = Single(query, "platform", rejection);
    if (!platform) {
        return *rejection;
    }
    if (*packageName != config_.packageName) {
        return Rejection(404, "unknown packageName");
    }
    if (*platform != kPlatform) {
        return Rejection(
            404, std::string("unknown platform; this game is published for \"") + kPlatform + "\"");
    }
    const nlohmann::json game = {{"_id", RecordId(config_.packageName)},
                                 {"Name", config_.gameName},
                                 {"Platform", kPlatform},
                                 {"PackageName", config_.packageName},
                                 {"MinVersion", config_.minVersion},
                                 {"LastVersion", config_.lastVersion},
                                 {"ForceUpdateVersion", config_.forceUpdateVersion}};
    return JsonReply(200, {{"success", true},
                           {"status", 200},
                           {"message", "game found"},
                           {"data", {{"game", game}}}});
}

Reply Replies::WorldTime() const {
    // The clock is read once so that all the fields describe the same instant.
    const std::int64_t now = clock_.NowMicros();
    // Division truncates toward zero, so a negative remainder takes one more off to round down: -1
    // gives -1 rather than 0, and -1'500'000 gives -2.
    const std::int64_t seconds = now / 1'000'000 - (now % 1'000'000 < 0 ? 1 : 0);
    return JsonReply(200, {{"datetime", ServerClock::FormatIso(now, config_.utcOffset)},
                           {"utc_datetime", ServerClock::FormatIso(now, UtcOffset())},
                           {"utc_offset", config_.utcOffset.ToString()},
                           {"unixtime", seconds}});
}

Reply Replies::SyncText() const {
    // Wall time at the configured offset (Tehran by default), like "datetime" of /api/ip.
    return {200, "text/plain; charset=utf-8",
            ServerClock::FormatPlain(clock_.NowMicros(), config_.utcOffset)};
}

Reply Replies::RemoteConfig() const {
    return JsonReply(200, {{"game_version", config_.gameVersion}});
}

Reply Replies::Error(int httpStatus, const std::string& message) {
    return JsonReply(
        httpStatus,
        {{"success", false}, {"status", httpStatus}, {"message", message}, {"data", nullptr}});
}

}  // namespace server
