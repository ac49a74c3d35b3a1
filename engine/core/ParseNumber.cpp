#include "engine/core/ParseNumber.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {

bool ParseDoubleWithStrtod(std::string_view text, double& out) {
    if (text.empty() || text.front() == '+' || text.front() == ' ' || text.front() == '\t' ||
        text.front() == '\n' || text.front() == '\r' || text.front() == '\f' ||
        text.front() == '\v' || text.find_first_of("xX") != std::string_view::npos ||
        text.find('\0') != std::string_view::npos) {
        return false;
    }
    const std::string copy(text);
    char* stop = nullptr;
    errno = 0;
    const double value = std::strtod(copy.c_str(), &stop);
    // ERANGE is also set for a result too small to be normal, which from_chars takes.
    if (stop != copy.c_str() + copy.size() || (errno == ERANGE && std::isinf(value))) {
        return false;
    }
    out = value;
    return true;
}

}  // namespace engine
