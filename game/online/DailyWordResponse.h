#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "engine/net/JsonMember.h"
#include "game/online/DailyWordData.h"

namespace game {

// The backend's reply to the daily word request. `status` is read but not used.
struct DailyWordResponse {
    bool success = false;
    int status = 0;
    std::string message;
    std::optional<DailyWordData> data;  // absent or null: no word

    static auto Describe() {
        return std::tuple{engine::JsonMember{"success", &DailyWordResponse::success},
                          engine::JsonMember{"status", &DailyWordResponse::status},
                          engine::JsonMember{"message", &DailyWordResponse::message},
                          engine::JsonMember{"data", &DailyWordResponse::data}};
    }
};

}  // namespace game
