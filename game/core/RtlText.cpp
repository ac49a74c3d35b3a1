#include "game/core/RtlText.h"

#include <algorithm>

#include "game/core/Fa.h"

namespace game {

namespace {

bool IsLineBreak(char16_t ch) {
    return ch == u'\n' || ch == u'\r';
}

// Characters that take the direction of the text around them: spaces and ordinary punctuation.
// Signs that belong to a number (%, #, $, +, -) and the separators inside one (as in 12:30) stay
// with it when a number stands next to them.
bool IsNeutral(char16_t ch) {
    if (ch == u'%' || ch == u'#' || ch == u'$' || ch == u'+' || ch == u'-') {
        return false;
    }
    if (ch < 0x80) {
        const bool alnum =
            (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z');
        return !alnum;
    }
    return ch == u'\u00A0' || ch == u'\u00AB' || ch == u'\u00BB' || (ch >= 0x2000 && ch <= 0x206F);
}

// One run of characters outside the Arabic block, as it goes into the marked text. Kept as it
// is, faConvert shows lead + core + trail from left to right; in a right-to-left line the
// leading neutrals belong on the right of the core and the trailing ones on its left.
std::u16string MarkRun(std::u16string_view run) {
    const auto strong = [](char16_t ch) { return !IsNeutral(ch); };
    const auto first = std::find_if(run.begin(), run.end(), strong);
    std::u16string_view lead, core, trail;
    if (first == run.end()) {
        lead = run;  // neutrals only: each one on its own
    } else {
        const auto last = std::find_if(run.rbegin(), run.rend(), strong).base();
        lead = run.substr(0, first - run.begin());
        core = run.substr(first - run.begin(), last - first);
        trail = run.substr(last - run.begin());
    }
    const std::u16string reversedTrail(trail.rbegin(), trail.rend());
    if (core.empty() ? std::u16string(lead.rbegin(), lead.rend()) == lead : reversedTrail == lead) {
        return std::u16string(run);  // reads the same either way
    }
    std::u16string out;
    auto single = [&out](std::u16string_view neutrals) {
        for (char16_t ch : neutrals) {
            if (!out.empty()) {
                out += RtlText::kMark;
            }
            out += ch;
        }
    };
    single(lead);
    if (!core.empty()) {
        if (!out.empty()) {
            out += RtlText::kMark;
        }
        out += core;
    }
    single(trail);
    return out;
}

std::u16string MarkLine(std::u16string_view line) {
    if (std::none_of(line.begin(), line.end(), [](char16_t ch) { return Fa::isFarsi(ch); })) {
        return std::u16string(line);
    }
    std::u16string out;
    std::size_t i = 0;
    while (i < line.size()) {
        if (Fa::isFarsi(line[i])) {
            out += line[i++];
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && !Fa::isFarsi(line[end])) {
            ++end;
        }
        out += MarkRun(line.substr(i, end - i));
        i = end;
    }
    return out;
}

}  // namespace

std::u16string RtlText::Mark(std::u16string_view logical) {
    std::u16string out;
    std::size_t start = 0;
    while (start <= logical.size()) {
        std::size_t end = start;
        while (end < logical.size() && !IsLineBreak(logical[end])) {
            ++end;
        }
        out += MarkLine(logical.substr(start, end - start));
        if (end == logical.size()) {
            break;
        }
        out += logical[end];  // the line break itself, CR LF kept as two
        start = end + 1;
    }
    return out;
}

std::u16string RtlText::Shape(std::u16string_view logical) {
    return Fa::faConvert(Mark(logical));
}

}  // namespace game
