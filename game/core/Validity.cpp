/*
 * Gives each verdict a fixed name as a string literal, so callers may keep the pointer and must
 * not free it.
 */
#include "game/core/Validity.h"

namespace game {

const char* ValidityName(Validity validity) {
    switch (validity) {
        case Validity::None:
            return "None";
        case Validity::Valid:
            return "Valid";
        case Validity::Potential:
            return "Potential";
        case Validity::Invalid:
            return "Invalid";
    }
    return "Unknown";
}

}  // namespace game
