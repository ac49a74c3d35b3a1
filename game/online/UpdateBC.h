/*
 * Ties the version check to the shape of the backend's reply: ApiResponse holds Data, which holds
 * Game. Each struct pairs its JSON names with its members in Describe, and the JSON reader fills
 * them from that. Start launches CheckVersion, which follows the chain down to the game record
 * before it decides about the popup.
 */
#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/net/JsonMember.h"

namespace game {

// Asks the game's backend for the latest published version and offers the update popup when it
// is newer than this app's.
class UpdateBC : public engine::Component {
public:
    // The check compares LastVersion alone; MinVersion and ForceUpdateVersion are read but do not
    // affect the popup.
    struct Game {
        std::string _id;
        std::string Name;
        std::string Platform;
        std::string PackageName;
        std::string MinVersion;
        std::string LastVersion;
        std::string ForceUpdateVersion;
        static auto Describe() {
            return std::tuple{engine::JsonMember{"_id", &Game::_id},
                              engine::JsonMember{"Name", &Game::Name},
                              engine::JsonMember{"Platform", &Game::Platform},
                              engine::JsonMember{"PackageName", &Game::PackageName},
                              engine::JsonMember{"MinVersion", &Game::MinVersion},
                              engine::JsonMember{"LastVersion", &Game::LastVersion},
                              engine::JsonMember{"ForceUpdateVersion", &Game::ForceUpdateVersion}};
        }
    };
    struct Data {
        // Optional, so a reply without a game can be told from a game whose fields are empty.
        std::optional<Game> game;
        static auto Describe() { return std::tuple{engine::JsonMember{"game", &Data::game}}; }
    };
    struct ApiResponse {
        // CheckVersion does not consult this flag or `status`: the HTTP result and the presence of
        // data.game decide.
        bool success = false;
        int status = 0;
        std::string message;
        std::optional<Data> data;
        static auto Describe() {
            return std::tuple{engine::JsonMember{"success", &ApiResponse::success},
                              engine::JsonMember{"status", &ApiResponse::status},
                              engine::JsonMember{"message", &ApiResponse::message},
                              engine::JsonMember{"data", &ApiResponse::data}};
        }
    };

    // When this is unset, a newer version leads to a warning in the log instead of a popup.
    engine::Ref<engine::GameObject> updatePopup;
    std::string baseUrl;  // empty: BuildSettings::BackendUrl()

    void GotoBazaar();
    void HideUpdatePopup();
    std::string RequestUrl() const;

protected:
    void Start() override;

private:
    engine::Task CheckVersion();
};

}  // namespace game
