#pragma once

#include <string_view>

namespace server {

// What the game can play: five letters, each one of the 33 keys of its Persian keyboard.
class GameWord {
public:
    static constexpr int kLength = 5;
    // `utf8` must be well-formed UTF-8 with nothing else in it (no spaces, no marks).
    static bool IsValid(std::string_view utf8);
};

}  // namespace server
