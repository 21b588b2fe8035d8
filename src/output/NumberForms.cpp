// Number forms of the text files, built with std::to_chars so the locale never enters.
#include "output/NumberForms.h"

#include <array>
#include <charconv>
#include <cmath>

namespace zn {

std::string formatInteger(std::int64_t value) {
    std::array<char, 24> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    (void)ec;  // 24 characters hold every 64-bit integer
    return std::string(buffer.data(), end);
}

namespace {

// Exactly halfway between two values of the last written digit: value × 10^decimals ends in .5,
// which for a binary value means value × 2^(decimals + 1) is an odd integer.
bool halfway(double value, int decimals) {
    if (!std::isfinite(value) || decimals < 0) {
        return false;
    }
    const double scaled = std::ldexp(value, decimals + 1);
    return std::fabs(std::fmod(scaled, 2.0)) == 1.0;
}

// The magnitude of a fixed-point text one step of its last digit larger.
void stepAwayFromZero(std::string& text) {
    std::size_t k = text.size();
    while (k > 0) {
        --k;
        if (text[k] == '.') {
            continue;
        }
        if (text[k] == '-') {
            text.insert(k + 1, 1, '1');
            return;
        }
        if (text[k] != '9') {
            ++text[k];
            return;
        }
        text[k] = '0';
    }
    text.insert(0, 1, '1');
}

}  // namespace

std::string formatReal(double value, int width, int decimals) {
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    // The largest double has 309 integer digits; a sign, the point and the decimals fit as well.
    std::array<char, 400> buffer{};
    // A value exactly halfway rounds away from zero (the library would round it to even): its
    // digits with one decimal more are exact and end in 5, so that 5 is dropped and the rest
    // stepped up.
    const bool tie = halfway(value, decimals);
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                   std::chars_format::fixed, tie ? decimals + 1 : decimals);
    if (ec != std::errc{}) {
        return std::string();
    }
    std::string text(buffer.data(), end);
    if (tie) {
        text.pop_back();
        if (decimals == 0) {
            text.pop_back();
        }
        stepAwayFromZero(text);
    }
    if (static_cast<int>(text.size()) < width) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    }
    return text;
}

}  // namespace zn
