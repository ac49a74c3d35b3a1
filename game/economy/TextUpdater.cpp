/*
 * Turns a fraction into percentage text for a label, with the number formatting kept in a static
 * method that needs no component.
 */
#include "game/economy/TextUpdater.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Utf.h"

namespace game {

std::u16string TextUpdater::Format(double value) {
    if (!std::isfinite(value)) {
        return u"NaN";
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", std::fabs(value));
    std::string digits(buffer);
    const std::size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    // Commas go in from the right, so earlier positions stay valid: 1234567 becomes 1234,567 at i
    // = 4, then 1,234,567 at i = 1.
    for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3) {
        whole.insert(static_cast<std::size_t>(i), ",");
    }
    // A value such as -0.001 rounds to 0.00 and gets no minus sign.
    const bool negative = value < 0 && digits.find_first_not_of("0.") != std::string::npos;
    return engine::Utf::ToUtf16((negative ? "-" : "") + whole + digits.substr(point));
}

void TextUpdater::SetText(float Progress) {
    if (!Text) {
        engine::Log::Warning(name() + ": no text label for the percentage");
        return;
    }
    Text->SetText(Format(static_cast<double>(Progress) * 100) + u"%");
}

}  // namespace game
