#pragma once

#include <string>
#include <tuple>

#include "engine/net/JsonMember.h"

namespace game {

// The world-time service's reply; only `datetime` is read, e.g. 2024-05-11T18:23:45.123+03:30.
struct TimeData {
    std::string datetime;

    static auto Describe() {
        return std::tuple{engine::JsonMember{"datetime", &TimeData::datetime}};
    }
};

}  // namespace game
