/*
 * Names the type a stored value holds, relying on PrefType and the variant's alternatives sharing
 * one order.
 */
#include "engine/prefs/PrefValue.h"

namespace engine {

// TypeOf casts the variant's index straight to PrefType, so reordering the alternatives would
// change the numbers written to files; these checks stop the build instead.
static_assert(std::is_same_v<std::variant_alternative_t<static_cast<int>(PrefType::Int), PrefValue>,
                             std::int32_t>);
static_assert(std::is_same_v<
              std::variant_alternative_t<static_cast<int>(PrefType::Float), PrefValue>, float>);
static_assert(
    std::is_same_v<std::variant_alternative_t<static_cast<int>(PrefType::String), PrefValue>,
                   std::string>);

PrefType TypeOf(const PrefValue& value) {
    return static_cast<PrefType>(value.index());
}

const char* PrefTypeName(PrefType type) {
    switch (type) {
        case PrefType::Int:
            return "int";
        case PrefType::Float:
            return "float";
        case PrefType::String:
            return "string";
    }
    // Reached only by a number outside the enum.
    return "int";
}

}  // namespace engine
