#pragma once

#include <string>
#include <tuple>

#include "engine/net/JsonMember.h"

namespace game {

// The word record of the backend's daily reply.
struct DailyWordData {
    std::string SecretWord;  // UTF-8

    static auto Describe() {
        return std::tuple{engine::JsonMember{"SecretWord", &DailyWordData::SecretWord}};
    }
};

}  // namespace game
