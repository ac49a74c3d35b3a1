/*
 * Builds the request address in Awake and sends one request from Start, logging only a refusal or
 * an error. Nothing is taken from the reply, so currentDateTime stays the device time recorded in
 * Awake.
 */
#include "game/online/GlobalTimeScript.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "engine/net/UrlPolicy.h"
#include "game/flow/NetworkConsent.h"
#include "game/services/BuildSettings.h"

namespace game {

void GlobalTimeScript::Awake() {
    currentDateTime = engine::Clock::Local();
    // Plain http goes to this machine only; any other host is asked over https.
    const auto parts = engine::UrlPolicy::Split(BuildSettings::WorldTimeUrl());
    if (!parts) {
        API_URL.clear();
        return;
    }
    // The scheme is chosen from the host alone, whatever scheme the configured URL carries.
    const std::string scheme = engine::UrlPolicy::IsLoopbackHost(parts->host) ? "http" : "https";
    std::string base = scheme + "://" + parts->host;
    // Port 0 means none was given, so nothing is appended; 8080 would add ":8080".
    if (parts->port != 0) {
        base += ":" + std::to_string(parts->port);
    }
    API_URL = engine::Http::BuildUrl(base, BuildSettings::kWorldTimePath);
}

void GlobalTimeScript::Start() {
    StartCoroutine(GetRealDateTimeFromAPI());
}

engine::Task GlobalTimeScript::GetRealDateTimeFromAPI() {
    // Consent is checked before the request, so a player who declined causes no traffic from here.
    if (NetworkConsent::DeclinedThisRun()) {
        engine::Log::Debug("Error: the player has not allowed the network for this run");
        co_return;
    }
    const engine::HttpResponse response = co_await engine::Http::Get(API_URL);
    if (!response.IsSuccess()) {
        engine::Log::Debug("Error: " + response.error);
    }
    // The body is read and not used.
}

}  // namespace game
