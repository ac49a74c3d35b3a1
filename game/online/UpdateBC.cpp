/*
 * Runs one version check when the component starts: it requests the game's record, reads the JSON
 * reply and shows the popup if the published version is newer than the running one. A failed
 * request or a reply without the record ends the check with a log entry and no popup. GotoBazaar
 * opens the store page, then hides the popup.
 */
#include "game/online/UpdateBC.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "engine/net/JsonReader.h"
#include "engine/ui/Appear.h"
#include "game/online/GameVersion.h"
#include "game/online/StoreLink.h"
#include "game/services/BuildSettings.h"

namespace game {

std::string UpdateBC::RequestUrl() const {
    // A base set on the component wins; the path is appended with its own slash, so neither base
    // should end in one.
    const std::string base = baseUrl.empty() ? BuildSettings::BackendUrl() : baseUrl;
    return base +
           "/games/getGameByPackageName?packageName=" + std::string(StoreLink::kPackageName) +
           "&platform=" + std::string(StoreLink::kPlatform);
}

void UpdateBC::Start() {
    StartCoroutine(CheckVersion());
}

engine::Task UpdateBC::CheckVersion() {
    const engine::HttpResponse response = co_await engine::Http::Get(RequestUrl());
    if (!response.IsSuccess()) {
        engine::Log::Error(response.error);
        co_return;
    }
    engine::Log::Debug(response.body);
    std::string error;
    const std::optional<ApiResponse> reply =
        engine::JsonReader::Parse<ApiResponse>(response.body, &error);
    // Tested from the outside in, because each optional may be read only once the one around it is
    // known to be filled.
    if (!reply || !reply->data || !reply->data->game) {
        engine::Log::Warning("version check: the reply has no data.game" +
                             (error.empty() ? std::string() : ": " + error));
        co_return;
    }
    const std::string& last = reply->data->game->LastVersion;
    engine::Log::Debug("LastVersion: " + last);
    if (GameVersion::IsNewer(last, engine::Application::Version())) {
        if (updatePopup) {
            engine::Appear::Show(updatePopup.get());
        } else {
            engine::Log::Warning("UpdateBC: no update popup to show");
        }
    }
}

void UpdateBC::GotoBazaar() {
    StoreLink::Open();
    HideUpdatePopup();
}

void UpdateBC::HideUpdatePopup() {
    engine::Appear::Hide(updatePopup.get());
}

}  // namespace game
