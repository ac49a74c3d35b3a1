#pragma once

#include <charconv>
#include <limits>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace engine {

// The same rules for floating point without std::from_chars (libc++ 13, the browser build's,
// has it for integers only): strtod in the "C" locale, refusing what from_chars refuses (a
// leading space or '+', hexadecimal) and values out of the double's range.
bool ParseDoubleWithStrtod(std::string_view text, double& out);

// A whole text as one number, as std::from_chars reads it: nothing before or after it, no '+',
// in range for T. Leaves `out` alone when it fails.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    if constexpr (std::is_floating_point_v<T>) {
#if defined(__cpp_lib_to_chars)
        T value{};
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        if (error != std::errc() || stop != end) {
            return false;
        }
        out = value;
        return true;
#else
        double value = 0;
        if (!ParseDoubleWithStrtod(text, value)) {
            return false;
        }
        if (value > std::numeric_limits<T>::max() || value < std::numeric_limits<T>::lowest()) {
            return false;
        }
        out = static_cast<T>(value);
        return true;
#endif
    } else {
        T value{};
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        if (error != std::errc() || stop != end) {
            return false;
        }
        out = value;
        return true;
    }
}

}  // namespace engine
