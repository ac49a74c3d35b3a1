#pragma once

#include <cstdint>

namespace game {

// What is known about one letter. Keys store it; tiles only take its colour.
enum class Validity : std::int32_t {
    None = 0,       // not judged yet
    Valid = 1,      // in this place in the secret word
    Potential = 2,  // in the secret word, elsewhere
    Invalid = 3,    // not in the secret word (on the keyboard also: ruled out by a hint)
};

const char* ValidityName(Validity validity);

}  // namespace game
