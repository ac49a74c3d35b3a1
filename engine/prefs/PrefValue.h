#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace engine {

// The numbers are stored in preference files: never renumber them. They match the order of the
// alternatives of PrefValue.
enum class PrefType : int { Int = 0, Float = 1, String = 2 };

using PrefValue = std::variant<std::int32_t, float, std::string>;

PrefType TypeOf(const PrefValue& value);
const char* PrefTypeName(PrefType type);  // "int", "float", "string"

// One stored key with its value, as listed by PrefsBackend::Entries.
struct PrefEntry {
    std::string key;
    PrefValue value;

    PrefType Type() const { return TypeOf(value); }
};

}  // namespace engine
